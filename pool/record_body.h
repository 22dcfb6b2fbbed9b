#pragma once
// A question record as the question screen and the printed exam both lay it out.

#include <string>

#include "ground/print_items.h"
#include "pool/answer_order.h"
#include "pool/question_record.h"

namespace pellora {

// The question text wrapped, an empty line, then each answer as "A) " to "D) " and its text
// wrapped, each followed by an empty line, and one more empty line to close the record. The
// answers stand in `order`: the pool's unless they are shuffled.
void writeRecordBody(const QuestionRecord& record, PrintSink& sink,
                     const AnswerOrder& order = kPoolOrder);
// The same, with `shown` as the room for each answer as shown: a printed exam keeps it from
// record to record rather than take new room for every question.
void writeRecordBody(const QuestionRecord& record, PrintSink& sink, std::string& shown,
                     const AnswerOrder& order = kPoolOrder);

}  // namespace pellora
