#include "pool/record_body.h"

#include <cstddef>
#include <source_location>
#include <string>

#include "pool/wrapping.h"

namespace pellora {

void writeRecordBody(const QuestionRecord& record, PrintSink& sink, const AnswerOrder& order) {
  std::string shown;
  writeRecordBody(record, sink, shown, order);
}

void writeRecordBody(const QuestionRecord& record, PrintSink& sink, std::string& shown,
                     const AnswerOrder& order) {
  wrapQuestionText(record.questionLine, sink);
  writeEmptyLine(sink);
  for (std::size_t answer = 0; answer < record.answers.size(); ++answer) {
    // The pool holds only the answer's text; the letter and ") " are added here.
    shown.assign({static_cast<char>('A' + answer), ')', ' '});
    shown += record.answers[order[answer]];
    wrapAnswerText(shown, sink);
    writeEmptyLine(sink);
  }
  writeEmptyLine(sink);
}

}  // namespace pellora
