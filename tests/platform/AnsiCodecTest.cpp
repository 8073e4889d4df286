#include <gtest/gtest.h>

#include "platform/AnsiCodec.h"

namespace zolt {
namespace {

TEST(AnsiCodec, EveryByteRoundTrips) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte)
    all += static_cast<char>(byte);
  const QString text = AnsiToUnicode(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text[0x80], QChar(0x20AC));  // euro sign
  EXPECT_EQ(text[0x81], QChar(0x0081));  // undefined in Windows-1252, kept as its C1 control
  EXPECT_EQ(text[0xE9], QChar(0x00E9));
  EXPECT_EQ(UnicodeToAnsi(text), all);
}

TEST(AnsiBytes, Utf8ConversionAgreesWithTheCodecAndRefusesWhatItCannotHold) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte)
    all += static_cast<char>(byte);
  const std::string utf8 = AnsiToUtf8(all);
  EXPECT_EQ(utf8, AnsiToUnicode(all).toStdString());
  EXPECT_EQ(Utf8ToAnsi(utf8), all);
  for (const char* refused : {"\xE2\x98\x85",       // a star: no Windows-1252 byte
                              "a\xFF",              // no UTF-8
                              "\xC3",               // cut short
                              "\xC0\xAF",           // overlong "/"
                              "\xED\xA0\x80",       // a surrogate
                              "\xF0\x9F\x98\x80"})  // beyond the BMP
    EXPECT_EQ(Utf8ToAnsi(refused), std::nullopt) << refused;
}

TEST(AnsiCodec, TextOutsideWindows1252IsRefusedWithTheCharacterNamed) {
  qsizetype bad = -1;
  const QString text = QStringLiteral("ok \u2605 star");
  EXPECT_EQ(UnicodeToAnsi(text, &bad), std::nullopt);
  EXPECT_EQ(bad, 3);
  EXPECT_EQ(DescribeCharacter(text, bad), QStringLiteral("\u201C\u2605\u201D (U+2605)"));

  const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80");
  EXPECT_EQ(UnicodeToAnsi(emoji, &bad), std::nullopt);
  EXPECT_EQ(DescribeCharacter(emoji, bad),
            QString::fromUtf8("\u201C\xF0\x9F\x98\x80\u201D (U+1F600)"));
}

TEST(AnsiCodec, DisplayTextPrefersUtf8) {
  EXPECT_EQ(DisplayText("/home/\xC3\xA9t\xC3\xA9/a.ini"),
            QString::fromUtf8("/home/\xC3\xA9t\xC3\xA9/a.ini"));
  EXPECT_EQ(DisplayText("caf\xE9.ini"), QString::fromUtf8("caf\xC3\xA9.ini"));
}

}  // namespace
}  // namespace zolt
