#pragma once
// The fixed-column break rules for question and answer texts, laid out for any sink.

#include <string_view>
#include <vector>

#include "ground/print_items.h"

namespace pellora {

// `line` is the whole QuestionLine: its text from character 9, in as many lines as it takes,
// appended to `items` as views of `line`.
void layOutQuestionText(std::string_view line, std::vector<PrintItem>& items);
// `line` is the display form "A) " + answer: the whole of it, later lines from column 4, appended
// to `items` as views of `line`.
void layOutAnswerText(std::string_view line, std::vector<PrintItem>& items);

}  // namespace pellora
