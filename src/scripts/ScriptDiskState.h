// What a script was on disk when the editor last loaded or saved it, so that a change made
// since by someone else (the running client rewrites its files) is told apart from our own.
// For an INI-layout script only its own section counts; for a plain script the file's bytes.
// The file's stamp decides cheaply when the contents need to be compared again. The script's
// lines are bytes in its file's encoding, decided from the whole file when it is loaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ScriptCodec.h"
#include "platform/FileIO.h"
#include "platform/TextEncoding.h"
#include "zoltscript_Classes.h"

namespace zolt {

class TIniFile;

// The script's part of its file at one moment (plain: the file's bytes; INI layout: the
// section's lines), kept as its length and hash: a script of a million lines is not held twice.
struct TScriptDiskVersion {
  TScriptDiskVersion() = default;
  TScriptDiskVersion(bool readable, std::string_view content);

  bool Readable = false;  // false: the file is missing or cannot be read
  std::size_t Length = 0;
  std::size_t Hash = 0;

  bool SameContent(const TScriptDiskVersion& other) const {
    return Length == other.Length && Hash == other.Hash;
  }
};

enum class TDiskChange {
  None,     // as loaded or saved
  Changed,  // someone else changed the script
  Gone,     // the file was deleted or can no longer be read
};

class TScriptDiskState {
 public:
  explicit TScriptDiskState(TScriptNodeInfo script);

  const TScriptNodeInfo& Script() const { return FScript; }
  // The encoding of the file as loaded (ANSI before a load, and for a file that did not exist).
  TTextEncoding Encoding() const { return FileEncoding().Encoding; }
  const TFileEncoding& FileEncoding() const;

  // Reads the script's lines as the editor shows them (an INI-layout script indented by brace
  // depth) and remembers the version they come from. A plain script that cannot be read throws
  // "Cannot open file %s: REASON".
  TScriptLines Load();

  // Compares the script on disk with what was loaded or saved; reads the file only when its
  // stamp moved. A change of another section of an INI file is no change.
  TDiskChange Check();

  // The script's lines as they are on disk now, shown as Load shows them (empty when the file
  // cannot be read).
  TScriptLines DiskLines() const;

  // Writes the lines as the script unless it changed on disk since it was loaded or saved
  // (then false, and nothing is written); with overwrite, writes in any case. An INI file is
  // read afresh, so that its other sections stay as they are now; a deleted file is made
  // again. Our other saves of the file wait (up to 5 s) until this one is over. Throws the
  // codec's errors, refusing lines that would not read back, before anything is written.
  // The lines are stored as given, in the file's encoding; a file that had the byte order mark
  // keeps it (one saved without being loaded keeps the mark it has on disk).
  bool Save(const TScriptLines& lines, bool overwrite);

  // Re-encodes the whole file from Windows-1252 to UTF-8 (ConvertFileToUtf8), after which the
  // script is UTF-8. A script that someone else changed on disk stays changed for Check.
  void ConvertToUtf8();

 private:
  void Remember(std::optional<TFileStamp> stamp, TScriptDiskVersion version);
  TScriptDiskVersion SectionVersion(const TIniFile& ini) const;
  TScriptDiskVersion ReadVersion() const;
  // The script's version in bytes, the whole text of its file.
  TScriptDiskVersion VersionIn(std::string bytes) const;
  // Whether the version on disk holds another script than the one loaded or saved.
  bool ChangedBySomeoneElse(const TScriptDiskVersion& now) const;

  TScriptNodeInfo FScript;
  // nullopt: unknown, so that the next Check compares the contents.
  std::optional<TFileStamp> FStamp;
  TScriptDiskVersion FKnown;
  // nullopt until the file is loaded (or saved without that).
  std::optional<TFileEncoding> FEncoding;
};

}  // namespace zolt
