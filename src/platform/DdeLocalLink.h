// The local-socket stand-in for DDE on systems without it. A listener serves one service at
// $XDG_RUNTIME_DIR/zoltscript/dde/<service> (or /tmp/zoltscript-<uid>/dde/<service>), in
// folders only their owner may enter. One connection carries one poke:
// "POKE" NUL topic NUL item NUL data.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zolt {

// A service name that names one file in the link folder: not empty, no "/" or NUL, not "."
// or "..". Anything else connects to nothing.
bool IsSafeServiceName(std::string_view service);

// The socket path of a service, or nullopt when the name is unsafe.
std::optional<std::string> LocalLinkSocketPath(std::string_view service);

// Both link folders exist, are real folders owned by this user and closed to everyone else.
bool LocalLinkFoldersAreSafe();

struct TDdePoke {
  std::string Topic;
  std::string Item;
  std::string Data;  // as sent, the terminating NUL included
};

// The command a poke carries: its data without the terminating NUL.
std::string_view PokedCommand(const TDdePoke& poke);

// Parses one connection's bytes; nullopt when they are not a poke.
std::optional<TDdePoke> ParseLocalPoke(std::string_view message);
std::string FormatLocalPoke(std::string_view topic, std::string_view item, std::string_view data);

// Serves the service until stop is set, calling onPoke for every poke received. Creates the
// link folders (mode 0700) when missing and replaces a stale socket. Throws with a message
// naming the problem when it cannot listen.
void ListenForPokes(std::string_view service, const std::atomic<bool>& stop,
                    const std::function<void(const TDdePoke&)>& onPoke);

}  // namespace zolt
