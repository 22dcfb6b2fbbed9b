#include "pool/record_body.h"

#include <cstddef>
#include <string_view>

#include "pool/wrapping.h"

namespace pellora {
namespace {

// What each answer is shown after: its letter and ") ".
constexpr std::string_view kLetterLeads = "A) B) C) D) ";
constexpr std::size_t kLeadLength = 3;
static_assert(kLetterLeads.size() == kAnswersPerQuestion * kLeadLength);

}  // namespace

void layOutRecordBody(const QuestionRecord& record, RecordLayout& layout,
                      const AnswerOrder& order) {
  std::vector<PrintItem>& items = layout.items;
  layOutQuestionText(record.questionLine, items);
  items.push_back(lineItem(""));
  for (std::size_t answer = 0; answer < record.answers.size(); ++answer) {
    // The pool holds only the answer's text; the letter and ") " are added here, once for each
    // place of the room: from record to record only the answer's text is copied.
    std::string& shown = layout.shown[answer];
    if (shown.size() < kLeadLength) {
      shown.assign(kLetterLeads.substr(answer * kLeadLength, kLeadLength));
    }
    shown.resize(kLeadLength);
    shown += record.answers[order[answer]];
    layOutAnswerText(shown, items);
    items.push_back(lineItem(""));
  }
  items.push_back(lineItem(""));
}

void writeRecordBody(const QuestionRecord& record, PrintSink& sink, const AnswerOrder& order) {
  RecordLayout layout;
  layOutRecordBody(record, layout, order);
  sink.writeItems(layout.items);
}

}  // namespace pellora
