// One open script, as the window holds it beside its editor: which script it is, its lines as
// the editor shows them, what it was on disk when last loaded or saved and whether someone else
// changed it since, saving it back and asking the running client to load it again. Display-free,
// so that everything a script document does is tested without a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ScriptCodec.h"
#include "ScriptDiskState.h"
#include "zoltscript_Classes.h"

namespace zolt {

class TDdeClientConv;

class TScriptDocument {
 public:
  // What became of the reload after a save: none asked (a plain or an empty script), asked of
  // the running client, or no client there to ask.
  enum class TReload { None, Asked, NoClient };

  explicit TScriptDocument(TScriptNodeInfo script) : FDisk(std::move(script)) {}

  const TScriptNodeInfo& Script() const { return FDisk.Script(); }
  // The encoding of the script's file, decided when it is loaded: its lines are bytes in it.
  TTextEncoding Encoding() const { return FDisk.Encoding(); }
  const TFileEncoding& FileEncoding() const { return FDisk.FileEncoding(); }
  // Since the last load, save or check.
  TDiskChange Change() const { return FChange; }

  // The script's lines as the editor shows them: an INI-layout script indented by brace depth.
  // Throws when a file that exists cannot be read.
  TScriptLines Load();
  // Compares the file with what was loaded or saved; the answer is kept as Change().
  TDiskChange CheckDisk();
  // The lines on disk now, as the editor would show them.
  TScriptLines DiskLines() const;

  // Writes the editor's lines unless someone else changed the script on disk since it was
  // loaded or saved (then nullopt, and nothing is written); with overwrite, in any case. A saved
  // INI-layout script with lines is loaded again by the running client, through the conversation
  // with service. Throws the codec's and the file's errors before anything is written.
  std::optional<TReload> Save(const TScriptLines& lines, bool overwrite,
                              TDdeClientConv& conversation, const std::string& service);

  // Re-encodes the script's whole file from Windows-1252 to UTF-8 (for an INI file all of its
  // sections), after which the script is UTF-8; the editor's lines are the caller's to convert.
  // A file that does not exist yet, or holds ASCII only, is left as it is. Throws the file's
  // errors, leaving it as it was.
  void ConvertToUtf8() { FDisk.ConvertToUtf8(); }

  // The pattern with the script's description ("section S in file F" or "file F") for %s,
  // capitalised at a sentence's start.
  std::string Described(std::string_view pattern) const;
  // "Saved ...", saying what became of the reload.
  std::string SavedText(TReload reload) const;

 private:
  TScriptDiskState FDisk;
  TDiskChange FChange = TDiskChange::None;
};

}  // namespace zolt
