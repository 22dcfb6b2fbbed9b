#pragma once
// How much of a question or an answer the program can show: it cuts a question into at most
// three lines and an answer into at most four, and drops the rest.

#include <string_view>

namespace pellora::pooltool {

// Characters of the whole QuestionLine (id, "|", key, blank, text) that are never shown.
int questionCharactersLost(std::string_view questionLine);
// Characters of an answer that are never shown; `answer` is the answer line without its letter.
int answerCharactersLost(std::string_view answer);

}  // namespace pellora::pooltool
