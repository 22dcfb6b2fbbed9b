#pragma once
// A print sink without a line limit that keeps what is written to it, as a disk file would.

#include <cstdint>
#include <string>
#include <vector>

#include "ground/print_items.h"

namespace pellora::testing {

class RecordingSink final : public PrintSink {
 public:
  std::uint8_t column() const override { return static_cast<std::uint8_t>(current.size()); }
  int lineWidth() const override { return kUnlimitedWidth; }
  void putByte(std::uint8_t code, const std::source_location&) override {
    current.push_back(static_cast<char>(code));
  }
  void putLineEnd(const std::source_location&) override {
    lines.push_back(current);
    current.clear();
  }
  // Every line ended so far and the one being written, separated by '\n'.
  std::string text() const {
    std::string all;
    for (const std::string& line : lines) all += line + '\n';
    return all + current;
  }

  std::vector<std::string> lines;
  std::string current;
};

}  // namespace pellora::testing
