// INI file access with the private-profile reading rules. The file is read and parsed once
// when the object is made, so reading every key of a large section costs O(file size);
// writes change the parsed copy and reach the disk, atomically, with UpdateFile.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TextEncoding.h"

namespace zolt {

struct TIniEntry {
  std::string Key;
  std::string Value;
};

class TIniFile {
 public:
  static constexpr std::size_t kMaxValueLength = 2047;

  // A file that is missing or cannot be read is an empty INI file; no error.
  explicit TIniFile(std::string fileName);
  // The text given, as if read from that file: an editor's copy of it that is not saved.
  TIniFile(std::string fileName, std::string text);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return FFileName; }
  // Whether the file could be read; an existing empty file could.
  bool Loaded() const { return FLoaded; }
  // Why it could not (FileErrorText), 0 when it could.
  int ReadError() const { return FReadError; }
  // Throws "Cannot open file %s: REASON" unless the file could be read.
  void RequireLoaded() const;
  // The file's bytes as read, which ScriptEntries' views point into. A UTF-8 byte order mark
  // they start with belongs to no line and is written back with the file.
  std::string_view Text() const { return FText; }
  // Decided from the whole file, so that all its sections share one.
  TFileEncoding Encoding() const { return DetectEncoding(FText); }

  // The section's entries in file order; a key repeated (letter case ignored) counts once,
  // at its first position with its first value. Values follow the reading rules below.
  std::vector<TIniEntry> ReadSection(std::string_view section) const;

  // One key's value, trimmed of blanks, without one enclosing pair of " or ', cut to
  // kMaxValueLength characters; nullopt when the key is absent.
  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;

  // A script line: the value exactly as stored, only its leading blanks dropped, so that a
  // load-save cycle never changes a line.
  std::optional<std::string> ReadScriptLine(std::string_view section, std::string_view key) const;

  // Every entry of the section in file order, repeated keys included: the key as written and
  // the value as a script line, as views into this object's text (valid while it lives
  // unchanged). One pass over the section, for reading whole scripts.
  std::vector<std::pair<std::string_view, std::string_view>> ScriptEntries(
      std::string_view section) const;

  // The section's lines after its header as they stand in the file, each followed by LF, without
  // the blank lines that end it: what tells whether a script's section changed. Empty when the
  // section does not exist.
  std::string SectionText(std::string_view section) const;

  void EraseSection(std::string_view section);
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Appends entries to the section, creating it where needed, without looking for existing
  // keys: for a section just erased, the same as WriteString for each, in linear time.
  void AppendEntries(std::string_view section,
                     const std::vector<std::pair<std::string, std::string_view>>& entries);

  // Writes the changes, if any; every byte outside the changed sections stays as it was.
  // Throws "Unable to write to %s" and leaves the file untouched when it cannot be written,
  // and when it exists but could not be read (writing would drop its other sections).
  void UpdateFile();

 private:
  struct Line;
  struct Block;

  Block* FindBlock(std::string_view section) const;
  Block& BlockForWriting(std::string_view section);
  void Parse();
  // Parse, or an empty unreadable file when the parsed text does not fit in memory.
  void ParseOrGiveUp();
  // The block's key index, built on first use.
  std::unordered_map<std::string, std::size_t>& KeyIndex(Block& block) const;
  std::optional<std::string_view> RawValue(std::string_view section, std::string_view key) const;
  std::string Serialize() const;

  std::string FFileName;
  std::string FText;
  bool FLoaded = false;
  int FReadError = 0;
  std::vector<Line> FParsedLines;
  std::vector<std::unique_ptr<Block>> FBlocks;
  // Folded section name -> first block of that name.
  std::unordered_map<std::string, Block*> FBlockByName;
  // Where an erased section stood, so that rewriting it keeps its place in the file, and the
  // blank lines that separated it from the next section, which the rewritten one keeps too.
  std::unordered_map<std::string, std::size_t> FErasedAt;
  std::unordered_map<std::string, std::vector<Line>> FErasedTrailing;
  bool FDirty = false;
};

// Section and key names compare without letter case (Windows-1252 letters).
std::string FoldIniName(std::string_view name);

}  // namespace zolt
