// zoltscript lsp run as an editor starts it: the built program on pipes, with the help file
// beside it, ending cleanly however its input ends.
#include <gtest/gtest.h>

#include "LspTestClient.h"
#include "support/CliRunner.h"

namespace zolt {
namespace {

using nlohmann::json;

// Wraps the compact JSON in the framing the server reads, a Content-Length header before the body.
std::string Message(const json& message) {
  return test::Framed(message.dump());
}

TEST(CliLsp, ServesOnStandardInputAndOutputWithTheHelpFileBesideIt) {
  const std::string uri = "file:///nowhere/hello.mrc";
  const std::string input =
      Message(
          {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}) +
      Message({{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument",
                  {{"uri", uri},
                   {"languageId", "zoltscript"},
                   {"version", 1},
                   {"text", "alias hi {\n  echo -a hi\n"}}}}}}) +
      Message(
          {{"jsonrpc", "2.0"},
           {"id", 2},
           {"method", "textDocument/hover"},
           {"params",
            {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 1}, {"character", 3}}}}}}) +
      Message({{"jsonrpc", "2.0"}, {"id", 3}, {"method", "shutdown"}}) +
      Message({{"jsonrpc", "2.0"}, {"method", "exit"}});
  // The whole conversation is sent on standard input at once, and input closes after exit.
  const test::CliResult result = test::RunZoltscript({"lsp"}, input);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The custom raw-string delimiter lets the expected text contain a closing parenthesis.
  EXPECT_NE(result.out.find(R"-("message":"unclosed { (opened on line 1)")-"), std::string::npos)
      << result.out;
  // The hover text must start with echo's entry from the help file beside the program.
  EXPECT_NE(result.out.find(R"("value":"**/echo)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(R"({"id":3,"jsonrpc":"2.0","result":null})"), std::string::npos);
}

TEST(CliLsp, EndsWithStatusZeroWhenItsInputCloses) {
  // Empty input, and a header promising 5 bytes followed by only 1, must both end the server
  // quietly.
  for (const std::string& input : {std::string(), std::string("Content-Length: 5\r\n\r\n{")}) {
    const test::CliResult result = test::RunZoltscript({"lsp"}, input);
    EXPECT_EQ(result.exitCode, 0) << input;
    EXPECT_EQ(result.out, "") << input;
  }
}

TEST(CliLsp, HelpAndUsage) {
  const test::CliResult help = test::RunZoltscript({"lsp", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  // rfind at position 0 returning 0 checks that the help text starts with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: zoltscript lsp ", 0), 0u) << help.out;
  EXPECT_NE(test::RunZoltscript({"--help"}).out.find("\n  lsp "), std::string::npos);
  // An extra argument to lsp ends with status 2, not 0.
  EXPECT_EQ(test::RunZoltscript({"lsp", "extra"}).exitCode, 2);
}

}  // namespace
}  // namespace zolt
