// The language server in process, message in and message out as a client sees it: diagnostics
// after one change to an open 10,000-line script, and definitions and references on the 50 MB
// catalogue once its index is built (and the build itself).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cli/lsp/LspServer.h"
#include "app/cli/lsp/LspUri.h"
#include "editor/SampleScript.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"
#include "support/Corpus.h"

namespace zolt {
namespace {

using nlohmann::json;

constexpr int kScriptLines = 10000;
constexpr std::string_view kUniqueAlias = "lspbench";

std::string Framed(const json& message) {
  const std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Request(int id, const std::string& method, json params) {
  return Framed({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

std::string Notification(const std::string& method, json params) {
  return Framed({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

std::string DidOpen(const std::string& uri, const std::string& text) {
  return Notification(
      "textDocument/didOpen",
      {{"textDocument",
        {{"uri", uri}, {"languageId", "zoltscript"}, {"version", 1}, {"text", text}}}});
}

json At(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}},
          {"position", {{"line", line}, {"character", character}}}};
}

// A server with no help file and no built-in words: neither plays a part in what is measured.
class TBenchServer {
 public:
  // Serves the messages; what the server wrote.
  std::string Serve(const std::string& messages) {
    std::istringstream in(messages);
    std::ostringstream out;
    FServer.Run(in, out);
    return out.str();
  }

 private:
  lsp::TLspServer FServer{lsp::TLspEnvironment{}, "bench"};
};

// The corpus with one alias of its own, defined once, in an alias file added to its catalogue
// (the corpus's own alias files leave blocks open at their ends).
const std::string& CatalogueWithUniqueAlias() {
  static const std::string mainIni = [] {
    const std::string main = bench::CorpusMainIni();
    TIniFile catalogue(main);
    const std::size_t aliasFiles = catalogue.ReadSection("afiles").size();
    catalogue.WriteString("afiles", ScriptLineKey(aliasFiles), "lspbench.ini");
    catalogue.UpdateFile();
    TIniFile aliases(ScriptDirOf(main) + "lspbench.ini");
    aliases.WriteString("aliases", "n0", "/" + std::string(kUniqueAlias) + " echo hi");
    aliases.UpdateFile();
    return main;
  }();
  return mainIni;
}

std::string CallerUri() {
  return lsp::UriOfPath(ScriptDirOf(bench::CorpusMainIni()) + "caller.mrc");
}

std::string InitializeOn(const std::string& mainIni) {
  return Request(0, "initialize", {{"initializationOptions", {{"mainIni", mainIni}}}}) +
         DidOpen(CallerUri(), "on *:TEXT:*:#:{\r\n  /" + std::string(kUniqueAlias) +
                                  "\r\n  /msg $chan hi\r\n}\r\n");
}

// One change after another to the middle line of an open script: " {" added, then taken away,
// so that the problems change each time ("unclosed {", then none).
void BM_DiagnosticsAfterChange(benchmark::State& state) {
  const bool iniLayout = state.range(0) == 1;
  const std::vector<std::string> lines = bench::SampleScript(kScriptLines);
  std::string text = iniLayout ? "[script]\r\n" : "";
  for (std::size_t i = 0; i < lines.size(); ++i)
    text += (iniLayout ? ScriptLineKey(i) + "=" : "") + lines[i] + "\r\n";
  const std::string uri = iniLayout ? "file:///bench/big.ini" : "file:///bench/big.mrc";
  const int line = kScriptLines / 2 + (iniLayout ? 1 : 0);
  const int end = static_cast<int>(lines[kScriptLines / 2].size() +
                                   (iniLayout ? ScriptLineKey(kScriptLines / 2).size() + 1 : 0));
  const auto change = [&](int version, int from, int to, const char* inserted) {
    const json range = {{"start", {{"line", line}, {"character", from}}},
                        {"end", {{"line", line}, {"character", to}}}};
    const json edit = {{"range", range}, {"text", inserted}};
    return Notification("textDocument/didChange",
                        {{"textDocument", {{"uri", uri}, {"version", version}}},
                         {"contentChanges", json::array({edit})}});
  };
  const std::string open = change(2, end, end, " {");
  const std::string close = change(3, end, end + 2, "");
  TBenchServer server;
  server.Serve(Request(0, "initialize", json::object()) + DidOpen(uri, text));
  bool opened = false;
  for (auto _ : state) {
    const std::string published = server.Serve(opened ? close : open);
    opened = !opened;
    benchmark::DoNotOptimize(published);
  }
}
BENCHMARK(BM_DiagnosticsAfterChange)->Arg(0)->Arg(1)->ArgName("ini")->Unit(benchmark::kMillisecond);

// From initialize to the first definition: the index of the whole catalogue is read meanwhile.
void BM_FirstDefinitionOn50MBCatalogue(benchmark::State& state) {
  const std::string messages = InitializeOn(CatalogueWithUniqueAlias()) +
                               Request(1, "textDocument/definition", At(CallerUri(), 1, 4));
  for (auto _ : state) {
    TBenchServer server;
    benchmark::DoNotOptimize(server.Serve(messages));
  }
}
BENCHMARK(BM_FirstDefinitionOn50MBCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);

// line 1: the alias defined once; line 2: "msg", which thousands of alias-file lines define.
void BM_DefinitionOn50MBCatalogue(benchmark::State& state) {
  const int line = static_cast<int>(state.range(0));
  TBenchServer server;
  const std::string request = Request(2, "textDocument/definition", At(CallerUri(), line, 4));
  const std::string first = server.Serve(InitializeOn(CatalogueWithUniqueAlias()) + request);
  if (first.find("\"uri\":\"file://") == std::string::npos) state.SkipWithError("no definition");
  std::size_t answer = 0;
  for (auto _ : state)
    answer = server.Serve(request).size();
  state.counters["answer_bytes"] = static_cast<double>(answer);
}
BENCHMARK(BM_DefinitionOn50MBCatalogue)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("line")
    ->Unit(benchmark::kMillisecond);

// Every call of the alias defined once: every script of the catalogue is read again.
void BM_ReferencesOn50MBCatalogue(benchmark::State& state) {
  TBenchServer server;
  json params = At(CallerUri(), 1, 4);
  params["context"] = {{"includeDeclaration", true}};
  const std::string request = Request(3, "textDocument/references", params);
  server.Serve(InitializeOn(CatalogueWithUniqueAlias()) + request);
  for (auto _ : state)
    benchmark::DoNotOptimize(server.Serve(request));
}
BENCHMARK(BM_ReferencesOn50MBCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zolt

BENCHMARK_MAIN();
