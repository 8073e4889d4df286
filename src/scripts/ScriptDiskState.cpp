#include "ScriptDiskState.h"

#include <cerrno>
#include <functional>

#include "Utf8Conversion.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

namespace zolt {

TScriptDiskVersion::TScriptDiskVersion(bool readable, std::string_view content)
    : Readable(readable), Length(content.size()), Hash(std::hash<std::string_view>()(content)) {}

TScriptDiskState::TScriptDiskState(TScriptNodeInfo script) : FScript(std::move(script)) {}

const TFileEncoding& TScriptDiskState::FileEncoding() const {
  static const TFileEncoding kAnsi;
  return FEncoding ? *FEncoding : kAnsi;
}

void TScriptDiskState::Remember(std::optional<TFileStamp> stamp, TScriptDiskVersion version) {
  FStamp = stamp;
  FKnown = std::move(version);
}

TScriptDiskVersion TScriptDiskState::SectionVersion(const TIniFile& ini) const {
  return {ini.Loaded(), ini.SectionText(FScript.SectionName)};
}

TScriptDiskVersion TScriptDiskState::ReadVersion() const {
  if (!FScript.IsPlainText) return SectionVersion(TIniFile(FScript.ScriptFile));
  std::optional<std::string> bytes = ReadWholeFile(FScript.ScriptFile);
  return {bytes.has_value(), std::move(bytes).value_or(std::string())};
}

TScriptDiskVersion TScriptDiskState::VersionIn(std::string bytes) const {
  if (!FScript.IsPlainText) return SectionVersion(TIniFile(FScript.ScriptFile, std::move(bytes)));
  return {true, bytes};
}

bool TScriptDiskState::ChangedBySomeoneElse(const TScriptDiskVersion& now) const {
  return now.Readable && !now.SameContent(FKnown);
}

// The stamp is taken before the file is read: should the file change in between, the next
// Check sees a stamp that moved and compares the contents, instead of missing the change.

TScriptLines TScriptDiskState::Load() {
  const TFileStamp stamp = FileStampOf(FScript.ScriptFile);
  if (FScript.IsPlainText) {
    int error = 0;
    std::optional<std::string> bytes = ReadWholeFile(FScript.ScriptFile, &error);
    if (!bytes) {
      Remember(stamp, {});
      RaiseFileError("Cannot open file %s", FScript.ScriptFile, error);
    }
    TScriptLines lines = SplitPlainText(*bytes);
    FEncoding = DetectEncoding(*bytes);
    Remember(stamp, {true, std::move(*bytes)});
    return lines;
  }
  const TIniFile ini(FScript.ScriptFile);
  FEncoding = ini.Encoding();
  Remember(stamp, SectionVersion(ini));
  // A missing file is a script not written yet; one that cannot be read is no empty script.
  if (ini.ReadError() != ENOENT) ini.RequireLoaded();
  return ReadIndentedIniScript(ini, FScript.SectionName);
}

TDiskChange TScriptDiskState::Check() {
  const TFileStamp stamp = FileStampOf(FScript.ScriptFile);
  if (FStamp == stamp) return TDiskChange::None;
  TScriptDiskVersion now = ReadVersion();
  if (!now.Readable) return FKnown.Readable ? TDiskChange::Gone : TDiskChange::None;
  if (ChangedBySomeoneElse(now)) return TDiskChange::Changed;
  Remember(stamp, std::move(now));
  return TDiskChange::None;
}

TScriptLines TScriptDiskState::DiskLines() const {
  if (!FScript.IsPlainText)
    return ReadIndentedIniScript(TIniFile(FScript.ScriptFile), FScript.SectionName);
  return SplitPlainText(ReadWholeFile(FScript.ScriptFile).value_or(std::string()));
}

// After a save the stamp stays unknown: the next Check compares once and learns it, so that a
// change made right after ours is not taken for ours. The lock keeps our other writers (the
// command line, another window) from changing the file between its reading and our rename.
bool TScriptDiskState::Save(const TScriptLines& lines, bool overwrite) {
  const TFileWriteLock lock(FScript.ScriptFile);
  if (!FScript.IsPlainText) {
    TIniFile ini(FScript.ScriptFile);
    if (!overwrite && ChangedBySomeoneElse(SectionVersion(ini))) return false;
    WriteIniScript(ini, FScript.SectionName, lines);
    Remember(std::nullopt, {true, ini.SectionText(FScript.SectionName)});
    return true;
  }
  // The plain layout is written from joined bytes, so checked here (WriteIniScript checks its
  // own); whether a first line may start with the mark depends on the file's.
  if (!FEncoding)
    FEncoding = DetectEncoding(ReadWholeFile(FScript.ScriptFile).value_or(std::string()));
  CheckPlainLinesStorable(FScript.ScriptFile, lines, *FEncoding);
  const bool unchanged = FStamp == FileStampOf(FScript.ScriptFile);
  if (!overwrite && !unchanged && ChangedBySomeoneElse(ReadVersion())) return false;
  std::string bytes = JoinPlainText(lines, *FEncoding);
  WritePlainBytes(FScript.ScriptFile, bytes);
  Remember(std::nullopt, {true, std::move(bytes)});
  return true;
}

void TScriptDiskState::ConvertToUtf8() {
  if (std::optional<TFileConversion> converted = ConvertFileToUtf8(FScript.ScriptFile)) {
    if (!ChangedBySomeoneElse(VersionIn(std::move(converted->Before))))
      Remember(std::nullopt, VersionIn(std::move(converted->After)));
  }
  FEncoding = TFileEncoding{TTextEncoding::Utf8, FileEncoding().ByteOrderMark};
}

}  // namespace zolt
