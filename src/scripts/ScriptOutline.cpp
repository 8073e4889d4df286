#include "ScriptOutline.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ScriptWords.h"
#include "platform/AnsiCodec.h"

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

std::string Joined(std::string_view first, std::string_view second) {
  std::string joined;
  joined.reserve(first.size() + 1 + second.size());
  joined.append(first).append(" ").append(second);
  return joined;
}

// "on LEVEL:EVENT:MATCH:..." -> "EVENT MATCH"; the match field only when another ":" follows
// it, since otherwise it is the commands ("on 1:START:{" -> "START").
std::string EventName(std::string_view head) {
  const std::size_t levelEnd = FieldEnd(head, 0);
  if (levelEnd == std::string_view::npos) return std::string(TrimBlanks(head));
  const std::size_t eventEnd = FieldEnd(head, levelEnd + 1);
  const std::string_view event = FieldAt(head, levelEnd + 1);
  if (eventEnd == std::string_view::npos || FieldEnd(head, eventEnd + 1) == std::string_view::npos)
    return std::string(event);
  return Joined(event, FieldAt(head, eventEnd + 1));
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

// The name the outline shows for a line whose role is a definition of kind.
std::string OutlineName(TScriptKind scriptKind, TDefinitionKind kind, std::string_view line) {
  if (scriptKind == TScriptKind::Alias) return std::string(AliasFileName(line));
  TWordReader words(line);
  const std::string_view first = words.Next();
  switch (kind) {
    case TDefinitionKind::On:
      return EventName(words.Rest());
    case TDefinitionKind::Ctcp:
      return Joined("ctcp", CtcpWord(words.Rest()));
    case TDefinitionKind::Raw:
      return Joined("raw", FieldAt(words.Rest(), 0));
    case TDefinitionKind::Alias:
      return Joined("alias", words.NextAfterOptions());
    case TDefinitionKind::Menu:
      return Joined("menu", words.Next());
    case TDefinitionKind::Dialog:
      return Joined("dialog", words.NextAfterOptions());
    case TDefinitionKind::Group:
      return std::string(first);
    case TDefinitionKind::Item:
      return std::string(FieldAt(TrimBlanks(line), 0));
  }
  return {};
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

int ClampedDepthAfter(int depth, const TLineBraces& line) {
  return depth + line.MinPrefix < 0 ? line.MaxSuffix() : depth + line.Delta;
}

void TOutlineBuilder::Close(int& openEntry, int endLine) {
  if (openEntry < 0) return;
  FEntries[static_cast<std::size_t>(openEntry)].EndLine = endLine;
  openEntry = -1;
}

void TOutlineBuilder::AddLine(std::string_view text, const TLineBraces& braces, TLineRole role) {
  ++FLine;
  if (FDepth == 0 && role.Type != TType::Other) {
    if (role.Type == TType::GroupEnd) {
      Close(FOpenGroup, FLine);
    } else if (role.Type == TType::Separator) {
      Close(FOpenItem, FLine - 1);
    } else {
      int& open = role.Kind == TDefinitionKind::Group  ? FOpenGroup
                  : role.Kind == TDefinitionKind::Item ? FOpenItem
                                                       : FOpenBlock;
      Close(open, FLine - 1);
      open = static_cast<int>(FEntries.size());
      FEntries.push_back({FLine, FLine, role.Kind, OutlineName(FScriptKind, role.Kind, text)});
    }
  }
  FDepth = ClampedDepthAfter(FDepth, braces);
  // A block ends where depth comes back to 0; a popup item runs to the next top-level line.
  if (FDepth == 0) Close(FOpenBlock, FLine);
}

std::vector<TOutlineEntry> TOutlineBuilder::Finish() && {
  Close(FOpenBlock, FLine);
  Close(FOpenGroup, FLine);
  Close(FOpenItem, FLine);
  return std::move(FEntries);
}

std::vector<TOutlineEntry> ScriptOutline(TScriptKind scriptKind,
                                         std::span<const std::string_view> lines) {
  TOutlineBuilder builder(scriptKind);
  for (const std::string_view line : lines)
    builder.AddLine(line, ScanLineBraces(line), LineRole(scriptKind, line));
  return std::move(builder).Finish();
}

int OutlineEntryAt(const std::vector<TOutlineEntry>& outline, int line) {
  // Entries are in line order; only a group holds others, so the innermost holder is the
  // latest-starting one that reaches the line.
  auto after = std::upper_bound(outline.begin(), outline.end(), line,
                                [](int l, const TOutlineEntry& entry) { return l < entry.Line; });
  while (after != outline.begin()) {
    --after;
    if (after->EndLine >= line) return static_cast<int>(after - outline.begin());
  }
  return -1;
}

TScriptKind GuessScriptKind(std::span<const std::string_view> lines) {
  if (!ScriptOutline(TScriptKind::Remote, lines).empty()) return TScriptKind::Remote;
  for (const std::string_view line : lines) {
    const std::string_view text = TrimBlanks(line);
    if (text == "-" || (!text.empty() && text.front() == '.')) return TScriptKind::Popup;
  }
  return TScriptKind::Alias;
}

}  // namespace zolt
