/*
 * Keeps one script's disk state together with the outcome of its last disk check, and after a save
 * asks the running client to reload an INI-layout script. Load and a save that writes reset the
 * kept change to None, while CheckDisk stores what the disk state reports. Described and SavedText
 * turn the script's description into status text.
 */
#include "ScriptDocument.h"

#include <cctype>

#include "ClientLink.h"
#include "ScriptCatalogue.h"
#include "platform/Messages.h"

namespace zolt {

TScriptLines TScriptDocument::Load() {
  TScriptLines lines = FDisk.Load();
  // The lines just read match the disk, so a change seen before no longer holds.
  FChange = TDiskChange::None;
  return lines;
}

TDiskChange TScriptDocument::CheckDisk() {
  FChange = FDisk.Check();
  return FChange;
}

TScriptLines TScriptDocument::DiskLines() const {
  return FDisk.DiskLines();
}

std::optional<TScriptDocument::TReload> TScriptDocument::Save(const TScriptLines& lines,
                                                              bool overwrite,
                                                              TDdeClientConv& conversation,
                                                              const std::string& service) {
  // A refused save leaves the kept change as it was.
  if (!FDisk.Save(lines, overwrite)) return std::nullopt;
  FChange = TDiskChange::None;
  // Plain scripts and empty line lists ask no reload.
  if (Script().IsPlainText || lines.empty()) return TReload::None;
  return ReloadInClient(conversation, service, Script().ScriptFile, Script()) ? TReload::Asked
                                                                              : TReload::NoClient;
}

std::string TScriptDocument::Described(std::string_view pattern) const {
  std::string script = ScriptDescription(Script());
  // Only a pattern that opens with the placeholder gets a capital, e.g. "%s was changed" gives
  // "Section S in file F was changed".
  if (pattern.starts_with("%s")) script[0] = static_cast<char>(std::toupper(script[0]));
  return FormatMessage(pattern, {script});
}

std::string TScriptDocument::SavedText(TReload reload) const {
  switch (reload) {
    case TReload::Asked:
      return Described("Saved %s; the running client was asked to load it again");
    case TReload::NoClient:
      return Described("Saved %s; no client is running to load it");
    case TReload::None:
      break;
  }
  return Described("Saved %s");
}

}  // namespace zolt
