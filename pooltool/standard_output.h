#pragma once
// Standard output written through the system-call seam, so that output that is lost (a full
// disk, /dev/full) is known with its reason, and a run whose output is lost does not end as if
// it had been shown.

#include <array>
#include <ostream>
#include <streambuf>

namespace pellora::pooltool {

class DescriptorOutput final : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd);
  ~DescriptorOutput() override;  // writes what is left, if not finished
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  // Writes what is left and closes the descriptor: 0, or the errno of the first write or of the
  // close that failed. Nothing is written after it.
  int finish();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void drain();

  int fd_;
  int error_ = 0;  // of the first write that failed; later output is dropped
  bool finished_ = false;
  std::array<char, 1 << 16> buffer_{};
};

// While it lives, `stream` (standard error) brings `output` up to date before each of its own
// writes, so that the two keep the order they were written in where they meet (a terminal).
class TiedStream {
 public:
  TiedStream(std::ostream& stream, std::ostream& output)
      : stream_(stream), before_(stream.tie(&output)) {}
  ~TiedStream() { stream_.tie(before_); }
  TiedStream(const TiedStream&) = delete;
  TiedStream& operator=(const TiedStream&) = delete;

 private:
  std::ostream& stream_;
  std::ostream* before_;
};

// Finishes standard output; output that was lost is said on `err` and turns `status` into the
// trouble status.
int finishStandardOutput(DescriptorOutput& output, int status, std::ostream& err);

}  // namespace pellora::pooltool
