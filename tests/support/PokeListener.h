// A running client's end of the link, for tests: it listens for one service in a runtime folder
// of its own (XDG_RUNTIME_DIR points there while it lives) and collects every poke.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/DdeClientConv.h"
#include "platform/DdeLocalLink.h"
#include "support/TestFiles.h"

namespace zolt::test {

class PokeListener {
 public:
  explicit PokeListener(const std::string& service) : FService(service) {
    ::setenv("XDG_RUNTIME_DIR", FRuntime.Path("").c_str(), 1);
    FListener = std::thread([this, service] {
      ListenForPokes(service, FStop, [this](const TDdePoke& poke) {
        std::lock_guard lock(FMutex);
        FPokes.push_back(poke);
      });
    });
    const std::string socket = *LocalLinkSocketPath(service);
    struct stat info {};
    for (int i = 0; i < 200 && ::stat(socket.c_str(), &info) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~PokeListener() { Stop(); }
  PokeListener(const PokeListener&) = delete;
  PokeListener& operator=(const PokeListener&) = delete;

  // Every poke received before this call. The listener takes connections in the order they
  // were made, so a poke of its own, sent now, marks where they end.
  std::vector<TDdePoke> Pokes() {
    TDdeClientConv marker;
    marker.SetLink(FService, kMarkerTopic);
    if (marker.OpenLink()) marker.PokeData(" ", "end");
    marker.CloseLink();
    for (int i = 0; i < 500 && !MarkerArrived(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Stop();
    std::lock_guard lock(FMutex);
    std::vector<TDdePoke> pokes;
    for (const TDdePoke& poke : FPokes) {
      if (poke.Topic == kMarkerTopic) return pokes;
      pokes.push_back(poke);
    }
    ADD_FAILURE() << "the listener did not get its own marker";
    return pokes;
  }

  void Stop() {
    if (!FListener.joinable()) return;
    FStop = true;
    FListener.join();
  }

  // A path in the runtime folder that holds the link's folders.
  std::string RuntimePath(const std::string& relative) const { return FRuntime.Path(relative); }

 private:
  static constexpr const char* kMarkerTopic = "END OF TEST";

  bool MarkerArrived() {
    std::lock_guard lock(FMutex);
    for (const TDdePoke& poke : FPokes) {
      if (poke.Topic == kMarkerTopic) return true;
    }
    return false;
  }

  std::string FService;
  ScratchDir FRuntime;
  std::atomic<bool> FStop{false};
  std::thread FListener;
  std::mutex FMutex;
  std::vector<TDdePoke> FPokes;
};

}  // namespace zolt::test
