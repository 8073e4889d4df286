// The open document's text under the client's edits, its bytes in Windows-1252 or UTF-8, the
// UTF-16 units of script bytes, and the file URIs that name documents.
#include <gtest/gtest.h>

#include "app/cli/lsp/LspDocument.h"
#include "app/cli/lsp/LspUri.h"

namespace zolt::lsp {
namespace {

struct TChangeCase {
  const char* name;
  std::string text;
  TRange range;
  std::string inserted;
  std::string expected;
};

// Lines end at CR LF, CR or LF; characters count UTF-16 units; a position past a line's end is
// its end, one past the last line the text's end.
TEST(LspDocument, IncrementalChangesLandWhereTheClientMeansThem) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units, four bytes
  const std::vector<TChangeCase> cases = {
      {"an insertion on the second of CR LF lines",
       "ab\r\ncd\r\n",
       {{1, 1}, {1, 1}},
       "X",
       "ab\r\ncXd\r\n"},
      {"after a lone CR", "ab\rcd", {{1, 0}, {1, 1}}, "", "ab\rd"},
      {"a range over a line end joins the lines", "ab\ncd", {{0, 1}, {1, 1}}, "", "ad"},
      {"columns after a character of two units",
       "x" + emoji + "yz",
       {{0, 3}, {0, 4}},
       "Y",
       "x" + emoji + "Yz"},
      {"columns after a Windows-1252 letter in UTF-8",
       "caf\xC3\xA9!",
       {{0, 4}, {0, 5}},
       "?",
       "caf\xC3\xA9?"},
      {"a character past the line's end", "ab\ncd", {{0, 9}, {0, 9}}, "X", "abX\ncd"},
      {"a line past the last", "ab", {{5, 0}, {7, 3}}, "\ncd", "ab\ncd"},
      {"a range given backwards", "abcd", {{0, 3}, {0, 1}}, "-", "a-d"},
      {"the whole text replaced", "ab\ncd", {{0, 0}, {1, 2}}, "new", "new"},
  };
  for (const TChangeCase& c : cases) {
    TLspDocument document("file:///x.mrc", c.text, 1);
    document.Change(c.range, c.inserted, 2);
    EXPECT_EQ(document.Text(), c.expected) << c.name;
    EXPECT_EQ(document.Version(), 2) << c.name;
  }
}

TEST(LspDocument, Windows1252BytesKeepLinesAndColumns) {
  TLspDocument document("file:///x.mrc", "caf\xC3\xA9 \xE2\x82\xAC\r\n\xE2\x98\x85x", 1);
  // é and € have their bytes; the star, which has none, stands as a SUB byte.
  EXPECT_EQ(document.Bytes(), "caf\xE9 \x80\r\n\x1Ax");
  ASSERT_EQ(document.Unencodable().size(), 1u);
  EXPECT_EQ(document.Unencodable()[0].Range, (TRange{{1, 0}, {1, 1}}));
  document.Change({{1, 0}, {1, 1}}, "*", 2);
  EXPECT_EQ(document.Bytes(), "caf\xE9 \x80\r\n*x");
  EXPECT_TRUE(document.Unencodable().empty());
}

// A UTF-8 document's bytes are the client's text, which UTF-8 holds whole.
TEST(LspDocument, Utf8BytesAreTheClientsText) {
  const std::string text = "\xE2\x98\x85 caf\xC3\xA9";
  TLspDocument document("file:///x.mrc", text, 1, TTextEncoding::Utf8);
  EXPECT_EQ(document.Bytes(), text);
  EXPECT_TRUE(document.Unencodable().empty());
  document.SetEncoding(TTextEncoding::Ansi);
  EXPECT_EQ(document.Bytes(), "\x1A caf\xE9");
  EXPECT_EQ(document.Unencodable().size(), 1u);
}

struct TUnitsCase {
  const char* name;
  std::string bytes;
  TTextEncoding encoding;
  int units;
};

// é and ж are two bytes and one unit in UTF-8, ═ three bytes and one unit, 😀 four bytes and
// two units; a stray byte is one; in Windows-1252 every byte is one.
TEST(LspPositions, Utf16UnitsOfScriptBytesAndBack) {
  const std::vector<TUnitsCase> cases = {
      {"two-byte letters", "caf\xC3\xA9 \xD0\xB6", TTextEncoding::Utf8, 6},
      {"three bytes", "\xE2\x95\x90x", TTextEncoding::Utf8, 2},
      {"beyond U+FFFF", "\xF0\x9F\x98\x80x", TTextEncoding::Utf8, 3},
      {"a stray byte",
       "a\xE9"
       "b",
       TTextEncoding::Utf8, 3},
      {"Windows-1252", "caf\xC3\xA9 \xE9", TTextEncoding::Ansi, 7},
  };
  for (const TUnitsCase& c : cases) {
    EXPECT_EQ(Utf16Units(c.bytes, c.encoding), c.units) << c.name;
    EXPECT_EQ(OffsetOfUtf16Units(c.bytes, c.units, c.encoding), c.bytes.size()) << c.name;
    EXPECT_EQ(OffsetOfUtf16Units(c.bytes, c.units + 5, c.encoding), c.bytes.size()) << c.name;
    EXPECT_EQ(OffsetOfUtf16Units(c.bytes, -1, c.encoding), 0u) << c.name;
  }
  // Half of a surrogate pair takes the whole character.
  EXPECT_EQ(OffsetOfUtf16Units("\xF0\x9F\x98\x80x", 1, TTextEncoding::Utf8), 4u);
}

TEST(LspPositions, ScriptBytesAsTheClientsText) {
  EXPECT_EQ(ClientText("caf\xE9", TTextEncoding::Ansi), "caf\xC3\xA9");
  EXPECT_EQ(ClientText("caf\xC3\xA9", TTextEncoding::Utf8), "caf\xC3\xA9");
  // A byte that starts no sequence is its Windows-1252 character, as the editor shows it.
  EXPECT_EQ(ClientText("\xC3\xA9 \x80", TTextEncoding::Utf8), "\xC3\xA9 \xE2\x82\xAC");
}

TEST(LspUri, FilePathsAndBackWithEscapes) {
  EXPECT_EQ(UriOfPath("/home/me/my scripts/caf\xE9#1.ini"),
            "file:///home/me/my%20scripts/caf%E9%231.ini");
  EXPECT_EQ(PathOfUri("file:///home/me/my%20scripts/caf%E9%231.ini"),
            "/home/me/my scripts/caf\xE9#1.ini");
  EXPECT_EQ(PathOfUri("FILE://localhost/a/b%2x"), "/a/b%2x");
  EXPECT_EQ(PathOfUri("file:///a.ini?x=1#top"), "/a.ini");
  for (const char* refused : {"untitled:Untitled-1", "file://server/share/a.ini", "file:", "",
                              "file:///a%00b", "https://example.org/a.ini"})
    EXPECT_EQ(PathOfUri(refused), std::nullopt) << refused;
}

}  // namespace
}  // namespace zolt::lsp
