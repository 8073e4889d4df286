/*
 * Checks CaseVariants, which gives every case form of one code point with that code point first.
 * Both sides are sorted before comparing, so only the first element's place is fixed. The cases
 * cover pairs split across blocks and sigma with its final form. Letters such as the dotted
 * capital I, the dotless i and the Kelvin sign get no partner here, as do a sign without case and
 * an emoji.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "grep/LetterCase.h"

namespace zolt {
namespace {

struct VariantsCase {
  const char* name;
  char32_t c;
  std::u32string variants;  // c first, the others in any order
};

class CaseVariantsOf : public testing::TestWithParam<VariantsCase> {};

TEST_P(CaseVariantsOf, AreTheSameLetterInEveryCase) {
  const VariantsCase& c = GetParam();
  std::u32string variants = CaseVariants(c.c);
  std::u32string expected = c.variants;
  // The list holds c itself, so it is never empty.
  ASSERT_FALSE(variants.empty());
  EXPECT_EQ(variants.front(), c.c);
  std::sort(variants.begin(), variants.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(variants, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, CaseVariantsOf,
    testing::Values(VariantsCase{"Ascii", U'k', U"kK"},
                    VariantsCase{"Latin1", U'\u00c9', U"\u00c9\u00e9"},
                    VariantsCase{"NoCaseSign", U'\u00d7', U"\u00d7"},
                    VariantsCase{"YDiaeresisAcrossBlocks", U'\u00ff', U"\u00ff\u0178"},
                    VariantsCase{"OddCapitalRun", U'\u0142', U"\u0142\u0141"},
                    VariantsCase{"EvenCapitalRun", U'\u0160', U"\u0160\u0161"},
                    VariantsCase{"SigmaWithItsFinalForm", U'\u03a3', U"\u03a3\u03c3\u03c2"},
                    VariantsCase{"FinalSigma", U'\u03c2', U"\u03c2\u03c3\u03a3"},
                    VariantsCase{"SharpS", U'\u00df', U"\u00df\u1e9e"},
                    VariantsCase{"CyrillicIo", U'\u0401', U"\u0401\u0451"},
                    VariantsCase{"CyrillicZhe", U'\u0436', U"\u0436\u0416"},
                    VariantsCase{"Armenian", U'\u0561', U"\u0561\u0531"},
                    VariantsCase{"VietnameseDot", U'\u1ea1', U"\u1ea1\u1ea0"},
                    VariantsCase{"DottedCapitalIAlone", U'\u0130', U"\u0130"},
                    VariantsCase{"DotlessIAlone", U'\u0131', U"\u0131"},
                    VariantsCase{"KelvinAlone", U'\u212a', U"\u212a"},
                    VariantsCase{"Emoji", U'\U0001F600', U"\U0001F600"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolt
