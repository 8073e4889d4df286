// The language server: reads JSON-RPC messages, answers each request in order, and publishes the
// problems of an open document when it opens, changes or is saved. Nothing the client sends
// stops it but "exit" and the end of its input: a message that cannot be read or used gets an
// error response, a notification it does not know is passed over.
#pragma once

#include <iosfwd>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "LspFeatures.h"
#include "LspWorkspace.h"

namespace zolt::lsp {

class TMessageWriter;

class TLspServer {
 public:
  TLspServer(TLspEnvironment environment, std::string version);

  // Serves until "exit" or the end of in. The exit status: 0 at the end of the input and for an
  // exit after shutdown, 1 for an exit without it.
  int Run(std::istream& in, std::ostream& out);

 private:
  using TRequest = nlohmann::json (TLspServer::*)(const nlohmann::json& params);
  using TNotification = void (TLspServer::*)(const nlohmann::json& params);
  enum class TState { Starting, Running, ShutDown };

  void Handle(const nlohmann::json& message);
  void HandleRequest(const nlohmann::json& id, const std::string& method,
                     const nlohmann::json& params);
  void HandleNotification(const std::string& method, const nlohmann::json& params);
  void Respond(const nlohmann::json& id, nlohmann::json result);
  void RespondError(const nlohmann::json& id, int code, const std::string& message);
  void Notify(const std::string& method, nlohmann::json params);
  void Log(int type, const std::string& message);
  void PublishDiagnostics(const std::string& uri);
  void ReloadCatalogue();
  // The path of the params' textDocument: that of its open document, else its URI's.
  std::string DocumentPath(const nlohmann::json& params) const;

  nlohmann::json Initialize(const nlohmann::json& params);
  nlohmann::json Shutdown(const nlohmann::json& params);
  nlohmann::json DocumentSymbol(const nlohmann::json& params);
  nlohmann::json Definition(const nlohmann::json& params);
  nlohmann::json References(const nlohmann::json& params);
  nlohmann::json Completion(const nlohmann::json& params);
  nlohmann::json Hover(const nlohmann::json& params);

  void DidOpen(const nlohmann::json& params);
  void DidChange(const nlohmann::json& params);
  void DidClose(const nlohmann::json& params);
  void DidSave(const nlohmann::json& params);
  void DidChangeWatchedFiles(const nlohmann::json& params);

  static const std::map<std::string, TRequest, std::less<>> kRequests;
  static const std::map<std::string, TNotification, std::less<>> kNotifications;

  TLspEnvironment FEnvironment;
  std::string FVersion;
  TLspWorkspace FWorkspace;
  TMessageWriter* FWriter = nullptr;
  TState FState = TState::Starting;
  std::optional<int> FExitStatus;
};

}  // namespace zolt::lsp
