#include "pool/question_record.h"

namespace pellora {

void readAnswers(PoolLineSource& source, QuestionRecord& record) {
  for (std::string& answer : record.answers) source.readInto(answer);
}

}  // namespace pellora
