#include "LineTokens.h"

#include "SynIrc.h"

namespace zolt {
namespace {

// Joins each token that ends inside a character with those after it, up to the character's end.
std::vector<TLineToken> WholeCharacters(const std::vector<TLineToken>& tokens,
                                        std::string_view line) {
  std::vector<TLineToken> whole;
  whole.reserve(tokens.size());
  std::size_t boundary = 0;  // the first character boundary at or after the last token's end
  for (const TLineToken& token : tokens) {
    if (!whole.empty() && token.Start < boundary) {
      whole.back().Length = token.Start + token.Length - whole.back().Start;
    } else {
      whole.push_back(token);
    }
    while (boundary < whole.back().Start + whole.back().Length)
      boundary += Utf8SequenceLength(line, boundary);
  }
  return whole;
}

}  // namespace

std::vector<TLineToken> ScanLineTokens(TSynIrc& syn, std::string_view line, int lineIndex,
                                       TTextEncoding encoding) {
  std::vector<TLineToken> tokens;
  for (syn.BeginLine(line, lineIndex);; syn.NextToken()) {
    tokens.push_back(
        {syn.TokenKind(), static_cast<std::size_t>(syn.TokenStart()), syn.TokenText().size()});
    if (syn.AtLineEnd()) break;
  }
  return encoding == TTextEncoding::Utf8 ? WholeCharacters(tokens, line) : tokens;
}

std::vector<TLineToken> InCharacters(std::vector<TLineToken> tokens, std::string_view line) {
  std::size_t bytesBefore = 0;
  std::size_t charactersBefore = 0;
  for (TLineToken& token : tokens) {
    charactersBefore += Utf8CharCount(line.substr(bytesBefore, token.Start - bytesBefore));
    const std::size_t characters = Utf8CharCount(line.substr(token.Start, token.Length));
    bytesBefore = token.Start + token.Length;
    token.Start = charactersBefore;
    token.Length = characters;
    charactersBefore += characters;
  }
  return tokens;
}

}  // namespace zolt
