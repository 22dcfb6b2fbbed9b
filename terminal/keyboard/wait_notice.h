#pragma once
// A line that says why the program waits (another program holds a file it is to write): shown on
// the bottom row once the wait has lasted a second, and taken away when the wait ends, the row
// as it was. A wait that ends sooner shows nothing, and the screen after any wait is the screen
// before it.

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/keyboard/console_io.h"

namespace pellora {

inline constexpr std::chrono::milliseconds kWaitNoticeAfter{1000};

class WaitNotice {
 public:
  WaitNotice(ConsoleIo& io, std::string_view text) : io_(io), text_(text) {}
  ~WaitNotice();
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

  // Asked while the wait goes on, from its start: shows the line once a second has passed since
  // the first time it was asked.
  void during();

 private:
  ConsoleIo& io_;
  std::string text_;
  std::optional<std::chrono::steady_clock::time_point> since_;
  std::optional<std::array<Cell, kScreenColumns>> covered_;  // the row under the line, once shown
};

}  // namespace pellora
