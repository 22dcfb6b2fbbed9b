#pragma once
// A question record as the question screen and the printed exam both lay it out.

#include "console/screen/print_items.h"
#include "pool/question_record.h"

namespace pellora {

// The question text wrapped, an empty line, then each answer as "A) " to "D) " and its text
// wrapped, each followed by an empty line, and one more empty line to close the record.
void writeRecordBody(const QuestionRecord& record, PrintSink& sink);

}  // namespace pellora
