#include "fifo_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace pellora::testing {

FifoPort::FifoPort(std::filesystem::path path, std::size_t closeAfter)
    : path_(std::move(path)), closeAfter_(closeAfter) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  // Opened before the program runs, so the port is there when the program opens it.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd_ < 0) throw std::runtime_error("cannot open the fifo");
  // A small pipe keeps the writer close behind the reader, so a reader that goes away after
  // `closeAfter` bytes is noticed within a page of output.
  ::fcntl(fd_, F_SETPIPE_SZ, 4096);
  reader_ = std::thread([this] { readLoop(); });
}

FifoPort::~FifoPort() {
  programEnded_ = true;
  if (reader_.joinable()) reader_.join();
}

std::string FifoPort::bytes() {
  programEnded_ = true;
  if (reader_.joinable()) reader_.join();
  return bytes_;
}

void FifoPort::readLoop() {
  std::array<char, 4096> buffer{};
  while (bytes_.size() < closeAfter_) {
    pollfd ready{fd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, 20);
    if (polled < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Nothing readable and no writer gone: the program never opened this port.
    if (polled == 0) {
      if (programEnded_) break;
      continue;
    }
    const std::size_t wanted = std::min(buffer.size(), closeAfter_ - bytes_.size());
    const ssize_t got = ::read(fd_, buffer.data(), wanted);
    if (got > 0) {
      bytes_.append(buffer.data(), static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    break;  // the program closed the port
  }
  ::close(fd_);
}

StuckPort::StuckPort(std::filesystem::path path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
  if (reader_ < 0 || writer < 0) throw std::runtime_error("cannot open the fifo");
  const std::array<char, 4096> block{};
  while (::write(writer, block.data(), block.size()) > 0) {
  }
  while (::write(writer, block.data(), 1) > 0) {
  }
  ::close(writer);  // what it wrote stays in the pipe while the reader is open
}

StuckPort::~StuckPort() {
  ::close(reader_);
}

}  // namespace pellora::testing
