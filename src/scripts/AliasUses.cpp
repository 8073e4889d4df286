#include "AliasUses.h"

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

// Where foldedName (lower-cased) next stands in text from offset `from` on, letter case ignored.
std::size_t FindFolded(std::string_view text, std::string_view foldedName, std::size_t from) {
  for (std::size_t at = from; at + foldedName.size() <= text.size(); ++at) {
    if (kAnsiLowerCase[static_cast<unsigned char>(text[at])] == foldedName.front() &&
        EqualIgnoringAnsiCase(text.substr(at, foldedName.size()), foldedName))
      return at;
  }
  return std::string_view::npos;
}

void AddUsesInLine(TScriptKind kind, std::string_view line, std::size_t firstFound, int lineNo,
                   bool atDepthZero, std::string_view foldedName, std::vector<TAliasUse>& uses) {
  const std::optional<TAliasHead> head =
      atDepthZero ? AliasDefinedBy(kind, line) : std::optional<TAliasHead>();
  const std::size_t definedAt = head && EqualIgnoringAnsiCase(head->Name, foldedName)
                                    ? static_cast<std::size_t>(head->Name.data() - line.data())
                                    : std::string_view::npos;
  const std::size_t commandStart = CommandStart(kind, line, head);
  for (std::size_t at = firstFound; at != std::string_view::npos;
       at = FindFolded(line, foldedName, at + 1)) {
    const bool definition = at == definedAt;
    if (definition || IsCallAt(line, at, foldedName.size(), commandStart))
      uses.push_back({lineNo, static_cast<int>(at) + 1, definition});
  }
}

}  // namespace

std::vector<TAliasUse> AliasUses(TScriptKind kind, std::span<const std::string_view> lines,
                                 std::string_view name) {
  std::vector<TAliasUse> uses;
  if (name.empty() || kind == TScriptKind::Users || kind == TScriptKind::Variables) return uses;
  const std::string foldedName = AnsiLowerCased(name);
  int depth = 0;
  int lineNo = 0;
  for (const std::string_view line : lines) {
    ++lineNo;
    const TLineBraces braces = ScanLineBraces(line);
    // Most lines do not hold the name at all: one look decides.
    const std::size_t found = FindFolded(line, foldedName, 0);
    if (found != std::string_view::npos && !IsCommentLine(line))
      AddUsesInLine(kind, line, found, lineNo, depth == 0, foldedName, uses);
    depth = ClampedDepthAfter(depth, braces);
  }
  return uses;
}

}  // namespace zolt
