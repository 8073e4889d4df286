#include "ScriptCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

namespace zolt {

std::string ScriptLineKey(std::size_t lineIndex) {
  std::string key = std::to_string(lineIndex);
  key.insert(key.begin(), 'n');
  return key;
}

std::optional<std::size_t> LineNumberOfKey(std::string_view key) {
  if (key.size() < 2 || (key[0] != 'n' && key[0] != 'N')) return std::nullopt;
  const std::string_view digits = key.substr(1);
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  std::size_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9' || number > (SIZE_MAX - 9) / 10) return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number;
}

std::vector<std::string_view> ReadIniScriptViews(const TIniFile& ini, std::string_view section) {
  // One pass over the section instead of one key look-up per line: the first value of each
  // line key, in file order; the script runs from n0 to the first absent number.
  const auto entries = ini.ScriptEntries(section);
  std::vector<std::optional<std::string_view>> byNumber(entries.size());
  for (const auto& [key, value] : entries) {
    const auto number = LineNumberOfKey(key);
    if (number && *number < byNumber.size() && !byNumber[*number]) byNumber[*number] = value;
  }
  std::vector<std::string_view> lines;
  lines.reserve(byNumber.size());
  for (const auto& value : byNumber) {
    if (!value) break;
    lines.push_back(*value);
  }
  return lines;
}

TScriptLines ReadIniScript(const TIniFile& ini, std::string_view section) {
  const std::vector<std::string_view> views = ReadIniScriptViews(ini, section);
  return TScriptLines(views.begin(), views.end());
}

// Each line is built once at its final size: a large script is mostly indented lines.
TScriptLines IndentedByBraceDepth(std::span<const std::string_view> lines) {
  TScriptLines indented;
  indented.reserve(lines.size());
  long depth = 0;
  std::size_t indent = 0;
  for (const std::string_view line : lines) {
    std::string& out = indented.emplace_back();
    out.reserve(indent + line.size());
    out.append(indent, ' ').append(line);
    if (line.find('{') != std::string_view::npos) ++depth;
    if (line.find('}') != std::string_view::npos) --depth;
    indent = depth > 0 ? static_cast<std::size_t>(depth) * 2 : 0;
  }
  return indented;
}

TScriptLines ReadIndentedIniScript(const TIniFile& ini, std::string_view section) {
  return IndentedByBraceDepth(ReadIniScriptViews(ini, section));
}

namespace {

// One search per byte value: find_first_of tries every byte of the line against the set.
std::size_t FirstOfAny(std::string_view line, std::string_view bytes) {
  std::size_t first = std::string_view::npos;
  for (const char c : bytes)
    first = std::min(first, line.find(c));
  return first;
}

}  // namespace

void CheckLinesStorable(const std::string& file, bool plainText, const TScriptLines& lines) {
  const std::string_view breaking = plainText ? std::string_view("\r\n\0", 3) : "\r\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t at = FirstOfAny(lines[i], breaking);
    if (at == std::string::npos) continue;
    const char c = lines[i][at];
    const std::string_view what = c == '\r'   ? "a carriage return (CR)"
                                  : c == '\n' ? "a line feed (LF)"
                                              : "a NUL byte";
    RaiseError("Cannot save %s: line %d holds %s, which would not read back",
               {file, std::to_string(i + 1), what});
  }
}

void CheckPlainLinesStorable(const std::string& file, const TScriptLines& lines,
                             const TFileEncoding& encoding) {
  CheckLinesStorable(file, true, lines);
  if (!encoding.ByteOrderMark && !lines.empty() && lines[0].starts_with(kUtf8ByteOrderMark)) {
    RaiseError("Cannot save %s: line %d holds %s, which would not read back",
               {file, "1", "a byte order mark at its start"});
  }
}

void WriteIniScript(TIniFile& ini, std::string_view section, const TScriptLines& lines) {
  CheckLinesStorable(ini.FileName(), false, lines);
  ini.EraseSection(section);
  if (!lines.empty()) {
    std::vector<std::pair<std::string, std::string_view>> entries;
    entries.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      entries.emplace_back(ScriptLineKey(i), lines[i]);
    ini.AppendEntries(section, entries);
  }
  ini.UpdateFile();
}

std::vector<std::string_view> SplitPlainTextViews(std::string_view bytes) {
  bytes = WithoutByteOrderMark(bytes.substr(0, bytes.find('\0')));
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
      ++end;
    lines.push_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n') {
      ++end;
    }
    start = end + 1;
  }
  return lines;
}

TScriptLines SplitPlainText(std::string_view bytes) {
  const std::vector<std::string_view> views = SplitPlainTextViews(bytes);
  return TScriptLines(views.begin(), views.end());
}

std::string JoinPlainText(const TScriptLines& lines, const TFileEncoding& encoding) {
  const std::string_view mark = encoding.ByteOrderMark ? kUtf8ByteOrderMark : std::string_view();
  std::size_t size = mark.size();
  for (const std::string& line : lines)
    size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  bytes.append(mark);
  for (const std::string& line : lines)
    bytes.append(line).append("\r\n");
  return bytes;
}

TScriptLines ReadPlainScript(const std::string& path) {
  try {
    return SplitPlainText(ReadWholeFileOrThrow(path));
  } catch (const std::bad_alloc&) {
    RaiseFileError("Cannot open file %s", path, ENOMEM);
  }
}

void WritePlainScript(const std::string& path, const TScriptLines& lines) {
  CheckPlainLinesStorable(path, lines, {});
  WritePlainBytes(path, JoinPlainText(lines));
}

void WritePlainBytes(const std::string& path, std::string_view bytes) {
  if (const TFileResult written = WriteFileAtomically(path, bytes); !written)
    RaiseFileError("Cannot create file %s", path, written.Error);
}

}  // namespace zolt
