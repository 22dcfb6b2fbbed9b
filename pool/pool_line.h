#pragma once
// What a pool line is, by single character positions (counted from 1).

#include <string>
#include <string_view>

namespace pellora {

enum class LineKind { GroupHeader, QuestionLine, Other };

bool isGroupHeader(std::string_view line);   // character 5 is "["
bool isQuestionLine(std::string_view line);  // character 6 is "|"

// Fields of a QuestionLine.
std::string questionId(std::string_view line);    // characters 1-5
std::string keyLetter(std::string_view line);     // character 7, empty when the line ends before it
std::string questionText(std::string_view line);  // characters 9 on

// The group size of a GroupHeader: positions 9-10 by the number-from-text rule (0 without digits).
float groupSize(std::string_view line);

}  // namespace pellora
