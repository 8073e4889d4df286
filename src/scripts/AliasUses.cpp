#include "AliasUses.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "DefinitionIndex.h"
#include "ScriptBraces.h"
#include "ScriptOutline.h"
#include "platform/AnsiBytes.h"

namespace zolt {
namespace {

// Where a bare word starts a command besides the line's start, a "|" or a "{": in a popup item
// after the ":" that ends its label, and after the name an alias head defines ("/hi greet $1").
// A word before that is no command (a popup's label, the head itself). The commands of an on,
// ctcp or raw head stand after match fields that may hold any word, so only their "/name" and
// "$name" count.
std::size_t CommandStart(TScriptKind kind, std::string_view line,
                         const std::optional<TAliasHead>& head) {
  if (head) return static_cast<std::size_t>(head->Name.data() - line.data()) + head->Name.size();
  if (kind != TScriptKind::Popup) return 0;
  const std::size_t colon = line.find(':');
  return colon == std::string_view::npos ? line.size() : colon + 1;
}

// Whether the name found at offset is a call: a "$name" anywhere, any other word as
// AliasCallAt reads it in the commands that start at commandStart.
bool IsCallAt(std::string_view line, std::size_t offset, std::size_t length,
              std::size_t commandStart) {
  const bool identifier = offset > 0 && line[offset - 1] == '$';
  const std::size_t from = identifier || offset < commandStart ? 0 : commandStart;
  if (!identifier && offset < commandStart) return false;
  const std::string_view commands = line.substr(from);
  const std::string_view called = AliasCallAt(commands, offset - from);
  return called.data() == commands.data() + (offset - from) && called.size() == length;
}

// A name to look for, letter case ignored. memchr looks for its first letter in either case,
// which is what makes long texts cheap.
class TSoughtName {
 public:
  explicit TSoughtName(std::string_view name) : FFolded(AnsiLowerCased(name)) {
    FLower = FUpper = FFolded.front();
    for (int c = 0; c < 256; ++c) {
      if (kAnsiLowerCase[static_cast<std::size_t>(c)] == FLower && static_cast<char>(c) != FLower)
        FUpper = static_cast<char>(c);
    }
  }

  std::string_view Folded() const { return FFolded; }

  // Where the name next stands in text from offset `from` on.
  std::size_t FindIn(std::string_view text, std::size_t from) const {
    std::size_t nextLower = Next(text, FLower, from);
    std::size_t nextUpper = FUpper == FLower ? std::string_view::npos : Next(text, FUpper, from);
    while (nextLower != nextUpper) {
      const std::size_t at = std::min(nextLower, nextUpper);
      if (at + FFolded.size() > text.size()) break;
      if (EqualIgnoringAnsiCase(text.substr(at, FFolded.size()), FFolded)) return at;
      if (at == nextLower) nextLower = Next(text, FLower, at + 1);
      if (at == nextUpper) nextUpper = Next(text, FUpper, at + 1);
    }
    return std::string_view::npos;
  }

 private:
  static std::size_t Next(std::string_view text, char c, std::size_t at) {
    const void* found =
        at < text.size() ? std::memchr(text.data() + at, c, text.size() - at) : nullptr;
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                 : std::string_view::npos;
  }

  std::string FFolded;
  char FLower;
  char FUpper;
};

void AddUsesInLine(TScriptKind kind, std::string_view line, std::size_t firstFound, int lineNo,
                   bool atDepthZero, const TSoughtName& name, std::vector<TAliasUse>& uses) {
  const std::optional<TAliasHead> head =
      atDepthZero ? AliasDefinedBy(kind, line) : std::optional<TAliasHead>();
  const std::size_t definedAt = head && EqualIgnoringAnsiCase(head->Name, name.Folded())
                                    ? static_cast<std::size_t>(head->Name.data() - line.data())
                                    : std::string_view::npos;
  const std::size_t commandStart = CommandStart(kind, line, head);
  for (std::size_t at = firstFound; at != std::string_view::npos; at = name.FindIn(line, at + 1)) {
    const bool definition = at == definedAt;
    if (definition || IsCallAt(line, at, name.Folded().size(), commandStart))
      uses.push_back({lineNo, static_cast<int>(at) + 1, definition});
  }
}

}  // namespace

std::string_view AliasNameAt(TScriptKind kind, std::string_view line, std::size_t offset,
                             bool definesAlias) {
  // Up to the end of its name the head names the alias it defines: go to definition leaves
  // the caret at the line's start.
  if (const std::optional<TAliasHead> head =
          definesAlias ? AliasDefinedBy(kind, line) : std::nullopt;
      head && !head->Name.empty() &&
      offset <= static_cast<std::size_t>(head->Name.data() - line.data()) + head->Name.size())
    return head->Name;
  return AliasCallAt(line, offset);
}

bool HoldsIgnoringCase(std::string_view text, std::string_view name) {
  return !name.empty() && TSoughtName(name).FindIn(text, 0) != std::string_view::npos;
}

std::vector<TAliasUse> AliasUses(TScriptKind kind, std::span<const std::string_view> lines,
                                 std::string_view name) {
  std::vector<TAliasUse> uses;
  if (name.empty() || kind == TScriptKind::Users || kind == TScriptKind::Variables) return uses;
  const TSoughtName sought(name);
  int depth = 0;
  int lineNo = 0;
  for (const std::string_view line : lines) {
    ++lineNo;
    const TLineBraces braces = ScanLineBraces(line);
    // Most lines do not hold the name at all: one look decides.
    const std::size_t found = sought.FindIn(line, 0);
    if (found != std::string_view::npos && !IsCommentLine(line))
      AddUsesInLine(kind, line, found, lineNo, depth == 0, sought, uses);
    depth = ClampedDepthAfter(depth, braces);
  }
  return uses;
}

}  // namespace zolt
