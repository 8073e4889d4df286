/*
 * Runs the language server over a stream of framed JSON-RPC messages. Run reads each frame and
 * parses it, then Handle sorts the message into a request, a notification or a response that is
 * ignored. Requests and notifications go through the kRequests and kNotifications tables to
 * members that unpack the params and call the feature functions or the workspace. FState orders
 * the session: before initialize only initialize is served, and after shutdown only exit is
 * heeded. Exceptions become error responses for requests and log messages for notifications. Every
 * edit, open, save or catalogue reload that can change a document's problems publishes its
 * diagnostics again.
 */
#include "LspServer.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "LspTransport.h"
#include "LspUri.h"
#include "platform/AnsiBytes.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt::lsp {
namespace {

using nlohmann::json;

// JSON-RPC's error codes, and the protocol's own.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
// The protocol's ServerNotInitialized code, for requests that come before initialize.
constexpr int kServerNotInitialized = -32002;

// window/logMessage's types.
constexpr int kLogError = 1;
constexpr int kLogWarning = 2;

// Compared ignoring ASCII letter case, so "ZOLT.INI" matches as well.
constexpr std::string_view kMainIniName = "zolt.ini";

// Params that are well-formed JSON but say something the server cannot act on.
class TParamsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checking for the member first matters, because operator[] on a const json has no entry to
// create. A missing member or a non-object becomes InvalidParams through HandleRequest.
const json& Member(const json& object, const char* name) {
  if (!object.is_object() || !object.contains(name))
    throw TParamsError(std::string("Invalid params: no \"") + name + "\"");
  return object[name];
}

std::string UriParam(const json& params) {
  return Member(Member(params, "textDocument"), "uri").get<std::string>();
}

// get<int> on a non-number throws json::exception, which HandleRequest also answers as invalid
// params.
TPosition PositionOf(const json& position) {
  return {Member(position, "line").get<int>(), Member(position, "character").get<int>()};
}

TRange RangeOf(const json& range) {
  return {PositionOf(Member(range, "start")), PositionOf(Member(range, "end"))};
}

std::string PathOfFileUri(const std::string& uri) {
  std::optional<std::string> path = PathOfUri(uri);
  if (!path) throw TParamsError("Invalid params: not a file URI: " + uri);
  return std::move(*path);
}

// The folders of the workspace, as initialize names them (the newest field first).
std::vector<std::string> RootFolders(const json& params) {
  std::vector<std::string> folders;
  if (const auto found = params.find("workspaceFolders");
      found != params.end() && found->is_array()) {
    for (const json& folder : *found) {
      if (folder.contains("uri") && folder["uri"].is_string()) {
        if (auto path = PathOfUri(folder["uri"].get<std::string>())) folders.push_back(*path);
      }
    }
  }
  if (const auto uri = params.find("rootUri"); uri != params.end() && uri->is_string()) {
    if (auto path = PathOfUri(uri->get<std::string>())) folders.push_back(*path);
  }
  if (const auto path = params.find("rootPath"); path != params.end() && path->is_string())
    folders.push_back(path->get<std::string>());
  return folders;
}

// The main INI file of a folder: its zolt.ini, in any letter case.
std::optional<std::string> MainIniIn(const std::string& folder) {
  // The error_code overloads turn a missing or unreadable folder into no entries instead of an
  // exception. The first regular file that matches, in directory order, wins.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (EqualIgnoringAsciiCase(entry.path().filename().string(), kMainIniName) &&
        entry.is_regular_file(error))
      return entry.path().string();
  }
  return std::nullopt;
}

// initializationOptions.mainIni (relative to the first folder), else the first folder's zolt.ini.
std::string ChosenMainIni(const json& params, const std::vector<std::string>& folders) {
  // A non-object options value is ignored. A mainIni that is not a string throws from get, which
  // fails initialize as invalid params.
  const json options = params.value("initializationOptions", json::object());
  if (options.is_object() && options.contains("mainIni")) {
    const std::filesystem::path given = options["mainIni"].get<std::string>();
    // With no folders, a relative path is resolved against the process's current directory.
    // Example: with folders {"/w"}, "cfg/../zolt.ini" becomes "/w/zolt.ini".
    if (given.is_absolute() || folders.empty()) return std::filesystem::absolute(given).string();
    return (std::filesystem::path(folders.front()) / given).lexically_normal().string();
  }
  for (const std::string& folder : folders) {
    if (std::optional<std::string> mainIni = MainIniIn(folder)) return *mainIni;
  }
  // Empty means none was found; Initialize warns about it and still passes it to the workspace.
  return {};
}

// change 2 is incremental sync, so didChange sends ranges that TLspDocument::Change applies. Saves
// carry no text, because DidSave rereads the file.
json Capabilities() {
  return {{"positionEncoding", "utf-16"},
          {"textDocumentSync",
           {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
          {"documentSymbolProvider", true},
          {"definitionProvider", true},
          {"referencesProvider", true},
          {"completionProvider", {{"triggerCharacters", {"/", "$", "%"}}}},
          {"hoverProvider", true}};
}

}  // namespace

// std::less<> lets find take any string-like key. The values are member pointers, called on this
// server.
const std::map<std::string, TLspServer::TRequest, std::less<>> TLspServer::kRequests = {
    {"initialize", &TLspServer::Initialize},
    {"shutdown", &TLspServer::Shutdown},
    {"textDocument/documentSymbol", &TLspServer::DocumentSymbol},
    {"textDocument/definition", &TLspServer::Definition},
    {"textDocument/references", &TLspServer::References},
    {"textDocument/completion", &TLspServer::Completion},
    {"textDocument/hover", &TLspServer::Hover},
};

const std::map<std::string, TLspServer::TNotification, std::less<>> TLspServer::kNotifications = {
    {"textDocument/didOpen", &TLspServer::DidOpen},
    {"textDocument/didChange", &TLspServer::DidChange},
    {"textDocument/didClose", &TLspServer::DidClose},
    {"textDocument/didSave", &TLspServer::DidSave},
    {"workspace/didChangeWatchedFiles", &TLspServer::DidChangeWatchedFiles},
};

TLspServer::TLspServer(TLspEnvironment environment, std::string version)
    : FEnvironment(environment), FVersion(std::move(version)) {}

// FWriter is set only for the length of Run, so Respond, Notify and Log work only inside it. The
// loop ends on the exit notification, a failed output stream or the end of input; without exit,
// the status is 0.
int TLspServer::Run(std::istream& in, std::ostream& out) {
  TMessageReader reader(in);
  TMessageWriter writer(out);
  FWriter = &writer;
  // A client that closed its end of the output reads nothing more either.
  while (!FExitStatus && out) {
    const std::optional<TFrame> frame = reader.Next();
    if (!frame) break;
    // A framing error has no id to answer, so the error goes out with a null id.
    if (!frame->Error.empty()) {
      RespondError(nullptr, kParseError, frame->Error);
      continue;
    }
    json message;
    try {
      message = json::parse(frame->Body);
    } catch (const json::parse_error& error) {
      RespondError(nullptr, kParseError, std::string("Parse error: ") + error.what());
      continue;
    }
    Handle(message);
  }
  FWriter = nullptr;
  return FExitStatus.value_or(0);
}

void TLspServer::Handle(const json& message) {
  if (!message.is_object()) {
    RespondError(nullptr, kInvalidRequest, "Invalid Request: a message is a JSON object");
    return;
  }
  const auto method = message.find("method");
  const auto id = message.find("id");
  // Only an integer or a string counts as an id. Anything else is neither a request nor a
  // notification.
  const bool validId = id != message.end() && (id->is_number_integer() || id->is_string());
  if (method == message.end()) {
    // A response: the server asks the client nothing, so there is nothing to match it to.
    if (message.contains("result") || message.contains("error")) return;
    RespondError(validId ? *id : json(), kInvalidRequest, "Invalid Request: no method");
    return;
  }
  if (!method->is_string() || (id != message.end() && !validId)) {
    RespondError(validId ? *id : json(), kInvalidRequest,
                 "Invalid Request: the method is a string, the id a number or a string");
    return;
  }
  // Absent params become JSON null. A handler that looks up a member then throws TParamsError.
  const json params = message.value("params", json());
  if (validId) {
    HandleRequest(*id, method->get<std::string>(), params);
  } else {
    HandleNotification(method->get<std::string>(), params);
  }
}

void TLspServer::HandleRequest(const json& id, const std::string& method, const json& params) {
  // The checks run in this order: not yet initialized, shut down, a second initialize. Only then
  // is the method looked up, so an unknown method before initialize gets ServerNotInitialized.
  if (FState == TState::Starting && method != "initialize") {
    RespondError(id, kServerNotInitialized, "Server not initialized");
    return;
  }
  if (FState == TState::ShutDown) {
    RespondError(id, kInvalidRequest, "Invalid Request: the server is shut down");
    return;
  }
  if (FState == TState::Running && method == "initialize") {
    RespondError(id, kInvalidRequest, "Invalid Request: initialize came before");
    return;
  }
  const auto handler = kRequests.find(method);
  if (handler == kRequests.end()) {
    RespondError(id, kMethodNotFound, "Method not found: " + method);
    return;
  }
  try {
    // Handler exceptions are sorted from the most specific down. A TParamsError or a
    // json::exception means the params were bad; anything else is an internal error.
    Respond(id, (this->*handler->second)(params));
  } catch (const TParamsError& error) {
    RespondError(id, kInvalidParams, error.what());
  } catch (const json::exception& error) {
    RespondError(id, kInvalidParams, std::string("Invalid params: ") + error.what());
  } catch (const std::exception& error) {
    RespondError(id, kInternalError, error.what());
  }
}

void TLspServer::HandleNotification(const std::string& method, const json& params) {
  if (method == "exit") {
    // The exit status is 0 only when shutdown came first. Setting it ends Run's loop.
    FExitStatus = FState == TState::ShutDown ? 0 : 1;
    return;
  }
  // Before initialize and after shutdown only exit counts.
  if (FState != TState::Running) return;
  const auto handler = kNotifications.find(method);
  // Notifications that are not in the table are dropped without a reply.
  if (handler == kNotifications.end()) return;
  try {
    (this->*handler->second)(params);
  } catch (const std::exception& error) {
    // A notification has no response: the client's log tells what went wrong.
    Log(kLogError, method + ": " + error.what());
  }
}

void TLspServer::Respond(const json& id, json result) {
  FWriter->Write({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void TLspServer::RespondError(const json& id, int code, const std::string& message) {
  FWriter->Write(
      {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void TLspServer::Notify(const std::string& method, json params) {
  FWriter->Write({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

void TLspServer::Log(int type, const std::string& message) {
  Notify("window/logMessage", {{"type", type}, {"message", message}});
}

void TLspServer::PublishDiagnostics(const std::string& uri) {
  Notify("textDocument/publishDiagnostics", lsp::Diagnostics(FWorkspace, uri));
}

// An open document's path is the one the workspace recorded when it was opened. Otherwise the URI
// must be a file URI, or the request fails with invalid params.
std::string TLspServer::DocumentPath(const json& params) const {
  const std::string uri = UriParam(params);
  const std::string* open = FWorkspace.PathOf(uri);
  return open ? *open : PathOfFileUri(uri);
}

// ---- requests -----------------------------------------------------------------------------

json TLspServer::Initialize(const json& params) {
  if (!params.is_object()) throw TParamsError("Invalid params: initialize takes an object");
  const std::string mainIni = ChosenMainIni(params, RootFolders(params));
  // Running is set before the catalogue loads, so a catalogue that fails to load still leaves a
  // working server. The failure is only logged.
  FState = TState::Running;
  try {
    FWorkspace.SetMainIni(mainIni);
  } catch (const std::exception& error) {
    Log(kLogWarning, std::string(error.what()) + "; serving without a catalogue");
  }
  if (mainIni.empty())
    Log(kLogWarning, "No zolt.ini in the workspace folder: serving without a catalogue");
  return {{"capabilities", Capabilities()},
          {"serverInfo", {{"name", "zoltscript"}, {"version", FVersion}}}};
}

// Shutdown's result is null. Later requests are refused by HandleRequest.
json TLspServer::Shutdown(const json&) {
  FState = TState::ShutDown;
  return nullptr;
}

json TLspServer::DocumentSymbol(const json& params) {
  return lsp::DocumentSymbols(FWorkspace, DocumentPath(params));
}

json TLspServer::Definition(const json& params) {
  return lsp::Definition(FWorkspace, DocumentPath(params), PositionOf(Member(params, "position")));
}

json TLspServer::References(const json& params) {
  // context and includeDeclaration are optional; the declaration is left out by default.
  const json context = params.value("context", json::object());
  return lsp::References(FWorkspace, DocumentPath(params), PositionOf(Member(params, "position")),
                         context.value("includeDeclaration", false));
}

json TLspServer::Completion(const json& params) {
  return lsp::Completion(FWorkspace, FEnvironment, DocumentPath(params),
                         PositionOf(Member(params, "position")));
}

json TLspServer::Hover(const json& params) {
  return lsp::Hover(FWorkspace, FEnvironment, DocumentPath(params),
                    PositionOf(Member(params, "position")));
}

// ---- notifications ------------------------------------------------------------------------

void TLspServer::DidOpen(const json& params) {
  const json& document = Member(params, "textDocument");
  const std::string uri = Member(document, "uri").get<std::string>();
  // A missing version counts as 0. Diagnostics are published right away for the new document.
  FWorkspace.Open(uri, PathOfFileUri(uri), Member(document, "text").get<std::string>(),
                  document.value("version", 0));
  PublishDiagnostics(uri);
}

void TLspServer::DidChange(const json& params) {
  const json& identifier = Member(params, "textDocument");
  const std::string uri = Member(identifier, "uri").get<std::string>();
  TLspDocument* document = FWorkspace.Document(uri);
  if (document == nullptr) throw TParamsError("Invalid params: " + uri + " is not open");
  // A missing version counts as one past the current one. Changes are applied in the order sent,
  // each range against the text the previous change left.
  const int version = identifier.value("version", document->Version() + 1);
  for (const json& change : Member(params, "contentChanges")) {
    std::string text = Member(change, "text").get<std::string>();
    if (change.contains("range")) {
      document->Change(RangeOf(change["range"]), text, version);
    } else {
      document->SetText(std::move(text), version);
    }
  }
  // The workspace learns of the change before the diagnostics are worked out, since they are read
  // through it.
  FWorkspace.Changed(uri);
  PublishDiagnostics(uri);
}

void TLspServer::DidClose(const json& params) {
  const std::string uri = UriParam(params);
  FWorkspace.Close(uri);
  // Empty diagnostics clear the closed document's problems from the client.
  Notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
}

// The file may have been saved in another encoding than it had (a client writes UTF-8).
void TLspServer::DidSave(const json& params) {
  const std::string uri = UriParam(params);
  const std::string path = PathOfFileUri(uri);
  // FileChanged runs first, so that a reload or republish reads the file as it now is on disk.
  FWorkspace.FileChanged(path);
  if (FWorkspace.IsMainIni(path)) {
    ReloadCatalogue();
  } else if (FWorkspace.Document(uri) != nullptr) {
    PublishDiagnostics(uri);
  }
}

void TLspServer::DidChangeWatchedFiles(const json& params) {
  // A change to the main INI reloads the catalogue and ends the handling. The reload republishes
  // every open document's diagnostics.
  for (const json& change : Member(params, "changes")) {
    const std::string path = PathOfFileUri(Member(change, "uri").get<std::string>());
    const bool encodingChanged = FWorkspace.FileChanged(path);
    if (FWorkspace.IsMainIni(path)) {
      ReloadCatalogue();
      return;
    }
    // Diagnostics are republished only when FileChanged reports a change of encoding, which moves
    // columns and changes which characters are unencodable.
    if (encodingChanged) PublishDiagnostics(FWorkspace.UriOf(path));
  }
}

// The main INI file changed: what each open file serves may have changed with it.
void TLspServer::ReloadCatalogue() {
  // The catalogue is reloaded from the same main INI path. A failure leaves the server running and
  // is only logged.
  const std::string mainIni = FWorkspace.MainIni();
  try {
    FWorkspace.SetMainIni(mainIni);
  } catch (const std::exception& error) {
    Log(kLogWarning, std::string(error.what()) + "; serving without a catalogue");
  }
  for (const std::string& uri : FWorkspace.OpenUris())
    PublishDiagnostics(uri);
}

}  // namespace zolt::lsp
