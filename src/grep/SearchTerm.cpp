/*
 * Compiles a search term once per encoding it needs, an ANSI form and a UTF-8 form, each holding
 * its pattern, its required literal and whether it is only that literal. TTermForms fills both
 * forms and records in FChoice how a script chooses between them.
 */
#include "SearchTerm.h"

#include <utility>

#include "platform/TextEncoding.h"

namespace zolt {
namespace {

TTermForm FormOf(std::string compiled, TTextEncoding matchAs, TCaseMode caseMode) {
  std::string literal = RequiredLiteral(compiled, matchAs);
  // The same test TScriptScanner's constructor makes on its own compiled term.
  const bool onlyLiterals = !literal.empty() && literal.size() * 2 == compiled.size();
  return {TPattern(std::move(compiled), matchAs),
          TLiteralFinder(std::move(literal), caseMode == TCaseMode::IgnoreCase), onlyLiterals};
}

}  // namespace

// A term of ASCII only is never characters, so it compiles once whichever factory made it.
TSearchTerm::TSearchTerm(std::string text, bool characters)
    : FText(std::move(text)), FCharacters(characters && !IsAscii(FText)) {}

TSearchTerm TSearchTerm::Bytes(std::string bytes) {
  return TSearchTerm(std::move(bytes), false);
}

TSearchTerm TSearchTerm::Characters(std::string utf8) {
  return TSearchTerm(std::move(utf8), true);
}

TSearchTerm TSearchTerm::FromArgument(std::string bytes) {
  const bool characters = IsValidUtf8(bytes);
  return TSearchTerm(std::move(bytes), characters);
}

// FUtf8 starts as a copy of FAnsi. Only the branches below replace it, in whole or in part.
TTermForms::TTermForms(const TSearchTerm& term, TCaseMode caseMode)
    : FStartPosition(caseMode == TCaseMode::IgnoreCase ? -1 : 1),
      FAnsi(FormOf(term.IsCharacters()
                       ? CompileCharacterPattern(term.Text(), TTextEncoding::Ansi, caseMode)
                       : CompilePattern(term.Text()),
                   TTextEncoding::Ansi, caseMode)),
      FUtf8(FAnsi) {
  if (term.IsCharacters()) {
    FChoice = TFormChoice::PerFile;
    FUtf8 = FormOf(CompileCharacterPattern(term.Text(), TTextEncoding::Utf8, caseMode),
                   TTextEncoding::Utf8, caseMode);
  } else if (IsAscii(term.Text()) && MatchesCharacterWidths(FAnsi.Pattern.Compiled())) {
    // Bytes above ASCII in a term of bytes stay bytes in every script.
    FChoice = TFormChoice::PerLine;
    // Only the pattern is re-read as UTF-8; the literal finder and OnlyLiterals stay those copied
    // from the ANSI form.
    FUtf8.Pattern = TPattern(FAnsi.Pattern.Compiled(), TTextEncoding::Utf8);
  } else {
    FChoice = TFormChoice::None;
  }
}

}  // namespace zolt
