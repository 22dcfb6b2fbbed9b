#include "pooltool/standard_output.h"

#include <cstring>

#include "devices/system/system_calls.h"
#include "pooltool/exit_status.h"
#include "pooltool/file_output.h"

namespace pellora::pooltool {

DescriptorOutput::DescriptorOutput(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorOutput::~DescriptorOutput() {
  if (!finished_) drain();
}

void DescriptorOutput::drain() {
  const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (finished_ || error_ != 0 || pending.empty()) return;
  const int written = writeAll(fd_, pending);
  if (written != 0) error_ = writeErrno(written);
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  drain();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DescriptorOutput::sync() {
  drain();
  return error_ == 0 ? 0 : -1;
}

int DescriptorOutput::finish() {
  drain();
  finished_ = true;
  // Some file systems report a full disk only at the close.
  if (const int closed = FileDescriptor(fd_).close(); error_ == 0) error_ = closed;
  return error_;
}

int finishStandardOutput(DescriptorOutput& output, int status, std::ostream& err) {
  const int error = output.finish();
  if (error == 0) return status;
  err << "pellora-pool: cannot write to standard output: " << std::strerror(error) << '\n';
  return kTrouble;
}

}  // namespace pellora::pooltool
