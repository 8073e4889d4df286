// The language server at the protocol's level, over a small catalogue of both layouts: what it
// publishes and answers, where its positions point in the files, and how it meets messages it
// cannot use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LspTestClient.h"
#include "app/cli/lsp/LspUri.h"
#include "app/cli/lsp/LspWorkspace.h"
#include "platform/AnsiBytes.h"
#include "platform/TextEncoding.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using nlohmann::json;
using testing::ElementsAre;

json Range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
}

class LspServerFixture : public testing::Test {
 protected:
  LspServerFixture() {
    FDir.Write("zolt.ini",
               "[afiles]\r\nn0=aliases.ini\r\nn1=more.txt\r\n"
               "[pfiles]\r\nn0=popups.ini\r\nn1=popups.ini\r\n"
               "[rfiles]\r\nn0=users.ini\r\nn1=vars.ini\r\nn2=greet.ini\r\n");
    FDir.Write("aliases.ini",
               "[aliases]\r\n"
               "n0=; greet says hello\r\n"
               "n1=/greet /msg $chan Hello $1\r\n"
               "n2=/twice { greet $1 | greet $2 }\r\n");
    FDir.Write("more.txt",
               "/welcome {\r\n"
               "  greet $nick\r\n"
               "  echo -a $greet($nick) %greet $greetx\r\n"
               "}\r\n");
    FDir.Write("greet.ini",
               "[script]\r\n"
               "n0=on 1:JOIN:#lounge:{\r\n"
               "n1=  /greet $nick\r\n"
               "n2=  echo -a joined\r\n"
               "n3=}\r\n"
               "n4=alias sum return $calc($1 + $2)\r\n");
    FDir.Write("popups.ini",
               "[mpopup]\r\n"
               "n0=Hello:/greet $1\r\n"
               "n1=greet:/echo -a greet\r\n"
               "\r\n"
               "[cpopup]\r\n"
               "n0=Op:/mode # +o $$1\r\n");
    FClient.Initialize(Folder());
  }

  std::string Folder() const { return ScriptDirOf(FDir.Path("zolt.ini")); }
  std::string Uri(std::string_view name) const { return lsp::UriOfPath(FDir.Path(name)); }
  // The file's text as a client holds it.
  std::string TextOf(std::string_view name) const {
    return AnsiToUtf8(test::ReadBytes(FDir.Path(name)));
  }
  // [uri, range] of each location.
  static std::vector<json> Places(const json& locations) {
    std::vector<json> places;
    for (const json& location : locations)
      places.push_back({location["uri"], location["range"]});
    return places;
  }

  test::ScratchDir FDir;
  test::TLspTestClient FClient;
};

TEST_F(LspServerFixture, InitializeOffersIncrementalSyncAndEveryFeature) {
  const json result = FClient.Run().ResponseTo(0)["result"];
  const json& capabilities = result["capabilities"];
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 2);
  EXPECT_EQ(capabilities["textDocumentSync"]["openClose"], true);
  for (const char* provider :
       {"documentSymbolProvider", "definitionProvider", "referencesProvider", "hoverProvider"})
    EXPECT_EQ(capabilities[provider], true) << provider;
  EXPECT_EQ(capabilities["completionProvider"]["triggerCharacters"], json({"/", "$", "%"}));
  EXPECT_EQ(result["serverInfo"]["name"], "zoltscript");
}

// The problems are those of the script's lines, at their places in the raw INI file: after
// each line's "nN=".
TEST_F(LspServerFixture, DiagnosticsOnOpenAndAfterEachIncrementalChange) {
  const std::string uri = Uri("greet.ini");
  std::string broken = TextOf("greet.ini");
  broken.replace(broken.find("n3=}"), 4, "n3=");
  FClient
      .Open(uri, broken)
      // Puts the "}" back on the emptied line: nothing is wrong any more.
      .Change(uri, 2, json::array({{{"range", Range(4, 3, 3)}, {"text", "}"}}}))
      // Two changes in one message, applied in turn: a line inserted, then a "}" at its end.
      .Change(uri, 3,
              json::array({{{"range", Range(6, 0, 0)}, {"text", "n5=echo -a x\r\n"}},
                           {{"range", Range(6, 12, 12)}, {"text", " }"}}}));
  const std::vector<json> published = FClient.Run().DiagnosticsOf(uri);
  ASSERT_EQ(published.size(), 3u);
  ASSERT_EQ(published[0]["diagnostics"].size(), 1u);
  const json& unclosed = published[0]["diagnostics"][0];
  EXPECT_EQ(unclosed["message"], "unclosed { (opened on line 1)");
  EXPECT_EQ(unclosed["severity"], 1);
  // The script's end: after "n4=alias sum return $calc($1 + $2)".
  EXPECT_EQ(unclosed["range"], Range(5, 34, 34));
  EXPECT_EQ(published[0]["version"], 1);

  EXPECT_EQ(published[1]["diagnostics"], json::array());
  EXPECT_EQ(published[1]["version"], 2);

  ASSERT_EQ(published[2]["diagnostics"].size(), 1u);
  EXPECT_EQ(published[2]["diagnostics"][0]["message"], "unmatched }");
  EXPECT_EQ(published[2]["diagnostics"][0]["range"], Range(6, 13, 14));
}

// Windows-1252 cannot hold every character a client may send: each one is reported, and the
// columns after it (one UTF-16 unit for a star, two for an emoji) stay where the client has
// them.
TEST_F(LspServerFixture, TextWindows1252CannotHoldIsReportedWithoutShiftingColumns) {
  const std::string uri = Uri("greet.ini");
  const std::string star = "\xE2\x98\x85";
  const std::string emoji = "\xF0\x9F\x98\x80";
  FClient.Open(uri, "[script]\r\nn0=echo " + star + emoji + " caf\xC3\xA9 }\r\n");
  const json diagnostics = FClient.Run().DiagnosticsOf(uri).at(0)["diagnostics"];
  std::vector<json> described;
  for (const json& diagnostic : diagnostics)
    described.push_back({diagnostic["message"], diagnostic["range"]});
  EXPECT_THAT(described,
              ElementsAre(json({"unmatched }", Range(1, 17, 18)}),
                          json({"The character \u201C\u2605\u201D (U+2605) cannot be stored in a "
                                "script (Windows-1252).",
                                Range(1, 8, 9)}),
                          json({"The character \u201C\U0001F600\u201D (U+1F600) cannot be stored "
                                "in a script (Windows-1252).",
                                Range(1, 9, 11)})));
}

TEST_F(LspServerFixture, DefinitionAcrossFilesAtTheNameInTheRawFile) {
  FClient.Open(Uri("greet.ini"), TextOf("greet.ini"))
      .At(1, "textDocument/definition", Uri("greet.ini"), 2, 8)
      .At(2, "textDocument/definition", Uri("greet.ini"), 3, 6);
  const test::TLspSession session = FClient.Run();
  EXPECT_THAT(Places(session.ResponseTo(1)["result"]),
              ElementsAre(json({Uri("aliases.ini"), Range(2, 4, 9)})));
  // "echo" names no alias.
  EXPECT_EQ(session.ResponseTo(2)["result"], json::array());
}

// An open document's unsaved text counts over its file: a definition moved there is found
// where the client has it.
TEST_F(LspServerFixture, DefinitionFollowsTheUnsavedTextOfAnOpenDocument) {
  std::string moved = TextOf("aliases.ini");
  moved.insert(moved.find("n1="), "n1=; moved down\r\n");
  moved.replace(moved.find("n1=/greet"), 3, "n2=");
  moved.replace(moved.find("n2=/twice"), 3, "n3=");
  FClient.Open(Uri("aliases.ini"), moved)
      .At(1, "textDocument/definition", Uri("more.txt"), 1, 3)
      .Notify("textDocument/didClose", {{"textDocument", {{"uri", Uri("aliases.ini")}}}})
      .At(2, "textDocument/definition", Uri("more.txt"), 1, 3);
  const test::TLspSession session = FClient.Run();
  EXPECT_THAT(Places(session.ResponseTo(1)["result"]),
              ElementsAre(json({Uri("aliases.ini"), Range(3, 4, 9)})));
  // Closed without saving: the file on disk counts again.
  EXPECT_THAT(Places(session.ResponseTo(2)["result"]),
              ElementsAre(json({Uri("aliases.ini"), Range(2, 4, 9)})));
}

// Calls are command words, "/name", "$name" and "$name(": not "%greet", not "$greetx", not the
// comment line, not a popup item's label, not a word after a command's options.
TEST_F(LspServerFixture, ReferencesInTreeOrderWithAndWithoutTheDeclaration) {
  FClient
      .At(1, "textDocument/references", Uri("greet.ini"), 2, 7,
          {{"context", {{"includeDeclaration", false}}}})
      .At(2, "textDocument/references", Uri("aliases.ini"), 2, 5,
          {{"context", {{"includeDeclaration", true}}}});
  const test::TLspSession session = FClient.Run();
  const std::vector<json> calls = {
      {Uri("greet.ini"), Range(2, 6, 11)},    {Uri("popups.ini"), Range(1, 10, 15)},
      {Uri("aliases.ini"), Range(3, 12, 17)}, {Uri("aliases.ini"), Range(3, 23, 28)},
      {Uri("more.txt"), Range(1, 2, 7)},      {Uri("more.txt"), Range(2, 11, 16)}};
  EXPECT_EQ(Places(session.ResponseTo(1)["result"]), calls);
  // Asked at the definition itself, which then counts too.
  std::vector<json> withDeclaration = calls;
  withDeclaration.insert(withDeclaration.begin() + 2, json({Uri("aliases.ini"), Range(2, 4, 9)}));
  EXPECT_EQ(Places(session.ResponseTo(2)["result"]), withDeclaration);
}

// A document outside the catalogue gets the catalogue's aliases, the help file's words, its own
// aliases, and the range of the word typed so far for the client to replace.
TEST_F(LspServerFixture, CompletionAfterATypedCommand) {
  const std::string uri = Uri("new.mrc");
  FClient.Open(uri, "on 1:TEXT:*:#:{\n  /gre\n  /ec\n  /mi\n}\nalias mine echo -a $mine\n")
      .At(1, "textDocument/completion", uri, 1, 6)
      .At(2, "textDocument/completion", uri, 2, 5)
      .At(3, "textDocument/completion", uri, 3, 5)
      .At(4, "textDocument/definition", uri, 5, 21);
  const test::TLspSession session = FClient.Run();
  const json greet = session.ResponseTo(1)["result"]["items"];
  ASSERT_FALSE(greet.empty());
  EXPECT_EQ(greet[0]["label"], "/greet");
  EXPECT_EQ(greet[0]["detail"], "alias");
  EXPECT_EQ(greet[0]["textEdit"], json({{"range", Range(1, 2, 6)}, {"newText", "/greet"}}));
  const json echo = session.ResponseTo(2)["result"]["items"];
  ASSERT_FALSE(echo.empty());
  EXPECT_EQ(echo[0]["label"], "/echo");
  EXPECT_EQ(echo[0]["detail"], "/echo \u2013 print text for yourself");
  // Its own aliases too, as a remote script (its lines say so) defines them.
  EXPECT_EQ(session.ResponseTo(3)["result"]["items"][0]["label"], "/mine");
  EXPECT_THAT(Places(session.ResponseTo(4)["result"]), ElementsAre(json({uri, Range(5, 6, 10)})));
}

TEST_F(LspServerFixture, HoverShowsTheHelpTopicAsMarkdown) {
  FClient.At(1, "textDocument/hover", Uri("greet.ini"), 3, 7)
      .At(2, "textDocument/hover", Uri("greet.ini"), 3, 12)
      .At(3, "textDocument/hover", Uri("greet.ini"), 0, 2);
  const test::TLspSession session = FClient.Run();
  const json hover = session.ResponseTo(1)["result"];
  EXPECT_EQ(hover["contents"]["kind"], "markdown");
  EXPECT_EQ(hover["contents"]["value"],
            "**/echo \u2013 print text for yourself**\n\n"
            "```\n  /echo [-switches] text\n```\n\n"
            "Shows text in a \\*window\\*.\n\n"
            "See also: /msg\n");
  EXPECT_EQ(hover["range"], Range(3, 5, 9));
  // A word without a topic, and the section's header, which is no script line.
  EXPECT_EQ(session.ResponseTo(2)["result"], nullptr);
  EXPECT_EQ(session.ResponseTo(3)["result"], nullptr);
}

TEST_F(LspServerFixture, SymbolsFromTheOutlineOnePerSectionInAFileOfSeveral) {
  FClient.Request(1, "textDocument/documentSymbol", {{"textDocument", {{"uri", Uri("greet.ini")}}}})
      .Request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", Uri("popups.ini")}}}});
  const test::TLspSession session = FClient.Run();
  const json script = session.ResponseTo(1)["result"];
  ASSERT_EQ(script.size(), 2u);
  EXPECT_EQ(script[0]["name"], "JOIN #lounge");
  EXPECT_EQ(script[0]["kind"], 24);
  EXPECT_EQ(script[0]["range"], json({{"start", {{"line", 1}, {"character", 0}}},
                                      {"end", {{"line", 4}, {"character", 4}}}}));
  EXPECT_EQ(script[0]["selectionRange"], Range(1, 3, 22));
  EXPECT_EQ(script[1]["name"], "alias sum");
  EXPECT_EQ(script[1]["kind"], 12);

  const json popups = session.ResponseTo(2)["result"];
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0]["name"], "mpopup");
  ASSERT_EQ(popups[0]["children"].size(), 2u);
  EXPECT_EQ(popups[0]["children"][1]["name"], "greet");
  EXPECT_EQ(popups[0]["children"][1]["selectionRange"], Range(2, 3, 23));
  EXPECT_EQ(popups[1]["name"], "cpopup");
}

// The main INI file is no script, and an INI file outside the catalogue serves only the sections
// the client keeps scripts in.
TEST_F(LspServerFixture, WhatAnIniFileOutsideTheCatalogueServes) {
  const std::string other = Uri("other.ini");
  FClient.Open(Uri("zolt.ini"), TextOf("zolt.ini"))
      .Open(other, "[settings]\r\nn0={\r\n[aliases]\r\nn0=/x {\r\n")
      .Request(1, "textDocument/documentSymbol", {{"textDocument", {{"uri", other}}}});
  const test::TLspSession session = FClient.Run();
  EXPECT_EQ(session.DiagnosticsOf(Uri("zolt.ini")).at(0)["diagnostics"], json::array());
  const json diagnostics = session.DiagnosticsOf(other).at(0)["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0]["range"], Range(3, 7, 7));
  EXPECT_EQ(session.ResponseTo(1)["result"][0]["name"], "x");
}

TEST_F(LspServerFixture, TheMainIniFileCanBeNamedInTheInitializationOptions) {
  test::ScratchDir elsewhere;
  test::TLspTestClient client;
  client
      .Request(0, "initialize",
               {{"rootUri", lsp::UriOfPath(ScriptDirOf(elsewhere.Path("x")))},
                {"initializationOptions", {{"mainIni", FDir.Path("zolt.ini")}}}})
      .At(1, "textDocument/definition", Uri("greet.ini"), 2, 8);
  EXPECT_THAT(Places(client.Run().ResponseTo(1)["result"]),
              ElementsAre(json({Uri("aliases.ini"), Range(2, 4, 9)})));
}

struct TBadInput {
  const char* Name;
  std::string Bytes;
  int Code;
};

// Each bad message gets its error, with a null id where none could be read, and the next
// message is served as if nothing had happened.
TEST_F(LspServerFixture, MalformedMessagesGetErrorResponsesAndServingGoesOn) {
  const std::string definition =
      json{{"textDocument", {{"uri", Uri("greet.ini")}}}, {"position", {{"line", 2}}}}.dump();
  const std::vector<TBadInput> rows = {
      {"a header line without a colon", "Garbage\r\n\r\n", -32700},
      {"a header without Content-Length", "Content-Type: x\r\n\r\n{}", -32700},
      {"a length that is no number", "Content-Length: ten\r\n\r\n{\"id\":9}", -32700},
      {"a length beyond the limit", "Content-Length: 99999999999\r\n\r\n", -32700},
      {"a header line of endless bytes", std::string(20000, 'x'), -32700},
      {"a body that is no JSON", test::Framed("{\"jsonrpc\": \"2.0\", \"id\": 5,"), -32700},
      {"a body that is no valid UTF-8", test::Framed("{\"method\": \"\xFF\"}"), -32700},
      {"a body that is no object", test::Framed("[1, 2]"), -32600},
      {"an id that is an object",
       test::Framed(R"({"jsonrpc": "2.0", "id": {}, "method": "shutdown"})"), -32600},
      {"a definition without a character",
       test::Framed(R"({"jsonrpc": "2.0", "id": 7, "method": "textDocument/definition",
                        "params": )" +
                    definition + "}"),
       -32602},
      {"a hover on a URI that is no file",
       test::Framed(R"({"jsonrpc": "2.0", "id": 7, "method": "textDocument/hover", "params":
                        {"textDocument": {"uri": "untitled:1"},
                         "position": {"line": 0, "character": 0}}})"),
       -32602},
      {"an unknown method with an id",
       test::Framed(R"({"jsonrpc": "2.0", "id": "x7", "method": "zolt/unknown"})"), -32601},
  };
  for (const TBadInput& row : rows) {
    test::TLspTestClient client = FClient;
    const test::TLspSession session = client.Raw(row.Bytes).Request(99, "shutdown", nullptr).Run();
    ASSERT_EQ(session.Messages.size(), 3u) << row.Name;  // initialize, the error, shutdown
    const json& error = session.Messages[1];
    EXPECT_EQ(error["error"]["code"], row.Code) << row.Name;
    EXPECT_FALSE(error["error"]["message"].get<std::string>().empty()) << row.Name;
    const json expectedId = row.Code == -32602 ? json(7) : row.Code == -32601 ? json("x7") : json();
    EXPECT_EQ(error["id"], expectedId) << row.Name;
    EXPECT_TRUE(session.ResponseTo(99).contains("result")) << row.Name;
  }
}

TEST_F(LspServerFixture, UnknownNotificationsAndResponsesAreIgnored) {
  FClient.Notify("zolt/nothing", {{"x", 1}})
      .Notify("$/cancelRequest", {{"id", 3}})
      .Raw(test::Framed(R"({"jsonrpc": "2.0", "id": 4, "result": null})"))
      .Notify("textDocument/didChange", {{"textDocument", {{"uri", Uri("nowhere.txt")}}}});
  const test::TLspSession session = FClient.Run();
  // The initialize response, and the log line of the change to a document never opened.
  ASSERT_EQ(session.Messages.size(), 2u);
  EXPECT_EQ(session.Messages[1]["method"], "window/logMessage");
  EXPECT_EQ(session.Status, 0);
}

// UTF-8 scripts beside a Windows-1252 one, each line holding characters before a "}" without
// a "{", a call and a help word: in a UTF-8 file a position counts the UTF-16 units of the
// characters (é and ж one each, 😀 two), in a Windows-1252 file its bytes, in open documents and
// in the files read from disk alike.
class LspServerEncodings : public testing::Test {
 protected:
  LspServerEncodings() {
    FDir.Write("zolt.ini",
               "[afiles]\r\nn0=aliases.txt\r\nn1=tell.txt\r\n"
               "[rfiles]\r\nn0=users.ini\r\nn1=vars.ini\r\nn2=utf8.ini\r\nn3=ansi.ini\r\n");
    FDir.Write("aliases.txt",
               "; Gr\xC3\xBC\xC3\x9F"
               "e\r\n"
               "/gr\xC3\xBC\xC3\x9F"
               "e echo -a \xE2\x98\x95 $1\r\n"
               "/greet echo -a hi\r\n");
    // With the byte order mark, which the client does not show.
    FDir.Write("tell.txt",
               "\xEF\xBB\xBF/tell echo \xC3\xA9 \xD0\xB6 \xF0\x9F\x98\x80 } | gr\xC3\xBC\xC3\x9F"
               "e $1 | echo done\r\n");
    FDir.Write("utf8.ini",
               "[script]\r\nn0=echo \xC3\xA9 \xD0\xB6 \xF0\x9F\x98\x80 } | gr\xC3\xBC\xC3\x9F"
               "e $1 | echo done\r\n");
    // é, ÿ and € in Windows-1252.
    FDir.Write("ansi.ini", "[script]\r\nn0=echo \xE9 \xFF \x80 } | greet $1 | echo done\r\n");
  }

  std::string Uri(std::string_view name) const { return lsp::UriOfPath(FDir.Path(name)); }
  // The file's text as a client reads it: UTF-8 without the mark, or Windows-1252.
  std::string TextOf(std::string_view name) const {
    const std::string bytes = test::ReadBytes(FDir.Path(name));
    if (DetectEncoding(bytes).Encoding == TTextEncoding::Utf8)
      return std::string(WithoutByteOrderMark(bytes));
    return AnsiToUtf8(bytes);
  }
  test::TLspTestClient Client() const {
    test::TLspTestClient client;
    client.Initialize(ScriptDirOf(FDir.Path("zolt.ini")));
    return client;
  }

  test::ScratchDir FDir;
};

struct TEncodingCase {
  const char* Name;
  const char* File;
  int Line;
  int Brace;           // where the "}" starts
  int Call;            // where the called name (grüße or greet, five characters) starts
  int Echo;            // where the second echo starts
  int DefinitionLine;  // of the called alias in aliases.txt
};

TEST_F(LspServerEncodings, PositionsInOpenDocumentsCountTheirFilesCharacters) {
  const std::vector<TEncodingCase> rows = {
      {"UTF-8", "utf8.ini", 1, 15, 19, 30, 1},
      {"UTF-8 with the mark", "tell.txt", 0, 18, 22, 33, 1},
      {"Windows-1252", "ansi.ini", 1, 14, 18, 29, 2},
  };
  for (const TEncodingCase& row : rows) {
    const std::string uri = Uri(row.File);
    test::TLspTestClient client = Client();
    client.Open(uri, TextOf(row.File))
        .At(1, "textDocument/definition", uri, row.Line, row.Call + 2)
        .At(2, "textDocument/hover", uri, row.Line, row.Echo + 1)
        .At(3, "textDocument/completion", uri, row.Line, row.Echo + 4)
        // Takes the "}" away, by the client's units.
        .Change(
            uri, 2,
            json::array({{{"range", Range(row.Line, row.Brace, row.Brace + 1)}, {"text", ""}}}));
    const test::TLspSession session = client.Run();
    const std::vector<json> published = session.DiagnosticsOf(uri);
    ASSERT_EQ(published.size(), 2u) << row.Name;
    // Nothing else: every character has its bytes.
    ASSERT_EQ(published[0]["diagnostics"].size(), 1u) << row.Name;
    EXPECT_EQ(published[0]["diagnostics"][0]["message"], "unmatched }") << row.Name;
    EXPECT_EQ(published[0]["diagnostics"][0]["range"], Range(row.Line, row.Brace, row.Brace + 1))
        << row.Name;
    EXPECT_EQ(published[1]["diagnostics"], json::array()) << row.Name;
    const json definition = session.ResponseTo(1)["result"];
    ASSERT_EQ(definition.size(), 1u) << row.Name;
    EXPECT_EQ(definition[0]["uri"], Uri("aliases.txt")) << row.Name;
    EXPECT_EQ(definition[0]["range"], Range(row.DefinitionLine, 1, 6)) << row.Name;
    const json echo = Range(row.Line, row.Echo, row.Echo + 4);
    EXPECT_EQ(session.ResponseTo(2)["result"]["range"], echo) << row.Name;
    const json items = session.ResponseTo(3)["result"]["items"];
    ASSERT_FALSE(items.empty()) << row.Name;
    EXPECT_EQ(items[0]["textEdit"]["range"], echo) << row.Name;
  }
}

// The calls and the symbols of files on disk, none of them open; names as the client reads
// them.
TEST_F(LspServerEncodings, FilesReadFromDiskCountTheirCharacters) {
  test::TLspTestClient client = Client();
  client
      .At(1, "textDocument/references", Uri("aliases.txt"), 1, 3,
          {{"context", {{"includeDeclaration", true}}}})
      .Request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", Uri("aliases.txt")}}}});
  const test::TLspSession session = client.Run();
  const json symbols = session.ResponseTo(2)["result"];
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]["name"], "gr\u00FC\u00DFe");
  // "/grüße echo -a ☕ $1": the cup is one unit.
  EXPECT_EQ(symbols[0]["selectionRange"], Range(1, 0, 19));
  const json locations = session.ResponseTo(1)["result"];
  std::vector<json> places;
  for (const json& location : locations)
    places.push_back({location["uri"], location["range"]});
  EXPECT_THAT(places, ElementsAre(json({Uri("utf8.ini"), Range(1, 19, 24)}),
                                  json({Uri("aliases.txt"), Range(1, 1, 6)}),
                                  json({Uri("tell.txt"), Range(0, 22, 27)})));
}

// A file not saved yet is Windows-1252, as the editor would save it, and its characters that
// Windows-1252 cannot hold are reported (the columns after them staying the client's).
TEST_F(LspServerEncodings, ANewFileIsWindows1252) {
  const std::string uri = Uri("new.ini");
  test::TLspTestClient client = Client();
  client.Open(uri, "[script]\r\nn0=echo \xC3\xA9 \xD0\xB6 \xF0\x9F\x98\x80 }\r\n");
  const json diagnostics = client.Run().DiagnosticsOf(uri).at(0)["diagnostics"];
  std::vector<json> ranges;
  for (const json& diagnostic : diagnostics)
    ranges.push_back(diagnostic["range"]);
  EXPECT_THAT(ranges, ElementsAre(Range(1, 15, 16), Range(1, 10, 11), Range(1, 12, 14)));
}

// Saved by the client, the file on disk decides again: a client writes UTF-8.
TEST_F(LspServerEncodings, AnOpenDocumentTakesTheEncodingItsFileIsSavedIn) {
  const std::string path = FDir.Path("new.ini");
  const std::string text = "[script]\r\nn0=echo \xD0\xB6\r\n";
  lsp::TLspWorkspace workspace;
  workspace.Open(Uri("new.ini"), path, text, 1);
  EXPECT_EQ(workspace.Document(Uri("new.ini"))->Encoding(), TTextEncoding::Ansi);
  FDir.Write("new.ini", text);
  EXPECT_TRUE(workspace.FileChanged(path));
  EXPECT_EQ(workspace.Document(Uri("new.ini"))->Encoding(), TTextEncoding::Utf8);
  EXPECT_EQ(workspace.ScriptsOfFile(path)->Parts().at(0).Lines()[0], "echo \xD0\xB6");
  EXPECT_FALSE(workspace.FileChanged(path));
}

TEST(LspServerLifecycle, ShutdownAndExitAsTheProtocolSays) {
  struct TRow {
    const char* Name;
    bool ShutDown;
    int Status;
  };
  for (const TRow& row : {TRow{"exit after shutdown", true, 0}, TRow{"exit alone", false, 1}}) {
    test::TLspTestClient client;
    client.Request(1, "textDocument/hover").Request(2, "initialize");
    if (row.ShutDown) client.Request(3, "shutdown", nullptr).Request(4, "textDocument/hover");
    const test::TLspSession session = client.Notify("exit").Request(5, "shutdown", nullptr).Run();
    EXPECT_EQ(session.Status, row.Status) << row.Name;
    EXPECT_EQ(session.ResponseTo(1)["error"]["code"], -32002) << row.Name;
    EXPECT_TRUE(session.ResponseTo(2).contains("result")) << row.Name;
    if (row.ShutDown) {
      EXPECT_EQ(session.ResponseTo(3)["result"], nullptr) << row.Name;
      EXPECT_EQ(session.ResponseTo(4)["error"]["code"], -32600) << row.Name;
    }
    // Nothing is read after exit.
    EXPECT_EQ(session.ResponseTo(5), nullptr) << row.Name;
  }
}

// A closed input ends the server with status 0, also in the middle of a message, after
// answering what came before.
TEST(LspServerLifecycle, AClosedInputEndsTheServerCleanly) {
  for (const std::string& end : {std::string(), std::string("Content-Length: 100\r\n\r\n{\"id\""),
                                 std::string("Content-Len")}) {
    test::TLspTestClient client;
    const test::TLspSession session = client.Request(1, "initialize").Raw(end).Run();
    EXPECT_EQ(session.Status, 0) << end;
    EXPECT_TRUE(session.ResponseTo(1).contains("result")) << end;
  }
}

}  // namespace
}  // namespace zolt
