#pragma once
// A question record as the question screen and the printed exam both lay it out.

#include <array>
#include <string>
#include <vector>

#include "ground/print_items.h"
#include "pool/answer_order.h"
#include "pool/question_record.h"

namespace pellora {

// The print items of records laid out, and the answers as shown that they are cut from. Kept from
// record to record, a printed exam takes no new room for every question.
struct RecordLayout {
  std::vector<PrintItem> items;
  // "A) " to "D) " and the answer's text; each begins with its letter once it has been used.
  std::array<std::string, kAnswersPerQuestion> shown;
};

// The question text wrapped, an empty line, then each answer as "A) " to "D) " and its text
// wrapped, each followed by an empty line, and one more empty line to close the record; appended
// to `layout.items` as views of `record` and `layout.shown`. The answers stand in `order`: the
// pool's unless they are shuffled.
void layOutRecordBody(const QuestionRecord& record, RecordLayout& layout,
                      const AnswerOrder& order = kPoolOrder);
// The same, written to `sink`.
void writeRecordBody(const QuestionRecord& record, PrintSink& sink,
                     const AnswerOrder& order = kPoolOrder);

}  // namespace pellora
