// A script's lines as stored, read in its own layout (INI keys n0, n1, ... or the lines of a
// plain file), without copying them: for the tools that walk many scripts in a row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"
#include "zoltscript_Classes.h"

namespace zolt {

class TScriptText {
 public:
  // A missing or unreadable file has no lines; FileRead tells the two apart.
  explicit TScriptText(const TScriptNodeInfo& script);

  // Views into the file's text, valid as long as this object.
  const std::vector<std::string_view>& Lines() const { return FLines; }
  bool FileRead() const { return FReadError == 0; }
  // Why the file could not be read (FileErrorText), 0 when it could.
  int ReadError() const { return FReadError; }

 private:
  std::optional<TIniFile> FIni;
  std::string FPlainText;
  std::vector<std::string_view> FLines;
  int FReadError = 0;
};

}  // namespace zolt
