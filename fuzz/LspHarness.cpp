// Any bytes as what a client writes to zoltscript lsp, with "$ROOT" standing for a folder that
// holds a small catalogue (so that inputs can reach its scripts by URI). Whatever comes in, the
// server ends with status 0 or 1, and everything it writes is framed JSON-RPC.
#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "FuzzHarness.h"
#include "app/cli/lsp/LspServer.h"

namespace zolt::fuzz {
namespace {

const std::string& CatalogueFolder() {
  static const std::string folder = [] {
    WriteScratch("zolt.ini",
                 "[afiles]\r\nn0=aliases.ini\r\nn1=more.txt\r\n[rfiles]\r\n"
                 "n0=users.ini\r\nn1=vars.ini\r\nn2=remote.ini\r\n");
    WriteScratch("aliases.ini", "[aliases]\r\nn0=/greet /msg $chan hi $1\r\nn1=/x { greet }\r\n");
    WriteScratch("more.txt", "/twice {\r\n  greet $1 | $greet($2)\r\n}\r\n");
    WriteScratch("remote.ini", "[script]\r\nn0=on 1:JOIN:#:{\r\nn1=greet\r\nn2=}\r\n");
    const std::string mainIni = ScratchPath("zolt.ini");
    return mainIni.substr(0, mainIni.rfind('/'));
  }();
  return folder;
}

std::string Replaced(std::string_view bytes) {
  constexpr std::string_view kRoot = "$ROOT";
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t root = bytes.find(kRoot, at);
    text.append(bytes.substr(at, root - at));
    if (root == std::string_view::npos) break;
    text.append(CatalogueFolder());
    at = root + kRoot.size();
  }
  return text;
}

// The input with "$ROOT" replaced, and the length in each header that counts a body holding it
// grown to match, so that the seeds stay well framed.
std::string WithRoot(std::string_view bytes) {
  constexpr std::string_view kHeader = "Content-Length: ";
  std::string input;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t header = bytes.find(kHeader, at);
    const std::size_t digits = header == std::string_view::npos ? header : header + kHeader.size();
    std::size_t length = 0;
    const char* digitsEnd = nullptr;
    if (digits != std::string_view::npos) {
      const auto parsed =
          std::from_chars(bytes.data() + digits, bytes.data() + bytes.size(), length);
      digitsEnd = parsed.ec == std::errc() ? parsed.ptr : nullptr;
    }
    const std::size_t blank =
        digitsEnd ? bytes.find("\r\n\r\n", digitsEnd - bytes.data()) : std::string_view::npos;
    if (blank == std::string_view::npos || bytes.size() - (blank + 4) < length) {
      input += Replaced(bytes.substr(at));
      break;
    }
    const std::string body = Replaced(bytes.substr(blank + 4, length));
    input += Replaced(bytes.substr(at, header - at));
    input.append(kHeader).append(std::to_string(body.size()));
    input.append(bytes.substr(static_cast<std::size_t>(digitsEnd - bytes.data()),
                              blank + 4 - static_cast<std::size_t>(digitsEnd - bytes.data())));
    input += body;
    at = blank + 4 + length;
  }
  return input;
}

void CheckFramed(std::string_view output) {
  constexpr std::string_view kHeader = "Content-Length: ";
  while (!output.empty()) {
    Check(output.starts_with(kHeader), "a message starts with its length");
    const std::size_t headerEnd = output.find("\r\n\r\n");
    Check(headerEnd != std::string_view::npos, "the header ends with an empty line");
    const std::size_t length = std::stoul(std::string(output.substr(kHeader.size())));
    Check(headerEnd + 4 + length <= output.size(), "the body is as long as its header says");
    const nlohmann::json message =
        nlohmann::json::parse(output.substr(headerEnd + 4, length), nullptr, false);
    Check(message.is_object() && message.value("jsonrpc", "") == "2.0", "a JSON-RPC message");
    output.remove_prefix(headerEnd + 4 + length);
  }
}

}  // namespace

void FuzzLanguageServer(std::string_view bytes) {
  std::istringstream in(WithRoot(bytes));
  std::ostringstream out;
  const int status = lsp::TLspServer(lsp::TLspEnvironment{}, "fuzz").Run(in, out);
  Check(status == 0 || status == 1, "the exit status is 0 or 1");
  CheckFramed(out.str());
}

}  // namespace zolt::fuzz
