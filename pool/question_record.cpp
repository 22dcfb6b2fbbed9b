#include "pool/question_record.h"

namespace pellora {

void readAnswers(PoolLineSource& source, QuestionRecord& record) {
  source.readLinesInto(record.answers);
}

}  // namespace pellora
