#pragma once
// The fixed-column break rules for question and answer texts, on any sink.

#include <string_view>

#include "ground/print_items.h"

namespace pellora {

// `line` is the whole QuestionLine; writes it from its character 9, in as many lines as it takes.
void wrapQuestionText(std::string_view line, PrintSink& sink);
// `line` is the display form "A) " + answer; writes it whole, later lines from column 4.
void wrapAnswerText(std::string_view line, PrintSink& sink);

}  // namespace pellora
