// A POSIX file descriptor that is closed on every path.
#pragma once

#include <unistd.h>

namespace zolt {

class TUniqueFd {
 public:
  explicit TUniqueFd(int fd = -1) : FFd(fd) {}
  ~TUniqueFd() { Reset(); }
  TUniqueFd(const TUniqueFd&) = delete;
  TUniqueFd& operator=(const TUniqueFd&) = delete;

  int get() const { return FFd; }
  bool valid() const { return FFd >= 0; }
  void Reset(int fd = -1) {
    if (FFd >= 0) ::close(FFd);
    FFd = fd;
  }
  // Hands the descriptor over; this object no longer closes it.
  int Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
  }
  // Closes now: a write's last error may only show when the file is closed.
  bool Close() {
    const int fd = FFd;
    FFd = -1;
    return ::close(fd) == 0;
  }

 private:
  int FFd;
};

}  // namespace zolt
