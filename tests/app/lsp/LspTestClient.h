// Drives the language server in process, as a client would through its standard input and
// output: the messages are written framed into one input stream, the server reads it to its
// end (or to exit), and every message it wrote is read back.
#pragma once

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/lsp/LspServer.h"
#include "app/cli/lsp/LspUri.h"
#include "platform/HelpFile.h"
#include "scripts/Completion.h"

namespace zolt::test {

inline std::string Framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// What the server wrote, and its exit status.
struct TLspSession {
  int Status = -1;
  std::vector<nlohmann::json> Messages;

  // The response to the request with that id; null when there was none.
  nlohmann::json ResponseTo(const nlohmann::json& id) const {
    for (const nlohmann::json& message : Messages) {
      if (message.contains("id") && message["id"] == id && !message.contains("method"))
        return message;
    }
    return nullptr;
  }
  // The params of every publishDiagnostics for the URI, in order.
  std::vector<nlohmann::json> DiagnosticsOf(const std::string& uri) const {
    std::vector<nlohmann::json> published;
    for (const nlohmann::json& message : Messages) {
      if (message.value("method", "") == "textDocument/publishDiagnostics" &&
          message["params"]["uri"] == uri)
        published.push_back(message["params"]);
    }
    return published;
  }
};

class TLspTestClient {
 public:
  // A help file with the topic of /echo, and the built-in words it gives.
  TLspTestClient()
      : FHelp(HelpFile::Parse("@topic /echo echo\n"
                              "/echo \xE2\x80\x93 print text for yourself\n"
                              "  /echo [-switches] text\n"
                              "Shows text in a *window*.\n"
                              "\n"
                              "See also: /msg\n")),
        FBuiltIn(BuiltInCompletionWords(FHelp, {}, {})) {}

  TLspTestClient& Request(const nlohmann::json& id, const std::string& method,
                          nlohmann::json params = nlohmann::json::object()) {
    return Raw(Framed(
        nlohmann::json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}
            .dump()));
  }
  TLspTestClient& Notify(const std::string& method,
                         nlohmann::json params = nlohmann::json::object()) {
    return Raw(
        Framed(nlohmann::json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump()));
  }
  TLspTestClient& Raw(std::string_view bytes) {
    FInput += bytes;
    return *this;
  }
  TLspTestClient& Initialize(const std::string& rootFolder) {
    Request(0, "initialize", {{"rootUri", lsp::UriOfPath(rootFolder)}, {"capabilities", {}}});
    return Notify("initialized");
  }
  TLspTestClient& Open(const std::string& uri, std::string_view utf8Text, int version = 1) {
    return Notify(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri}, {"languageId", "zoltscript"}, {"version", version}, {"text", utf8Text}}}});
  }
  TLspTestClient& Change(const std::string& uri, int version, nlohmann::json changes) {
    return Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                             {"contentChanges", std::move(changes)}});
  }
  // A request about the position in the document.
  TLspTestClient& At(const nlohmann::json& id, const std::string& method, const std::string& uri,
                     int line, int character, nlohmann::json more = nlohmann::json::object()) {
    more["textDocument"] = {{"uri", uri}};
    more["position"] = {{"line", line}, {"character", character}};
    return Request(id, method, std::move(more));
  }

  TLspSession Run() const {
    std::istringstream in(FInput);
    std::ostringstream out;
    lsp::TLspEnvironment environment;
    environment.Help = &FHelp;
    environment.BuiltInWords = FBuiltIn;
    for (int c = '!'; c < 256; ++c)
      environment.WordChars.set(static_cast<std::size_t>(c));
    TLspSession session;
    session.Status = lsp::TLspServer(environment, "test").Run(in, out);
    session.Messages = Parsed(out.str());
    return session;
  }

 private:
  static std::vector<nlohmann::json> Parsed(const std::string& output) {
    std::vector<nlohmann::json> messages;
    std::size_t at = 0;
    while (at < output.size()) {
      const std::size_t headerEnd = output.find("\r\n\r\n", at);
      const std::size_t length =
          std::stoul(output.substr(at + std::string_view("Content-Length: ").size()));
      messages.push_back(nlohmann::json::parse(output.substr(headerEnd + 4, length)));
      at = headerEnd + 4 + length;
    }
    return messages;
  }

  HelpFile FHelp;
  std::vector<TCompletionWord> FBuiltIn;
  std::string FInput;
};

}  // namespace zolt::test
