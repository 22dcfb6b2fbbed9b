#pragma once
// Pool lines from memory, for tests of what reads pool records.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ground/run_error.h"
#include "pool/question_record.h"

namespace pellora::testing {

class MemoryLines final : public PoolLineSource {
 public:
  explicit MemoryLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool atEnd() override { return next_ == lines_.size(); }
  void readInto(std::string& line) override { line = take(); }
  void skipLines(int count) override {
    for (int line = 0; line < count; ++line) take();
  }
  bool readLineThat(LineStartTest test, std::string& line) override {
    while (!atEnd()) {
      readInto(line);
      if (test.holds(line)) return true;
    }
    return false;
  }
  std::size_t linesRead() const { return next_; }

 private:
  // Past the last line, as the channels' line read does.
  const std::string& take() {
    if (atEnd()) raise(ErrorKind::InputPastEndOfFile);
    return lines_[next_++];
  }
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace pellora::testing
