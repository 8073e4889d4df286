#include <gtest/gtest.h>

#include "platform/AnsiCodec.h"
#include "platform/TextCodec.h"

namespace zolt {
namespace {

TEST(TextCodec, Utf8TextRoundTripsCharacterByCharacter) {
  const std::string bytes = "\xC2\xA9 caf\xC3\xA9 \xD0\xB6 \xE2\x94\x80 \xF0\x9F\x98\x80";
  const QString text = DecodeText(bytes, TTextEncoding::Utf8);
  EXPECT_EQ(text,
            QStringLiteral("\u00A9 caf\u00E9 \u0436 \u2500 ") + QChar(0xD83D) + QChar(0xDE00));
  EXPECT_EQ(EncodeText(text, TTextEncoding::Utf8), bytes);
}

TEST(TextCodec, AStrayByteInUtf8ShowsAsItsWindows1252Character) {
  EXPECT_EQ(DecodeText("a\xE9z\x80", TTextEncoding::Utf8), QStringLiteral("a\u00E9z\u20AC"));
}

TEST(TextCodec, AnsiIsTheWindows1252Codec) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte)
    all += static_cast<char>(byte);
  EXPECT_EQ(DecodeText(all, TTextEncoding::Ansi), AnsiToUnicode(all));
  EXPECT_EQ(EncodeText(AnsiToUnicode(all), TTextEncoding::Ansi), all);
}

TEST(TextCodec, RefusesWhatTheEncodingCannotHoldAndNamesWhere) {
  qsizetype bad = -1;
  EXPECT_EQ(EncodeText(QStringLiteral("ok \u0436"), TTextEncoding::Ansi, &bad), std::nullopt);
  EXPECT_EQ(bad, 3);
  EXPECT_EQ(EncodeText(QStringLiteral("ok \u0436"), TTextEncoding::Utf8), "ok \xD0\xB6");
  const QString loneSurrogate = QStringLiteral("ab") + QChar(0xD800);
  EXPECT_EQ(EncodeText(loneSurrogate, TTextEncoding::Utf8, &bad), std::nullopt);
  EXPECT_EQ(bad, 2);
}

}  // namespace
}  // namespace zolt
