// Any line through the token scanner, with and without preprocessor detection. Byte 0 says
// whether the word lists come from the input (then the bytes up to the first LF are words
// separated by blanks, alternately reserved words and IRC commands) or are the main window's;
// the rest is the line. The tokens must follow one another without a gap, each taking at
// least one character, up to the line's end (its first NUL), where skLineEnd stands and stays,
// and no construct may stay open after the line.
#include <algorithm>
#include <string>

#include "FuzzHarness.h"
#include "highlighter/SynIrc.h"

namespace zolt::fuzz {
namespace {

constexpr unsigned kWordsFromInput = 0x01;

// Takes the words off the front of the input and returns the rest.
std::string_view ApplyWordsFromInput(std::string_view input, TSynIrc& syn) {
  const std::size_t lineFeed = input.find('\n');
  const std::string_view words = input.substr(0, lineFeed);
  syn.KeyWords().Clear();
  syn.IRCCommands().Clear();
  bool reserved = true;
  for (std::size_t start = 0; start <= words.size();) {
    const std::size_t end = std::min(words.find(' ', start), words.size());
    TSynWordList& list = reserved ? syn.KeyWords() : syn.IRCCommands();
    list.Add(std::string(words.substr(start, end - start)));
    reserved = !reserved;
    start = end + 1;
  }
  return lineFeed == std::string_view::npos ? std::string_view() : input.substr(lineFeed + 1);
}

void CheckTokens(TSynIrc& syn, std::string_view line) {
  const std::size_t end = std::min(line.find('\0'), line.size());
  syn.ClearRange();
  syn.BeginLine(line, 0);
  std::size_t covered = 0;
  while (!syn.AtLineEnd()) {
    const int kind = syn.TokenKind();
    Check(!TokenKindName(kind).empty(), "a token has a kind");
    Check(static_cast<std::size_t>(syn.TokenStart()) == covered, "tokens leave no gap");
    const std::string_view text = syn.TokenText();
    Check(!text.empty(), "a token takes at least one character");
    Check(covered + text.size() <= end && text == line.substr(covered, text.size()),
          "a token's text is the line's characters it covers");
    Check(syn.TokenAttribute() == syn.AttributeOfKind(kind), "a token paints with its kind");
    covered += text.size();
    syn.NextToken();
  }
  Check(covered == end && static_cast<std::size_t>(syn.TokenStart()) == end &&
            syn.TokenText().empty(),
        "skLineEnd stands, empty, at the line's end");
  syn.NextToken();
  Check(syn.AtLineEnd() && static_cast<std::size_t>(syn.TokenStart()) == end,
        "the line's end stays the line's end");
  Check(syn.CurrentRange() == TSynIrc::kRangeNothingOpen, "nothing stays open after a line");
}

}  // namespace

void FuzzScanner(std::string_view bytes) {
  if (bytes.empty()) return;
  TSynIrc syn;
  ApplyMainWindowSettings(syn);
  const auto flags = static_cast<unsigned char>(bytes[0]);
  std::string_view line = bytes.substr(1);
  if (flags & kWordsFromInput) line = ApplyWordsFromInput(line, syn);
  for (const bool detect : {false, true}) {
    syn.SetDetectPreprocessor(detect);
    CheckTokens(syn, line);
  }
}

}  // namespace zolt::fuzz
