#pragma once
// The fixed-column break rules for question and answer texts, on any sink.

#include <string_view>

#include "console/screen/print_items.h"

namespace pellora {

// `line` is the whole QuestionLine; writes one to three lines from its character 9.
void wrapQuestionText(std::string_view line, PrintSink& sink);
// `line` is the display form "A) " + answer; writes one to four lines.
void wrapAnswerText(std::string_view line, PrintSink& sink);

}  // namespace pellora
