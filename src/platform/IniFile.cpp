#include "IniFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <span>
#include <unordered_set>

#include "AnsiBytes.h"
#include "Blanks.h"
#include "FileIO.h"
#include "Messages.h"

namespace zolt {

struct TIniFile::Line {
  std::string_view text;  // without its line end
  std::string_view eol;   // "\r\n", "\n", "\r", or empty for a last line without one
};

// One section (or the lines before the first section): its header line first, then its body.
struct TIniFile::Block {
  std::string foldedName;
  bool hasHeader = false;
  bool erased = false;
  // The block's lines: a range of the parsed file's lines until the block is first written
  // to, then a copy of its own. Parsing thus allocates one array for the whole file.
  std::size_t firstParsed = 0;
  std::span<const Line> parsed;
  std::optional<std::vector<Line>> written;

  std::span<const Line> Lines() const { return written ? std::span<const Line>(*written) : parsed; }
  std::vector<Line>& WritableLines() {
    if (!written) written.emplace(parsed.begin(), parsed.end());
    return *written;
  }
  // Folded key -> index in lines of the key's first occurrence; built on first use.
  std::optional<std::unordered_map<std::string, std::size_t>> keyIndex;
  // Text of lines written through this object; a list keeps the views into it valid, and an
  // empty one costs no memory (a file may hold hundreds of thousands of blocks).
  std::list<std::string> ownedText;
};

namespace {

constexpr std::string_view kNewLine = "\r\n";

// Where each line ends: at the first CR or LF, searched with memchr, which is what makes
// parsing large files cheap. The next LF found is kept for the lines before it, so that a file
// whose lines end in CR alone is not searched to its end for an LF at every line.
class TLineEnds {
 public:
  explicit TLineEnds(std::string_view text) : FText(text) {}

  // Lines are asked for in order, each start past the previous line's end.
  std::size_t From(std::size_t start) {
    if (!FSearched || FNextLineFeed < start) {
      FNextLineFeed = Find('\n', start, FText.size());
      FSearched = true;
    }
    return Find('\r', start, FNextLineFeed);
  }

 private:
  std::size_t Find(char c, std::size_t from, std::size_t to) const {
    const auto* found = static_cast<const char*>(std::memchr(FText.data() + from, c, to - from));
    return found ? static_cast<std::size_t>(found - FText.data()) : to;
  }

  std::string_view FText;
  std::size_t FNextLineFeed = 0;
  bool FSearched = false;
};

// The UTF-8 byte order mark the file starts with, or nothing: it is kept, on no line.
std::string_view LeadingMark(std::string_view text) {
  return text.substr(0, text.size() - WithoutByteOrderMark(text).size());
}

bool IsBlankLine(std::string_view text) {
  return TrimLeadingBlanks(text).empty();
}

// Where the blank lines that end a block start (after its header at least). New keys go there,
// so that the blank lines keep separating the block from the next.
template <typename Lines>
std::size_t TrailingBlankStart(const Lines& lines) {
  std::size_t position = lines.size();
  while (position > 1 && IsBlankLine(lines[position - 1].text))
    --position;
  return position;
}

// The section name of a header line ("[name]"), or nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view text) {
  text = TrimLeadingBlanks(text);
  if (text.empty() || text.front() != '[') return std::nullopt;
  const std::size_t close = text.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(text.substr(1, close - 1));
}

struct EntryParts {
  std::string_view key;
  std::string_view rawValue;  // everything after the '='
};

std::optional<EntryParts> SplitEntry(std::string_view text) {
  text = TrimLeadingBlanks(text);
  if (text.empty() || text.front() == ';') return std::nullopt;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return EntryParts{TrimBlanks(text.substr(0, equals)), text.substr(equals + 1)};
}

std::string ProfileValue(std::string_view rawValue) {
  std::string_view value = TrimBlanks(rawValue);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (value.size() > TIniFile::kMaxValueLength) value = value.substr(0, TIniFile::kMaxValueLength);
  return std::string(value);
}

}  // namespace

std::string FoldIniName(std::string_view name) {
  return AnsiLowerCased(name);
}

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {
  std::optional<std::string> bytes = ReadWholeFile(FFileName, &FReadError);
  FLoaded = bytes.has_value();
  FText = std::move(bytes).value_or(std::string());
  ParseOrGiveUp();
}

TIniFile::TIniFile(std::string fileName, std::string text)
    : FFileName(std::move(fileName)), FText(std::move(text)), FLoaded(true) {
  ParseOrGiveUp();
}

void TIniFile::ParseOrGiveUp() {
  try {
    Parse();
  } catch (const std::bad_alloc&) {
    // Too large to hold parsed: unreadable, so that no write drops what could not be read.
    FBlocks.clear();
    FBlockByName.clear();
    FParsedLines = {};
    FText = {};
    FLoaded = false;
    FReadError = ENOMEM;
    Parse();  // of no text
  }
}

void TIniFile::RequireLoaded() const {
  if (!FLoaded) RaiseFileError("Cannot open file %s", FFileName, FReadError);
}

TIniFile::~TIniFile() = default;

void TIniFile::Parse() {
  FBlocks.push_back(std::make_unique<Block>());  // lines before the first section
  FParsedLines.reserve(static_cast<std::size_t>(std::count(FText.begin(), FText.end(), '\n')) + 1);
  const std::string_view text = FText;
  TLineEnds lineEnds(text);
  std::size_t start = LeadingMark(text).size();
  while (start < text.size()) {
    const std::size_t end = lineEnds.From(start);
    std::size_t eolLength = 0;
    if (end < text.size())
      eolLength = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
    const Line line{text.substr(start, end - start), text.substr(end, eolLength)};
    if (const auto name = HeaderName(line.text)) {
      auto block = std::make_unique<Block>();
      block->foldedName = FoldIniName(*name);
      block->hasHeader = true;
      block->firstParsed = FParsedLines.size();
      FBlocks.push_back(std::move(block));
    }
    FParsedLines.push_back(line);
    start = end + eolLength;
  }
  FBlockByName.reserve(FBlocks.size());
  for (std::size_t i = 0; i < FBlocks.size(); ++i) {
    const std::size_t end =
        i + 1 < FBlocks.size() ? FBlocks[i + 1]->firstParsed : FParsedLines.size();
    FBlocks[i]->parsed = std::span<const Line>(FParsedLines)
                             .subspan(FBlocks[i]->firstParsed, end - FBlocks[i]->firstParsed);
    if (FBlocks[i]->hasHeader) FBlockByName.try_emplace(FBlocks[i]->foldedName, FBlocks[i].get());
  }
}

std::unordered_map<std::string, std::size_t>& TIniFile::KeyIndex(Block& block) const {
  if (!block.keyIndex) {
    block.keyIndex.emplace();
    const auto lines = block.Lines();
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (const auto entry = SplitEntry(lines[i].text)) {
        block.keyIndex->try_emplace(FoldIniName(entry->key), i);
      }
    }
  }
  return *block.keyIndex;
}

std::optional<std::string_view> TIniFile::RawValue(std::string_view section,
                                                   std::string_view key) const {
  Block* block = FindBlock(section);
  if (block == nullptr) return std::nullopt;
  const auto& index = KeyIndex(*block);
  const auto found = index.find(FoldIniName(key));
  if (found == index.end()) return std::nullopt;
  return SplitEntry(block->Lines()[found->second].text)->rawValue;
}

TIniFile::Block* TIniFile::FindBlock(std::string_view section) const {
  const auto found = FBlockByName.find(FoldIniName(section));
  return found == FBlockByName.end() ? nullptr : found->second;
}

std::vector<TIniEntry> TIniFile::ReadSection(std::string_view section) const {
  std::vector<TIniEntry> entries;
  const Block* block = FindBlock(section);
  if (block == nullptr) return entries;
  std::unordered_set<std::string> seen;
  const auto lines = block->Lines();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto entry = SplitEntry(lines[i].text);
    if (!entry || !seen.insert(FoldIniName(entry->key)).second) continue;
    entries.push_back({std::string(entry->key), ProfileValue(entry->rawValue)});
  }
  return entries;
}

std::optional<std::string> TIniFile::ReadString(std::string_view section,
                                                std::string_view key) const {
  const auto raw = RawValue(section, key);
  if (!raw) return std::nullopt;
  return ProfileValue(*raw);
}

std::optional<std::string> TIniFile::ReadScriptLine(std::string_view section,
                                                    std::string_view key) const {
  const auto raw = RawValue(section, key);
  if (!raw) return std::nullopt;
  return std::string(TrimLeadingBlanks(*raw));
}

std::vector<std::pair<std::string_view, std::string_view>> TIniFile::ScriptEntries(
    std::string_view section) const {
  std::vector<std::pair<std::string_view, std::string_view>> entries;
  const Block* block = FindBlock(section);
  if (block == nullptr) return entries;
  const auto lines = block->Lines();
  entries.reserve(lines.size());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (const auto entry = SplitEntry(lines[i].text)) {
      entries.emplace_back(entry->key, TrimLeadingBlanks(entry->rawValue));
    }
  }
  return entries;
}

std::string TIniFile::SectionText(std::string_view section) const {
  std::string text;
  const Block* block = FindBlock(section);
  if (block == nullptr) return text;
  const auto lines = block->Lines();
  const std::size_t end = TrailingBlankStart(lines);
  std::size_t size = 0;
  for (std::size_t i = 1; i < end; ++i)
    size += lines[i].text.size() + 1;
  text.reserve(size);
  for (std::size_t i = 1; i < end; ++i)
    text.append(lines[i].text).append("\n");
  return text;
}

void TIniFile::EraseSection(std::string_view section) {
  const std::string folded = FoldIniName(section);
  for (std::size_t i = 0; i < FBlocks.size(); ++i) {
    Block& block = *FBlocks[i];
    if (!block.hasHeader || block.erased || block.foldedName != folded) continue;
    block.erased = true;
    if (FErasedAt.try_emplace(folded, i).second) {
      const auto lines = block.Lines();
      FErasedTrailing[folded].assign(
          lines.begin() + static_cast<std::ptrdiff_t>(TrailingBlankStart(lines)), lines.end());
    }
    FDirty = true;
  }
  FBlockByName.erase(folded);
}

TIniFile::Block& TIniFile::BlockForWriting(std::string_view section) {
  if (Block* existing = FindBlock(section)) return *existing;
  auto block = std::make_unique<Block>();
  block->foldedName = FoldIniName(section);
  block->hasHeader = true;
  std::string& header = block->ownedText.emplace_back("[");
  header.append(section).append("]");
  block->WritableLines().push_back({block->ownedText.back(), kNewLine});
  if (const auto trailing = FErasedTrailing.find(block->foldedName);
      trailing != FErasedTrailing.end()) {
    // The erased block stays in FBlocks, so these views stay valid.
    block->WritableLines().insert(block->WritableLines().end(), trailing->second.begin(),
                                  trailing->second.end());
  }
  Block* created = block.get();

  std::size_t position = FBlocks.size();
  if (const auto erased = FErasedAt.find(created->foldedName); erased != FErasedAt.end()) {
    position = erased->second;
    for (auto& [name, index] : FErasedAt) {
      if (index >= position) ++index;  // the erased blocks from here on move one place on
    }
  }
  FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(position), std::move(block));
  FBlockByName.emplace(created->foldedName, created);
  return *created;
}

namespace {

std::string_view StoreEntry(std::list<std::string>& store, std::string_view key,
                            std::string_view value) {
  std::string text;
  text.reserve(key.size() + 1 + value.size());
  text.append(key).append("=").append(value);
  return store.emplace_back(std::move(text));
}

}  // namespace

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Block& block = BlockForWriting(section);
  const std::string_view stored = StoreEntry(block.ownedText, key, value);
  FDirty = true;
  auto& index = KeyIndex(block);
  const std::string folded = FoldIniName(key);
  if (const auto found = index.find(folded); found != index.end()) {
    block.WritableLines()[found->second].text = stored;
    return;
  }
  std::vector<Line>& lines = block.WritableLines();
  const std::size_t position = TrailingBlankStart(lines);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position), Line{stored, kNewLine});
  index.emplace(folded, position);
}

void TIniFile::AppendEntries(std::string_view section,
                             const std::vector<std::pair<std::string, std::string_view>>& entries) {
  Block& block = BlockForWriting(section);
  // Every entry in one stored block: a long script is one allocation, not one per line.
  std::size_t size = 0;
  for (const auto& [key, value] : entries)
    size += key.size() + 1 + value.size();
  std::string& stored = block.ownedText.emplace_back();
  stored.reserve(size);
  for (const auto& [key, value] : entries)
    stored.append(key).append("=").append(value);
  std::vector<Line> added;
  added.reserve(entries.size());
  std::size_t start = 0;
  for (const auto& [key, value] : entries) {
    const std::size_t length = key.size() + 1 + value.size();
    added.push_back({std::string_view(stored).substr(start, length), kNewLine});
    start += length;
  }
  std::vector<Line>& lines = block.WritableLines();
  const auto position = static_cast<std::ptrdiff_t>(TrailingBlankStart(lines));
  lines.insert(lines.begin() + position, added.begin(), added.end());
  block.keyIndex.reset();
  FDirty = true;
}

std::string TIniFile::Serialize() const {
  std::string bytes;
  bytes.reserve(FText.size() + 1024);
  bytes.append(LeadingMark(FText));
  const Line* previous = nullptr;
  for (const auto& block : FBlocks) {
    if (block->erased) continue;
    for (const Line& line : block->Lines()) {
      // Only the file's original last line can lack a line end; it gets one once a line follows.
      if (previous != nullptr && previous->eol.empty()) bytes.append(kNewLine);
      bytes.append(line.text).append(line.eol);
      previous = &line;
    }
  }
  return bytes;
}

void TIniFile::UpdateFile() {
  if (!FDirty) return;
  // A file that exists but could not be read keeps its other sections only if not written.
  if (!FLoaded && FileStampOf(FFileName).Exists)
    RaiseFileError("Unable to write to %s", FFileName, FReadError);
  if (const TFileResult written = WriteFileAtomically(FFileName, Serialize()); !written)
    RaiseFileError("Unable to write to %s", FFileName, written.Error);
  FDirty = false;
}

}  // namespace zolt
