#include "Completion.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_set>

#include "DefinitionIndex.h"
#include "platform/AnsiBytes.h"
#include "platform/FileIO.h"
#include "platform/HelpFile.h"
#include "platform/TextEncoding.h"
#include "zoltscript_Classes.h"

namespace zolt {
namespace {

constexpr std::array<bool, 256> MakeWordChars() {
  std::array<bool, 256> chars{};
  for (int c = '0'; c <= '9'; ++c)
    chars[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) {
    chars[c] = true;
    chars[c + 32] = true;
  }
  for (const char c : std::string_view("_.-#"))
    chars[static_cast<unsigned char>(c)] = true;
  // The letters of Windows-1252 beyond ASCII.
  for (int c = 0xC0; c <= 0xFF; ++c)
    chars[c] = c != 0xD7 && c != 0xF7;
  for (const int c : {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA})
    chars[c] = true;
  return chars;
}
constexpr std::array<bool, 256> kWordChars = MakeWordChars();

constexpr bool IsWordChar(char c) {
  return kWordChars[static_cast<unsigned char>(c)];
}

// A character beyond ASCII in UTF-8 text, as a word character: a letter of any alphabet, not the
// signs that Windows-1252 does not count either, nor the punctuation, symbols, box drawing and
// pictographs that scripts decorate their texts with.
constexpr bool IsWordCodePoint(char32_t c) {
  if (c < 0x80) return IsWordChar(static_cast<char>(c));
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  if (c == 0xD7 || c == 0xF7) return false;
  const bool symbol = (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
                      (c >= 0xE000 && c <= 0xF8FF) || c >= 0xFFF0 || (c >= 0x1F000 && c <= 0x1FAFF);
  return !symbol;
}

// The bytes of the character at line[i] when it is a word character, else 0. The encoding is a
// template argument: opening the list reads every byte of the script this way.
template <bool Utf8>
std::size_t WordCharAt(std::string_view line, std::size_t i) {
  if (!Utf8 || static_cast<unsigned char>(line[i]) < 0x80) return IsWordChar(line[i]) ? 1 : 0;
  const TUtf8Char c = DecodeUtf8At(line, i);
  return c.Length > 0 && IsWordCodePoint(c.CodePoint) ? c.Length : 0;
}

std::size_t WordCharAt(std::string_view line, std::size_t i, TTextEncoding encoding) {
  return encoding == TTextEncoding::Utf8 ? WordCharAt<true>(line, i) : WordCharAt<false>(line, i);
}

// Where the word character that ends at end starts, or end when the character there is none.
std::size_t WordCharBefore(std::string_view line, std::size_t end, TTextEncoding encoding) {
  const std::size_t start = CharStart(line, end - 1, encoding);
  return WordCharAt(line, start, encoding) == end - start ? start : end;
}

constexpr bool IsSigil(char c) {
  return c == '/' || c == '$' || c == '%';
}

// "$1", "-l" and "..." are no names worth offering.
constexpr bool CanStartName(char c) {
  return !(c >= '0' && c <= '9') && c != '-' && c != '.';
}

char SigilOf(std::string_view word) {
  return !word.empty() && IsSigil(word.front()) ? word.front() : '\0';
}

std::string_view StemOf(std::string_view word) {
  return SigilOf(word) != '\0' ? word.substr(1) : word;
}

// A whole word as a script can hold it: a name, with or without its sigil.
template <bool Utf8>
bool IsTypableWord(std::string_view word) {
  const std::string_view stem = StemOf(word);
  if (stem.empty() || !CanStartName(stem.front())) return false;
  for (std::size_t i = 0; i < stem.size();) {
    const std::size_t length = WordCharAt<Utf8>(stem, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

TCompletionKind KindOfShape(std::string_view word) {
  switch (SigilOf(word)) {
    case '$':
      return TCompletionKind::Identifier;
    case '%':
      return TCompletionKind::Variable;
    default:
      return TCompletionKind::Command;
  }
}

// The word as a list of the sigil's form shows it; empty when that form does not offer it. A
// command written with "/" is offered with it and without; an alias takes the form's sigil;
// everything else comes as written.
std::string InForm(char sigil, std::string_view word, TCompletionKind kind) {
  switch (kind) {
    case TCompletionKind::Command:
      return sigil == '\0'            ? std::string(StemOf(word))
             : SigilOf(word) == sigil ? std::string(word)
                                      : std::string();
    case TCompletionKind::Alias: {
      if (sigil == '%') return {};
      std::string offered;
      offered.reserve(word.size() + 1);
      if (sigil != '\0') offered += sigil;
      return offered.append(word);
    }
    case TCompletionKind::Identifier:
    case TCompletionKind::Variable:
    case TCompletionKind::ScriptWord:
      return SigilOf(word) == sigil ? std::string(word) : std::string();
  }
  return {};
}

// Calls take(start, word) for each word of the line as TypedWordAt would see it, without the
// dots and dashes that end a sentence or a range ("$2-").
template <bool Utf8, typename Take>
void ForEachWord(std::string_view line, Take&& take) {
  const std::size_t size = line.size();
  bool afterWordChar = false;
  for (std::size_t i = 0; i < size;) {
    const std::size_t start = i;
    if (!afterWordChar && IsSigil(line[i]) && i + 1 < size && WordCharAt<Utf8>(line, i + 1) > 0) {
      ++i;
    } else if (WordCharAt<Utf8>(line, i) == 0) {
      i += Utf8 ? Utf8SequenceLength(line, i) : 1;
      afterWordChar = false;
      continue;
    }
    while (i < size) {
      const std::size_t length = WordCharAt<Utf8>(line, i);
      if (length == 0) break;
      i += length;
    }
    afterWordChar = true;
    std::size_t end = i;
    while (end > start && (line[end - 1] == '.' || line[end - 1] == '-'))
      --end;
    take(start, line.substr(start, end - start));
  }
}

// The script's own words worth offering in the form of sigil, each once, but the word being
// typed.
template <bool Utf8, typename Offer>
void ForEachScriptWord(const TCompletionSources& sources, char sigil, Offer&& offer) {
  // A word used a thousand times is offered once; exact repeats are dropped before they cost.
  std::unordered_set<std::string_view> seen;
  for (std::size_t line = 0; line < sources.ScriptLines.size(); ++line) {
    const bool typedLine = static_cast<int>(line) == sources.TypedLine;
    ForEachWord<Utf8>(sources.ScriptLines[line], [&](std::size_t start, std::string_view word) {
      if (typedLine && start == sources.TypedStart) return;
      if (SigilOf(word) != sigil || !IsTypableWord<Utf8>(word)) return;
      if (sigil == '\0' && word.size() < 2) return;
      if (seen.insert(word).second) offer(word);
    });
  }
}

// Whether an indented line of the topic (its syntax or an example) starts with the word, with
// or without "/". A bare topic word that none does ("keyboard", "calc" beside "$calc") is only
// there for F1.
bool ShowsAsCommand(const HelpTopic& topic, std::string_view word) {
  const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  const std::string foldedWord = HelpCaseFolded(word);
  std::string_view text = topic.Text;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || !isSpace(line.front())) continue;
    const auto first = std::find_if_not(line.begin(), line.end(), isSpace);
    std::string_view command(first, std::find_if(first, line.end(), isSpace));
    if (command.starts_with('/')) command.remove_prefix(1);
    if (HelpCaseFolded(command) == foldedWord) return true;
  }
  return false;
}

}  // namespace

std::string_view CompletionKindName(TCompletionKind kind) {
  switch (kind) {
    case TCompletionKind::Command:
      return "command";
    case TCompletionKind::Identifier:
      return "identifier";
    case TCompletionKind::Alias:
      return "alias";
    case TCompletionKind::Variable:
      return "variable";
    case TCompletionKind::ScriptWord:
      return "word of this script";
  }
  return {};
}

std::vector<TCompletionWord> BuiltInCompletionWords(const HelpFile& help,
                                                    std::span<const std::string> keyWords,
                                                    std::span<const std::string> ircCommands) {
  std::vector<TCompletionWord> words;
  for (const HelpTopic& topic : help.Topics()) {
    for (const std::string& word : topic.Words) {
      const std::optional<std::string> bytes = Utf8ToAnsi(word);
      if (!bytes || !IsTypableWord<false>(*bytes)) continue;
      if (SigilOf(*bytes) == '\0' && !ShowsAsCommand(topic, word)) continue;
      words.push_back({*bytes, KindOfShape(*bytes), topic.Title});
    }
  }
  for (const std::span<const std::string> list : {keyWords, ircCommands}) {
    for (const std::string& word : list) {
      if (!IsTypableWord<false>(word)) continue;
      const std::optional<std::size_t> topic = help.FindTopic(AnsiToUtf8(word));
      words.push_back(
          {word, KindOfShape(word), topic ? help.Topics()[*topic].Title : std::string()});
    }
  }
  return words;
}

TTypedWord TypedWordAt(std::string_view line, std::size_t caret, TTextEncoding encoding) {
  if (caret > line.size()) return {caret, {}};
  std::size_t start = caret;
  for (std::size_t before = 0; start > 0; start = before) {
    before = WordCharBefore(line, start, encoding);
    if (before == start) break;
  }
  if (start > 0 && IsSigil(line[start - 1]) &&
      (start == 1 || WordCharBefore(line, start - 1, encoding) == start - 1))
    --start;
  return {start, line.substr(start, caret - start)};
}

TCompletionList::TCompletionList(const TCompletionSources& sources, std::string_view typed)
    : FSigil(SigilOf(typed)) {
  // Room for every word at once: growing by copies cost more than the rest of the opening.
  std::size_t expected = sources.BuiltIn.size() + sources.ScriptLines.size();
  if (sources.Index != nullptr) {
    for (const TIndexedScript& script : sources.Index->Scripts())
      expected += script.Aliases.size() + script.Variables.size() + script.LocalVariables.size();
  }
  FCandidates.reserve(expected);
  FFoldedStems.reserve(expected);
  // Sources in the order of precedence: a word offered twice keeps the first kind and title.
  for (const TCompletionWord& word : sources.BuiltIn)
    Offer(InForm(FSigil, word.Word, word.Kind), word.Kind, word.Title);
  if (sources.Index != nullptr) {
    const auto ownFile = [&sources](const TIndexedScript& script) {
      return sources.EditedScript == nullptr ||
             script.Script.ScriptFile == sources.EditedScript->ScriptFile;
    };
    for (const TIndexedScript& script : sources.Index->Scripts()) {
      for (const TAliasDefinition& alias : script.Aliases) {
        if (!alias.Local || ownFile(script))
          Offer(InForm(FSigil, alias.Name, TCompletionKind::Alias), TCompletionKind::Alias);
      }
    }
    if (FSigil == '%') {
      for (std::string& variable : sources.Index->VariableNames())
        Offer(std::move(variable), TCompletionKind::Variable);
      for (const TIndexedScript& script : sources.Index->Scripts()) {
        if (!ownFile(script)) continue;
        for (const std::string& variable : script.LocalVariables)
          Offer(variable, TCompletionKind::Variable);
      }
    }
  }
  const auto offerScriptWord = [this](std::string_view word) {
    Offer(std::string(word), TCompletionKind::ScriptWord);
  };
  if (sources.ScriptEncoding == TTextEncoding::Utf8) {
    ForEachScriptWord<true>(sources, FSigil, offerScriptWord);
  } else {
    ForEachScriptWord<false>(sources, FSigil, offerScriptWord);
  }

  // Alphabetical by stem, each stem once (the first offered), for the binary search in Filter.
  FOrder.resize(FCandidates.size());
  std::iota(FOrder.begin(), FOrder.end(), 0u);
  std::sort(FOrder.begin(), FOrder.end(), [this](std::uint32_t a, std::uint32_t b) {
    if (const int byStem = FFoldedStems[a].compare(FFoldedStems[b]); byStem != 0) return byStem < 0;
    return a < b;
  });
  FOrder.erase(std::unique(FOrder.begin(), FOrder.end(),
                           [this](std::uint32_t a, std::uint32_t b) {
                             return FFoldedStems[a] == FFoldedStems[b];
                           }),
               FOrder.end());
  Filter(typed);
}

void TCompletionList::Offer(std::string word, TCompletionKind kind, std::string_view title) {
  if (word.empty()) return;
  FFoldedStems.push_back(AnsiLowerCased(StemOf(word)));
  FCandidates.push_back({std::move(word), kind, std::string(title)});
}

bool TCompletionList::Filter(std::string_view typed) {
  FMatches.clear();
  if (SigilOf(typed) != FSigil) return false;
  const std::string stem = AnsiLowerCased(StemOf(typed));
  const auto first = std::lower_bound(FOrder.begin(), FOrder.end(), stem,
                                      [this](std::uint32_t index, const std::string& wanted) {
                                        return FFoldedStems[index] < wanted;
                                      });
  auto last = first;
  while (last != FOrder.end() && FFoldedStems[*last].starts_with(stem))
    ++last;
  const auto add = [this](auto from, auto to, std::string_view part) {
    for (auto it = from; it != to; ++it) {
      if (part.empty() || FFoldedStems[*it].find(part) != std::string::npos)
        FMatches.push_back(*it);
    }
  };
  add(first, last, {});
  add(FOrder.begin(), first, stem);
  add(last, FOrder.end(), stem);
  return true;
}

std::vector<std::string> HelpFileWords(const std::string& helpFile) {
  const std::optional<std::string> bytes = ReadWholeFile(helpFile);
  std::vector<std::string> words;
  for (TCompletionWord& word : BuiltInCompletionWords(HelpFile::Parse(bytes.value_or("")), {}, {}))
    words.push_back(std::move(word.Word));
  return words;
}

}  // namespace zolt
