#pragma once
// A printer port for tests: a named pipe whose reader collects what the program sends to it.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>

namespace pellora::testing {

class FifoPort {
 public:
  static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

  // Creates the pipe and starts reading. After `closeAfter` bytes the reader goes away, so the
  // next byte the program sends is refused.
  explicit FifoPort(std::filesystem::path path, std::size_t closeAfter = kNoLimit);
  ~FifoPort();
  FifoPort(const FifoPort&) = delete;
  FifoPort& operator=(const FifoPort&) = delete;

  std::string path() const { return path_.string(); }
  // Call once the program has ended: everything that reached the port.
  std::string bytes();

 private:
  void readLoop();

  std::filesystem::path path_;
  std::size_t closeAfter_;
  int fd_ = -1;
  std::string bytes_;
  std::atomic<bool> programEnded_{false};
  std::thread reader_;
};

// A printer that takes nothing: a named pipe whose reader never reads and whose buffer is full.
class StuckPort {
 public:
  explicit StuckPort(std::filesystem::path path);
  ~StuckPort();
  StuckPort(const StuckPort&) = delete;
  StuckPort& operator=(const StuckPort&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
  int reader_ = -1;
};

}  // namespace pellora::testing
