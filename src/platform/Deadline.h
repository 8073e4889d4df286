// A moment that waits count down to: poll() and its kind take what is left in milliseconds.
#pragma once

#include <chrono>

namespace zolt {

class TDeadline {
 public:
  explicit TDeadline(std::chrono::milliseconds limit)
      : FEnd(std::chrono::steady_clock::now() + limit) {}

  // What is left, never below 0.
  int MillisecondsLeft() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        FEnd - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }
  bool Passed() const { return MillisecondsLeft() == 0; }

 private:
  std::chrono::steady_clock::time_point FEnd;
};

}  // namespace zolt
