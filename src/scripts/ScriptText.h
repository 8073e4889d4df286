// A script's lines as stored, read in its own layout (INI keys n0, n1, ... or the lines of a
// plain file), without copying them: for the tools that walk many scripts in a row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"
#include "platform/TextEncoding.h"
#include "zoltscript_Classes.h"

namespace zolt {

class TScriptText {
 public:
  // A missing or unreadable file has no lines; FileRead tells the two apart.
  explicit TScriptText(const TScriptNodeInfo& script);
  // The script in fileText, the whole text of its file as another program holds it unsaved.
  TScriptText(const TScriptNodeInfo& script, std::string fileText);

  // Views into the file's text, valid as long as this object.
  const std::vector<std::string_view>& Lines() const { return FLines; }
  bool FileRead() const { return FReadError == 0; }
  // Why the file could not be read (FileErrorText), 0 when it could.
  int ReadError() const { return FReadError; }
  // The file's bytes as read, which the lines point into.
  std::string_view FileText() const;
  // Decided from the whole file on each call.
  TFileEncoding Encoding() const { return DetectEncoding(FileText()); }

 private:
  std::optional<TIniFile> FIni;
  std::string FPlainText;
  std::vector<std::string_view> FLines;
  int FReadError = 0;
};

// A place in the file as it lies on disk: for an INI-layout script inside the line of its key.
struct TFilePlace {
  int Line = 0;    // 1-based
  int Column = 0;  // 1-based, in characters of that file line (bytes in a Windows-1252 file)

  friend bool operator==(const TFilePlace&, const TFilePlace&) = default;
};

// Finds where the places of a script's lines lie in its file. The file's lines end at CR LF,
// lone CR or lone LF, as both layouts read them; a byte order mark is no part of the first.
class TFilePlaces {
 public:
  // Columns counted in characters of encoding.
  TFilePlaces(const TScriptText& text, TTextEncoding encoding);

  // The place of column (1-based, in bytes) of the script's line index (0-based).
  TFilePlace Of(std::size_t line, int column) const;

 private:
  const TScriptText& FText;
  TTextEncoding FEncoding;
  std::vector<std::size_t> FLineStarts;  // offsets in the file
};

}  // namespace zolt
