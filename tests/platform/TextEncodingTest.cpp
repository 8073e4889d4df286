#include <gtest/gtest.h>

#include <string>

#include "platform/TextEncoding.h"

namespace zolt {
namespace {

struct EncodingCase {
  const char* name;
  std::string bytes;
  TFileEncoding expected;
};

constexpr TFileEncoding kAnsi{};
constexpr TFileEncoding kUtf8{TTextEncoding::Utf8, false};
constexpr TFileEncoding kUtf8WithMark{TTextEncoding::Utf8, true};

class FileEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(FileEncoding, IsDecidedByTheWholeFile) {
  EXPECT_EQ(DetectEncoding(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileEncoding,
    testing::Values(
        EncodingCase{"Empty", "", kAnsi},
        EncodingCase{"AsciiOnly", "alias x { echo hi }\r\n", kAnsi},
        EncodingCase{"AnsiAccents", "echo caf\xE9 \xA9 2024\r\n", kAnsi},
        EncodingCase{"Utf8Accents", "echo caf\xC3\xA9 \xC2\xA9 2024\r\n", kUtf8},
        EncodingCase{"Utf8Emoji", "echo \xF0\x9F\x98\x80\n", kUtf8},
        EncodingCase{"Utf8BoxDrawing", "; \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n", kUtf8},
        EncodingCase{"MarkOnly", "\xEF\xBB\xBF", kUtf8WithMark},
        EncodingCase{"MarkBeforeAscii", "\xEF\xBB\xBF[script]\r\nn0=hi\r\n", kUtf8WithMark},
        EncodingCase{"UnicodeCharactersAndOneStrayByte", "caf\xC3\xA9 caf\xE9", kAnsi},
        EncodingCase{"LoneContinuationByte", "a\x80z", kAnsi},
        EncodingCase{"OverlongSlash", "a\xC0\xAFz", kAnsi},
        EncodingCase{"OverlongThreeBytes", "\xE0\x80\xAF", kAnsi},
        EncodingCase{"Surrogate", "\xED\xA0\x80", kAnsi},
        EncodingCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", kAnsi},
        EncodingCase{"CutAtTheEnd", "caf\xC3", kAnsi},
        EncodingCase{"CutFourBytes", "x\xF0\x9F\x98", kAnsi}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(Utf8Text, CountsAndFindsCharacters) {
  const std::string text = "a\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80z";  // a é ─ 😀 z
  EXPECT_EQ(Utf8CharCount(text), 5u);
  EXPECT_EQ(Utf8OffsetOfChar(text, 0), 0u);
  EXPECT_EQ(Utf8OffsetOfChar(text, 2), 3u);
  EXPECT_EQ(Utf8OffsetOfChar(text, 4), 10u);
  EXPECT_EQ(Utf8OffsetOfChar(text, 5), text.size());
  EXPECT_EQ(Utf8OffsetOfChar(text, 9), text.size());
  EXPECT_EQ(Utf8SequenceLength(text, 6), 4u);
  // A stray byte stands for itself.
  EXPECT_EQ(Utf8CharCount("\x80\xC3"), 2u);
  EXPECT_EQ(Utf8SequenceLength("\xC3(", 0), 1u);
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_FALSE(IsValidUtf8("\xC3("));
  EXPECT_EQ(EncodingName(TTextEncoding::Utf8), "UTF-8");
  EXPECT_EQ(EncodingName(TTextEncoding::Ansi), "ANSI");
}

TEST(Utf8Text, FindsTheStartOfTheCharacterThatHoldsAByte) {
  const std::string text = "a\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80z";  // a é ─ 😀 z
  struct Case {
    std::size_t offset;
    std::size_t start;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{5, 3}, Case{6, 6}, Case{7, 6},
                       Case{9, 6}, Case{10, 10}, Case{11, 11}})
    EXPECT_EQ(Utf8CharStart(text, c.offset), c.start) << c.offset;
  // Continuation bytes that no lead byte reaches stand for themselves.
  EXPECT_EQ(Utf8CharStart("\xC3\xA9\xA9", 2), 2u);
  EXPECT_EQ(Utf8CharStart("a\x80\x80", 2), 2u);
  EXPECT_EQ(Utf8CharStart("\xF0\x9F\x98(", 2), 2u);
}

TEST(Utf8Text, EncodesEveryLengthOfSequence) {
  std::string text;
  for (const char32_t codePoint : {U'a', U'\u00E9', U'\u2500', U'\U0001F600', U'\U0010FFFF'})
    AppendUtf8(text, codePoint);
  EXPECT_EQ(text, "a\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
}

TEST(EncodedText, AnsiCountsBytesAndUtf8Characters) {
  const std::string text = "\xC3\xA9t\xE9";  // é t, then a stray byte
  EXPECT_EQ(CharCount(text, TTextEncoding::Ansi), 4u);
  EXPECT_EQ(CharCount(text, TTextEncoding::Utf8), 3u);
  EXPECT_EQ(CharLength(text, 0, TTextEncoding::Ansi), 1u);
  EXPECT_EQ(CharLength(text, 0, TTextEncoding::Utf8), 2u);
  EXPECT_EQ(CharLength(text, 4, TTextEncoding::Utf8), 0u);
  EXPECT_EQ(CharStart(text, 1, TTextEncoding::Ansi), 1u);
  EXPECT_EQ(CharStart(text, 1, TTextEncoding::Utf8), 0u);
}

// Runs of ASCII are skipped a word at a time: a byte above ASCII is seen wherever it stands.
TEST(FileEncoding, SeesAByteAboveAsciiAtEveryOffset) {
  for (std::size_t before = 0; before < 20; ++before) {
    const std::string ascii(before, 'a');
    EXPECT_TRUE(IsAscii(ascii));
    EXPECT_EQ(DetectEncoding(ascii), kAnsi);
    for (const std::size_t after : {0u, 3u, 11u}) {
      const std::string tail(after, 'z');
      EXPECT_FALSE(IsAscii(ascii + "\xE9" + tail));
      EXPECT_EQ(DetectEncoding(ascii + "\xE9" + tail), kAnsi) << before << " " << after;
      EXPECT_EQ(DetectEncoding(ascii + "\xC3\xA9" + tail), kUtf8) << before << " " << after;
      EXPECT_EQ(DetectEncoding(ascii + "\xC3\xA9" + tail + "\xC3"), kAnsi)
          << before << " " << after;
      EXPECT_FALSE(IsValidUtf8(ascii + "\x80" + tail));
    }
  }
}

}  // namespace
}  // namespace zolt
