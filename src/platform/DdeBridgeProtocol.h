// How `zoltscript bridge` talks to its Windows program under Wine (zoltscript-bridge.exe)
// through that program's standard input and output. Plain C++ with no Qt: both ends build it.
//
// A request is four fields: service, topic, item and the command (without the terminating
// NUL, which the Windows transport adds). Each field is its length in decimal, ":", then its
// bytes, so any byte may appear in a field. Every request gets one answer line: one of the
// words below, then LF.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace zolt {

inline constexpr std::string_view kBridgeSent = "sent";
inline constexpr std::string_view kBridgeNoServer = "no-server";
inline constexpr std::string_view kBridgeRefused = "refused";

struct TBridgeRequest {
  std::string Service;
  std::string Topic;
  std::string Item;
  std::string Command;
};

std::string FormatBridgeRequest(const TBridgeRequest& request);

// Reads the next request; nullopt at the end of input or on bytes that are not a request.
std::optional<TBridgeRequest> ReadBridgeRequest(std::FILE* input);

}  // namespace zolt
