#include "DdeLocalLink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "DdeClientConv.h"
#include "Deadline.h"
#include "FileIO.h"
#include "Messages.h"
#include "UniqueFd.h"

namespace zolt {
namespace {

constexpr int kConnectAndSendLimitMs = 100;
constexpr int kListenerPollMs = 100;
constexpr int kReceiveLimitMs = 2000;
constexpr std::size_t kLargestPoke = 1 << 20;

std::string LinkRoot() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return std::string(runtime) + "/zoltscript";
  return "/tmp/zoltscript-" + std::to_string(::geteuid());
}

std::string LinkFolder() {
  return LinkRoot() + "/dde";
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Connects without ever blocking: a stale socket or a full queue fails at once.
int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  if (!FillAddress(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, std::string_view bytes, int limitMs) {
  const TDeadline deadline(std::chrono::milliseconds{limitMs});
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd waitFor{fd, POLLOUT, 0};
    if (::poll(&waitFor, 1, deadline.MillisecondsLeft()) <= 0) return false;
  }
  return true;
}

std::string ReceiveAll(int fd) {
  const TDeadline deadline(std::chrono::milliseconds{kReceiveLimitMs});
  std::string bytes;
  char buffer[4096];
  while (bytes.size() <= kLargestPoke) {
    pollfd waitFor{fd, POLLIN, 0};
    if (::poll(&waitFor, 1, deadline.MillisecondsLeft()) <= 0) break;
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

class LocalSocketTransport : public TDdeTransport {
 public:
  bool Connect(const std::string& service, const std::string& topic) override {
    Disconnect();
    const std::optional<std::string> path = LocalLinkSocketPath(service);
    if (!path || !LocalLinkFoldersAreSafe()) return false;
    FSocket.Reset(ConnectTo(*path));
    FTopic = topic;
    return FSocket.valid();
  }

  bool Poke(const std::string& item, std::string_view data) override {
    return FSocket.valid() &&
           SendAll(FSocket.get(), FormatLocalPoke(FTopic, item, data), kConnectAndSendLimitMs);
  }

  void Disconnect() override { FSocket.Reset(); }

 private:
  TUniqueFd FSocket;
  std::string FTopic;
};

}  // namespace

bool IsSafeServiceName(std::string_view service) {
  return !service.empty() && service != "." && service != ".." &&
         service.find('/') == std::string_view::npos &&
         service.find('\0') == std::string_view::npos;
}

std::optional<std::string> LocalLinkSocketPath(std::string_view service) {
  if (!IsSafeServiceName(service)) return std::nullopt;
  return LinkFolder() + "/" + std::string(service);
}

bool LocalLinkFoldersAreSafe() {
  return IsPrivateFolder(LinkRoot()) && IsPrivateFolder(LinkFolder());
}

std::string FormatLocalPoke(std::string_view topic, std::string_view item, std::string_view data) {
  std::string message("POKE", 4);
  message.push_back('\0');
  message.append(topic).push_back('\0');
  message.append(item).push_back('\0');
  message.append(data);
  return message;
}

std::string_view PokedCommand(const TDdePoke& poke) {
  std::string_view command = poke.Data;
  if (!command.empty() && command.back() == '\0') command.remove_suffix(1);
  return command;
}

std::optional<TDdePoke> ParseLocalPoke(std::string_view message) {
  constexpr std::string_view kHeader("POKE\0", 5);
  if (message.substr(0, kHeader.size()) != kHeader) return std::nullopt;
  message.remove_prefix(kHeader.size());
  const std::size_t topicEnd = message.find('\0');
  if (topicEnd == std::string_view::npos) return std::nullopt;
  const std::size_t itemEnd = message.find('\0', topicEnd + 1);
  if (itemEnd == std::string_view::npos) return std::nullopt;
  return TDdePoke{std::string(message.substr(0, topicEnd)),
                  std::string(message.substr(topicEnd + 1, itemEnd - topicEnd - 1)),
                  std::string(message.substr(itemEnd + 1))};
}

void ListenForPokes(std::string_view service, const std::atomic<bool>& stop,
                    const std::function<void(const TDdePoke&)>& onPoke) {
  const std::optional<std::string> path = LocalLinkSocketPath(service);
  if (!path) RaiseError("Invalid service name %s", {service});
  EnsurePrivateFolder(LinkRoot());
  EnsurePrivateFolder(LinkFolder());

  struct stat existing {};
  if (::lstat(path->c_str(), &existing) == 0) {
    if (!S_ISSOCK(existing.st_mode)) RaiseError("%s is in the way", {*path});
    TUniqueFd probe(ConnectTo(*path));
    if (probe.valid()) RaiseError("Service %s already has a listener", {service});
    ::unlink(path->c_str());  // stale: its listener is gone
  }
  sockaddr_un address{};
  if (!FillAddress(*path, address)) RaiseError("Socket path too long: %s", {*path});
  TUniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!listener.valid() ||
      ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener.get(), 16) != 0) {
    RaiseError("Cannot listen on %s", {*path});
  }
  while (!stop.load()) {
    pollfd waitFor{listener.get(), POLLIN, 0};
    if (::poll(&waitFor, 1, kListenerPollMs) <= 0) continue;
    TUniqueFd connection(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection.valid()) continue;
    if (const auto poke = ParseLocalPoke(ReceiveAll(connection.get()))) onPoke(*poke);
  }
  ::unlink(path->c_str());
}

#ifndef _WIN32
std::unique_ptr<TDdeTransport> MakeDdeTransport() {
  return std::make_unique<LocalSocketTransport>();
}
#endif

}  // namespace zolt
