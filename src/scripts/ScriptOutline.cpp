#include "ScriptOutline.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ScriptWords.h"
#include "platform/AnsiBytes.h"

namespace zolt {
namespace {

using TType = TLineRole::TType;

constexpr std::array<std::string_view, 8> kKindNames = {"on",   "ctcp",   "raw",   "alias",
                                                        "menu", "dialog", "group", "item"};

// The keywords that start a definition in a remote script, in TDefinitionKind order.
constexpr std::array<std::string_view, 6> kRemoteKeywords = {"on",    "ctcp", "raw",
                                                             "alias", "menu", "dialog"};

constexpr TLineRole Defines(TDefinitionKind kind) {
  return {TType::Definition, kind};
}

// The position of the next ":" from `from` that stands outside parentheses, which is where a
// field of an event's head ends; npos when none follows.
std::size_t FieldEnd(std::string_view text, std::size_t from) {
  int depth = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')') {
      depth = std::max(0, depth - 1);
    } else if (text[i] == ':' && depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// The field that starts at `from` and ends at the next ":" (or the end), trimmed.
std::string_view FieldAt(std::string_view text, std::size_t from) {
  if (from > text.size()) return {};
  const std::size_t end = FieldEnd(text, from);
  return TrimBlanks(text.substr(from, end == std::string_view::npos ? end : end - from));
}

void AppendJoined(std::string& out, std::string_view first, std::string_view second) {
  out.append(first).append(" ").append(second);
}

// "on LEVEL:EVENT:MATCH:..." -> "EVENT MATCH"; the match field only when another ":" follows
// it, since otherwise it is the commands ("on 1:START:{" -> "START"). The line's role makes sure
// that a ":" ends LEVEL.
void AppendEventName(std::string& out, std::string_view head) {
  const std::size_t eventStart = FieldEnd(head, 0) + 1;
  const std::size_t eventEnd = FieldEnd(head, eventStart);
  const std::string_view event = FieldAt(head, eventStart);
  if (eventEnd == std::string_view::npos || FieldEnd(head, eventEnd + 1) == std::string_view::npos)
    out.append(event);
  else
    AppendJoined(out, event, FieldAt(head, eventEnd + 1));
}

// "ctcp LEVEL:WORD:..." -> "WORD".
std::string_view CtcpWord(std::string_view head) {
  return FieldAt(head, FieldEnd(head, 0) + 1);
}

// A word that can name an alias, a dialog or a menu: a brace opens or closes a block instead.
bool IsName(std::string_view word) {
  return !word.empty() && word.front() != '{' && word.front() != '}';
}

// What follows "alias", "dialog" or "menu". Only "-l" is a switch, and only of alias and
// dialog: "alias -1 {" defines the alias "-1".
struct TNamedHead {
  std::string_view Name;  // empty when the line names nothing
  bool Local = false;
  bool OpensBlock = false;  // "{" follows the name
};

TNamedHead ReadNamedHead(TDefinitionKind kind, TWordReader& words) {
  TNamedHead head;
  head.Name = words.Next();
  if (kind != TDefinitionKind::Menu && EqualIgnoringAsciiCase(head.Name, "-l")) {
    head.Local = true;
    head.Name = words.Next();
  }
  if (!IsName(head.Name)) head.Name = {};
  head.OpensBlock = words.Next() == "{";
  return head;
}

// Whether the rest of a remote line after its keyword defines something of kind: an event
// handler needs the ":" after its level, an alias a name, a menu or dialog also its "{".
bool DefinesRemote(TDefinitionKind kind, TWordReader& words) {
  switch (kind) {
    case TDefinitionKind::On:
    case TDefinitionKind::Ctcp:
    case TDefinitionKind::Raw:
      return FieldEnd(words.Rest(), 0) != std::string_view::npos;
    case TDefinitionKind::Alias:
      return !ReadNamedHead(kind, words).Name.empty();
    case TDefinitionKind::Menu:
    case TDefinitionKind::Dialog: {
      const TNamedHead head = ReadNamedHead(kind, words);
      return !head.Name.empty() && head.OpensBlock;
    }
    case TDefinitionKind::Group:
    case TDefinitionKind::Item:
      break;
  }
  return false;
}

// A remote script's line: its first word decides, and a definition needs what names it.
TLineRole RemoteLineRole(std::string_view line) {
  TWordReader words(line);
  const std::string_view first = words.Next();
  if (first.size() > 1 && first.front() == '#') {
    const std::string_view state = words.Next();
    if (EqualIgnoringAsciiCase(state, "on") || EqualIgnoringAsciiCase(state, "off"))
      return Defines(TDefinitionKind::Group);
    if (EqualIgnoringAsciiCase(state, "end")) return {TType::GroupEnd};
    return {};
  }
  const std::optional<TDefinitionKind> kind = RemoteKeywordKind(first);
  return kind && DefinesRemote(*kind, words) ? Defines(*kind) : TLineRole{};
}

std::string_view AliasFileName(std::string_view line) {
  std::string_view name = TWordReader(line).Next();
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return IsName(name) ? name : std::string_view();
}

TLineRole PopupLineRole(std::string_view line) {
  const std::string_view text = TrimBlanks(line);
  if (text == "-") return {TType::Separator};
  if (text.empty() || text.front() == '.' || text.front() == '{' || text.front() == '}') return {};
  return Defines(TDefinitionKind::Item);
}

// Appends the name the outline shows for a line whose role is a definition of kind.
void AppendOutlineName(std::string& out, TScriptKind scriptKind, TDefinitionKind kind,
                       std::string_view line) {
  if (scriptKind == TScriptKind::Alias) {
    out.append(AliasFileName(line));
    return;
  }
  TWordReader words(line);
  const std::string_view first = words.Next();
  switch (kind) {
    case TDefinitionKind::On:
      return AppendEventName(out, words.Rest());
    case TDefinitionKind::Ctcp:
      return AppendJoined(out, "ctcp", CtcpWord(words.Rest()));
    case TDefinitionKind::Raw:
      return AppendJoined(out, "raw", FieldAt(words.Rest(), 0));
    case TDefinitionKind::Alias:
    case TDefinitionKind::Menu:
    case TDefinitionKind::Dialog:
      return AppendJoined(out, DefinitionKindName(kind), ReadNamedHead(kind, words).Name);
    case TDefinitionKind::Group:
      out.append(first);
      return;
    case TDefinitionKind::Item:
      out.append(FieldAt(TrimBlanks(line), 0));
      return;
  }
}

}  // namespace

std::optional<TDefinitionKind> RemoteKeywordKind(std::string_view word) {
  for (std::size_t k = 0; k < kRemoteKeywords.size(); ++k) {
    if (EqualIgnoringAsciiCase(word, kRemoteKeywords[k])) return static_cast<TDefinitionKind>(k);
  }
  return std::nullopt;
}

int HeadFieldCount(std::string_view head) {
  int fields = 1;
  for (std::size_t end = FieldEnd(head, 0); end != std::string_view::npos;
       end = FieldEnd(head, end + 1))
    ++fields;
  return fields;
}

std::string_view DefinitionKindName(TDefinitionKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

TLineRole LineRole(TScriptKind scriptKind, std::string_view line) {
  if (IsCommentLine(line)) return {};
  switch (scriptKind) {
    case TScriptKind::Remote:
      return RemoteLineRole(line);
    case TScriptKind::Alias:
      return AliasFileName(line).empty() ? TLineRole{} : Defines(TDefinitionKind::Alias);
    case TScriptKind::Popup:
      return PopupLineRole(line);
    case TScriptKind::Users:
    case TScriptKind::Variables:
      break;
  }
  return {};
}

std::optional<TAliasHead> AliasDefinedBy(TScriptKind scriptKind, std::string_view line) {
  if (LineRole(scriptKind, line) != Defines(TDefinitionKind::Alias)) return std::nullopt;
  if (scriptKind == TScriptKind::Alias) return TAliasHead{AliasFileName(line)};
  TWordReader words(line);
  words.Next();
  const TNamedHead head = ReadNamedHead(TDefinitionKind::Alias, words);
  return TAliasHead{head.Name, head.Local};
}

std::string_view TOutline::Name(int index) const {
  const auto i = static_cast<std::size_t>(index);
  const std::size_t start = i == 0 ? 0 : FNameEnds[i - 1];
  return std::string_view(FNames).substr(start, FNameEnds[i] - start);
}

int TOutline::EntryAt(int line) const {
  // Entries are in line order; only a group holds others, so the innermost holder is the
  // latest-starting one that reaches the line.
  auto after = std::upper_bound(FEntries.begin(), FEntries.end(), line,
                                [](int l, const TOutlineEntry& entry) { return l < entry.Line; });
  while (after != FEntries.begin()) {
    --after;
    if (after->EndLine >= line) return static_cast<int>(after - FEntries.begin());
  }
  return -1;
}

TOutlineBuilder::TOutlineBuilder(TScriptKind scriptKind, std::size_t expectedEntries)
    : FScriptKind(scriptKind) {
  FOutline.FEntries.reserve(expectedEntries);
  FOutline.FNameEnds.reserve(expectedEntries);
  FOutline.FNames.reserve(expectedEntries * 16);
}

void TOutlineBuilder::AddTopLevelLine(TLineRole role, std::string_view text) {
  if (role.Type == TType::GroupEnd) {
    Close(FOpenGroup, FLine);
  } else if (role.Type == TType::Separator) {
    Close(FOpenItem, FLine - 1);
  } else {
    int& open = role.Kind == TDefinitionKind::Group  ? FOpenGroup
                : role.Kind == TDefinitionKind::Item ? FOpenItem
                                                     : FOpenBlock;
    Close(open, FLine - 1);
    open = FOutline.Size();
    FOutline.FEntries.push_back({FLine, FLine, role.Kind});
    AppendOutlineName(FOutline.FNames, FScriptKind, role.Kind, text);
    FOutline.FNameEnds.push_back(FOutline.FNames.size());
  }
}

TOutline TOutlineBuilder::Finish() && {
  Close(FOpenBlock, FLine);
  Close(FOpenGroup, FLine);
  Close(FOpenItem, FLine);
  return std::move(FOutline);
}

TOutline ScriptOutline(TScriptKind scriptKind, std::span<const std::string_view> lines) {
  TOutlineBuilder builder(scriptKind);
  for (const std::string_view line : lines)
    builder.AddLine(ScanLineBraces(line), LineRole(scriptKind, line), [line] { return line; });
  return std::move(builder).Finish();
}

TScriptKind GuessScriptKind(std::span<const std::string_view> lines) {
  if (!ScriptOutline(TScriptKind::Remote, lines).Empty()) return TScriptKind::Remote;
  // Only depth 0 holds a popup's items: inside a block ".timer" is a command.
  int depth = 0;
  for (const std::string_view line : lines) {
    const std::string_view text = TrimBlanks(line);
    if (depth == 0 && (text == "-" || (!text.empty() && text.front() == '.')))
      return TScriptKind::Popup;
    depth = ClampedDepthAfter(depth, ScanLineBraces(line));
  }
  return TScriptKind::Alias;
}

}  // namespace zolt
