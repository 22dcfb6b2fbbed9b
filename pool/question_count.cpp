#include "pool/question_count.h"

#include <string>

namespace pellora {

int practiceQuestionCount(PoolLineSource& source) {
  int count = 0;
  std::string line;
  while (source.readLineThat(kQuestionLineStart, line)) {
    ++count;
    // A record cut short by the end of the pool still counts: the run asks it and stops there.
    for (int answer = 0; answer < kAnswersPerQuestion && !source.atEnd(); ++answer) {
      source.readInto(line);
    }
  }
  return count;
}

int examQuestionCount(PoolLineSource& source) {
  int count = 0;
  std::string line;
  while (source.readLineThat(kGroupHeaderStart, line)) ++count;
  return count;
}

}  // namespace pellora
