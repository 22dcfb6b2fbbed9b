#include "pool/question_record.h"

namespace pellora {

void PoolLineSource::skipLines(int count) {
  for (int line = 0; line < count; ++line) skip();
}

bool PoolLineSource::readLineThat(LineStartTest test, std::string& line) {
  while (!atEnd()) {
    readInto(line);
    if (test.holds(line)) return true;
  }
  return false;
}

void readAnswers(PoolLineSource& source, QuestionRecord& record) {
  for (std::string& answer : record.answers) source.readInto(answer);
}

}  // namespace pellora
