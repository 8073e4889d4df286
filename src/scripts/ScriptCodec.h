// The client's two script layouts. INI layout: one section, one key per line ("n0", "n1", ...,
// ending at the first absent key). Plain layout: the file's lines, CR LF after each on writing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"

namespace zolt {

class TIniFile;

using TScriptLines = std::vector<std::string>;

// "n" followed by the 0-based line number.
std::string ScriptLineKey(std::size_t lineIndex);
// The line number that key names ("n12" or "N12" -> 12), or nullopt for any other key.
std::optional<std::size_t> LineNumberOfKey(std::string_view key);

// The script's lines as stored (only leading blanks dropped), without indentation.
TScriptLines ReadIniScript(const TIniFile& ini, std::string_view section);
// The same lines as views into ini's text, valid while ini lives unchanged: for reading many
// scripts without copying them.
std::vector<std::string_view> ReadIniScriptViews(const TIniFile& ini, std::string_view section);

// The lines, each indented by two blanks per level of brace depth reached by the lines before
// it: a line holding "{" opens a level, one holding "}" closes one (each counted once per line,
// depth never clamped, so after surplus closing lines nothing is indented).
TScriptLines IndentedByBraceDepth(std::span<const std::string_view> lines);
// The script's lines as the editor shows them: indented by brace depth.
TScriptLines ReadIndentedIniScript(const TIniFile& ini, std::string_view section);

// Throws "Cannot save %s: line %d holds ..." for the first line that would not read back as
// written: in either layout one holding CR or LF, in a plain file also one holding NUL.
void CheckLinesStorable(const std::string& file, bool plainText, const TScriptLines& lines);
// The same for a plain file written with encoding's byte order mark or without one: without it,
// a first line that starts with the mark would read back without it.
void CheckPlainLinesStorable(const std::string& file, const TScriptLines& lines,
                             const TFileEncoding& encoding);

// Erases the section, writes the lines as n0..n(N-1) (nothing when there are none) and
// flushes the file atomically. Throws CheckLinesStorable's error and "Unable to write to %s".
void WriteIniScript(TIniFile& ini, std::string_view section, const TScriptLines& lines);

// Lines end at CR LF, lone CR or lone LF; a final line end adds no empty line; NUL ends the text.
// A UTF-8 byte order mark at the start is no part of the first line.
TScriptLines SplitPlainText(std::string_view bytes);
// The same lines as views into bytes, for reading without copying them.
std::vector<std::string_view> SplitPlainTextViews(std::string_view bytes);
// The lines with CR LF after each, after the byte order mark when encoding has one.
std::string JoinPlainText(const TScriptLines& lines, const TFileEncoding& encoding = {});

// Throws "Cannot open file %s: REASON".
TScriptLines ReadPlainScript(const std::string& path);
// Replaces the file atomically; throws CheckLinesStorable's error and
// "Cannot create file %s: REASON".
void WritePlainScript(const std::string& path, const TScriptLines& lines);
// The same for lines already joined by JoinPlainText (and checked).
void WritePlainBytes(const std::string& path, std::string_view bytes);

}  // namespace zolt
