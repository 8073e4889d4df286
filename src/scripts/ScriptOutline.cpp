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
// it, since otherwise it is the commands ("on 1:START:{" -> "START").
void AppendEventName(std::string& out, std::string_view head) {
  const std::size_t levelEnd = FieldEnd(head, 0);
  if (levelEnd == std::string_view::npos) {
    out.append(TrimBlanks(head));
    return;
  }
  const std::size_t eventEnd = FieldEnd(head, levelEnd + 1);
  const std::string_view event = FieldAt(head, levelEnd + 1);
  if (eventEnd == std::string_view::npos || FieldEnd(head, eventEnd + 1) == std::string_view::npos)
    out.append(event);
  else
    AppendJoined(out, event, FieldAt(head, eventEnd + 1));
}

// "ctcp LEVEL:WORD:..." -> "WORD".
std::string_view CtcpWord(std::string_view head) {
  const std::size_t levelEnd = FieldEnd(head, 0);
  return levelEnd == std::string_view::npos ? TrimBlanks(head) : FieldAt(head, levelEnd + 1);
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
  for (std::size_t k = 0; k < kRemoteKeywords.size(); ++k) {
    if (!EqualIgnoringAsciiCase(first, kRemoteKeywords[k])) continue;
    const auto kind = static_cast<TDefinitionKind>(k);
    const bool named = kind == TDefinitionKind::Alias || kind == TDefinitionKind::Dialog
                           ? !words.NextAfterOptions().empty()
                           : !words.Rest().empty();
    return named ? Defines(kind) : TLineRole{};
  }
  return {};
}

std::string_view AliasFileName(std::string_view line) {
  std::string_view name = TWordReader(line).Next();
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (!name.empty() && (name.front() == '{' || name.front() == '}')) return {};
  return name;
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
      return AppendJoined(out, "alias", words.NextAfterOptions());
    case TDefinitionKind::Menu:
      return AppendJoined(out, "menu", words.Next());
    case TDefinitionKind::Dialog:
      return AppendJoined(out, "dialog", words.NextAfterOptions());
    case TDefinitionKind::Group:
      out.append(first);
      return;
    case TDefinitionKind::Item:
      out.append(FieldAt(TrimBlanks(line), 0));
      return;
  }
}

}  // namespace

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
  TAliasHead head;
  for (head.Name = words.Next(); IsOption(head.Name); head.Name = words.Next())
    head.Local = head.Local || EqualIgnoringAsciiCase(head.Name, "-l");
  return head;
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
  for (const std::string_view line : lines) {
    const std::string_view text = TrimBlanks(line);
    if (text == "-" || (!text.empty() && text.front() == '.')) return TScriptKind::Popup;
  }
  return TScriptKind::Alias;
}

}  // namespace zolt
