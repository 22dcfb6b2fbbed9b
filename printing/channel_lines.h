#pragma once
// Pool lines read from an open channel, as the program reads its pools in a run and in a printed
// exam.

#include <source_location>
#include <span>
#include <string>

#include "devices/io/channels.h"
#include "pool/question_record.h"

namespace pellora {

class ChannelLineSource final : public PoolLineSource {
 public:
  // A read that fails is reported at `where`, the place that reads the pool.
  ChannelLineSource(ChannelTable& table, int number,
                    std::source_location where = std::source_location::current())
      : table_(table), number_(number), where_(where) {}
  bool atEnd() override { return atEndOfFile(table_, number_, where_); }
  void readInto(std::string& line) override { readLineInto(table_, number_, line, where_); }
  void readLinesInto(std::span<std::string> lines) override {
    pellora::readLinesInto(table_, number_, lines, where_);
  }
  // Lines passed over inside the channel's buffer, without a call for each.
  void skipLines(int count) override { pellora::skipLines(table_, number_, count, where_); }
  bool readLineThat(LineStartTest test, std::string& line) override {
    return pellora::readLineThat(table_, number_, test, line, where_);
  }

 private:
  ChannelTable& table_;
  int number_;
  std::source_location where_;
};

}  // namespace pellora
