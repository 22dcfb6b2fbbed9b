#pragma once
// Pool lines read from a pool file's bytes held whole, by the same line rules as the program's
// channels: the pool tool reads its pools so, without the program's channels.

#include <string>
#include <string_view>

#include "formats/line_rules.h"
#include "pool/question_record.h"

namespace pellora {

class TextLineSource final : public PoolLineSource {
 public:
  // `bytes` stay the caller's while the lines are read.
  explicit TextLineSource(std::string_view bytes) : lines_(bytes) {}
  bool atEnd() override { return lines_.atEnd(); }
  // A read past the end of the data is "Input past end of file", as on a channel.
  void readInto(std::string& line) override;
  void skipLines(int count) override;
  bool readLineThat(LineStartTest test, std::string& line) override;

 private:
  TextLines lines_;
};

}  // namespace pellora
