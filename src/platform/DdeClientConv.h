// The client conversation used to make a running client reload a script: connect to a
// server already running under a service and topic, poke one text to an item, close.
// On Windows the transport is the DDE management library; elsewhere a local socket that a
// client (or a bridge to one) listens on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zolt {

// One connection to a running client. Implemented once per platform.
class TDdeTransport {
 public:
  virtual ~TDdeTransport() = default;
  // Connects to a server that already runs; never starts one. False when none answers.
  virtual bool Connect(const std::string& service, const std::string& topic) = 0;
  // Hands data (the terminating NUL included) to the server without waiting for its answer.
  virtual bool Poke(const std::string& item, std::string_view data) = 0;
  virtual void Disconnect() = 0;
};

std::unique_ptr<TDdeTransport> MakeDdeTransport();

class TDdeClientConv {
 public:
  TDdeClientConv();
  ~TDdeClientConv();
  TDdeClientConv(const TDdeClientConv&) = delete;
  TDdeClientConv& operator=(const TDdeClientConv&) = delete;

  // Closes any open conversation first.
  void SetLink(std::string service, std::string topic);
  bool OpenLink();
  // Sends text followed by a NUL as plain text; nothing without an open conversation.
  bool PokeData(const std::string& item, std::string_view text);
  void CloseLink();

 private:
  std::unique_ptr<TDdeTransport> FTransport;
  std::string FService;
  std::string FTopic;
  bool FOpen = false;
};

}  // namespace zolt
