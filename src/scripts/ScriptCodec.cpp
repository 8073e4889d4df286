#include "ScriptCodec.h"

#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

namespace zolt {

std::string ScriptLineKey(std::size_t lineIndex) {
  return "n" + std::to_string(lineIndex);
}

TScriptLines ReadIniScript(const TIniFile& ini, std::string_view section) {
  TScriptLines lines;
  for (std::size_t k = 0;; ++k) {
    std::optional<std::string> value = ini.ReadScriptLine(section, ScriptLineKey(k));
    if (!value) break;
    lines.push_back(std::move(*value));
  }
  return lines;
}

void IndentByBraceDepth(TScriptLines& lines) {
  long depth = 0;
  std::size_t indent = 0;
  for (std::string& line : lines) {
    if (line.find('{') != std::string::npos) ++depth;
    if (line.find('}') != std::string::npos) --depth;
    if (indent > 0) line.insert(0, indent, ' ');
    indent = depth > 0 ? static_cast<std::size_t>(depth) * 2 : 0;
  }
}

void WriteIniScript(TIniFile& ini, std::string_view section, const TScriptLines& lines) {
  ini.EraseSection(section);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ini.WriteString(section, ScriptLineKey(i), lines[i]);
  }
  ini.UpdateFile();
}

TScriptLines SplitPlainText(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  TScriptLines lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
      ++end;
    lines.emplace_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n') {
      ++end;
    }
    start = end + 1;
  }
  return lines;
}

std::string JoinPlainText(const TScriptLines& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines)
    size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& line : lines)
    bytes.append(line).append("\r\n");
  return bytes;
}

TScriptLines ReadPlainScript(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) RaiseError("Cannot open file %s", {path});
  return SplitPlainText(*bytes);
}

void WritePlainScript(const std::string& path, const TScriptLines& lines) {
  if (!WriteFileAtomically(path, JoinPlainText(lines))) RaiseError("Cannot create file %s", {path});
}

}  // namespace zolt
