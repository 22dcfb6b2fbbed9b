#pragma once
// The question record: a QuestionLine and the four answer lines that follow it, read by one
// function wherever pool records are read (the question screen, the printed exam, the pool tool).

#include <array>
#include <span>
#include <string>

#include "formats/pool_file.h"

namespace pellora {

// Where pool lines come from: the pool channel in the program, a pool file in the pool tool.
class PoolLineSource {
 public:
  virtual ~PoolLineSource() = default;
  virtual bool atEnd() = 0;
  // The next line without its line end.
  virtual void readInto(std::string& line) = 0;
  // The next lines, one into each of `lines`.
  virtual void readLinesInto(std::span<std::string> lines) {
    for (std::string& line : lines) readInto(line);
  }
  // Passes over `count` lines.
  virtual void skipLines(int count) = 0;
  // Passes over lines up to the first that passes `test`, and reads that one into `line`; false,
  // every line passed over, when the data ends first.
  virtual bool readLineThat(LineStartTest test, std::string& line) = 0;
};

struct QuestionRecord {
  std::string questionLine;                              // the whole QuestionLine
  std::array<std::string, kAnswersPerQuestion> answers;  // A to D, as in the file
};

// `record.questionLine` holds a QuestionLine just read from `source`; reads its four answers.
// The answer strings keep their room from record to record. `source` is a PoolLineSource, or one
// of its final kinds, whose reads are then called directly.
template <typename Source>
void readAnswers(Source& source, QuestionRecord& record) {
  source.readLinesInto(record.answers);
}

}  // namespace pellora
