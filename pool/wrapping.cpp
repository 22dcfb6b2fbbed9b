// Question and answer texts are single long pool lines; these rules cut them at fixed columns so a
// question looks the same on the screen and on paper.

#include "pool/wrapping.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellora {
namespace {

constexpr std::size_t kQuestionLengthLimit = 70;  // longer QuestionLines are cut
constexpr std::size_t kQuestionFirstWindowStart = 70;
constexpr std::size_t kQuestionFirstLineStart = 9;
constexpr std::size_t kQuestionContinuationWindowStart = 65;
constexpr std::size_t kAnswerWindowStart = 60;
constexpr std::size_t kWindowLength = 31;                // offsets 0 to 30
constexpr std::size_t kNoBlankOffset = 31;               // when the window holds no blank
constexpr std::int16_t kQuestionContinuationColumn = 1;  // no indentation
constexpr std::int16_t kAnswerContinuationColumn = 4;

// The offset from `start` (a position from 1) of the first blank among the window's positions.
// The window's positions past the end of the text hold no blank.
std::size_t breakOffset(std::string_view text, std::size_t start) {
  if (start > text.size()) return kNoBlankOffset;
  const std::size_t offset = text.substr(start - 1, kWindowLength).find(' ');
  return offset == std::string_view::npos ? kNoBlankOffset : offset;
}

// Positions `from` to `to` (from 1), clipped to the text.
std::string_view positions(std::string_view text, std::size_t from, std::size_t to) {
  if (from > text.size() || to < from) return {};
  return text.substr(from - 1, to - from + 1);
}

// The lines after the first, each cut from the remainder of the one before by the break search
// from `windowStart` and written from `column`, until the remainder is used up. `end` is where
// the first line ended; a remainder count of exactly 0 still gives one (empty) line.
void layOutLaterLines(std::string_view rest, std::size_t end, std::size_t windowStart,
                      std::int16_t column, std::vector<PrintItem>& items) {
  while (end <= rest.size()) {
    rest = rest.substr(end);
    end = windowStart + breakOffset(rest, windowStart);
    items.push_back(lineItem(positions(rest, 1, end), column));
  }
}

}  // namespace

// A text is laid out whole: the later lines go on by one rule until the text is used up.
void layOutQuestionText(std::string_view line, std::vector<PrintItem>& items) {
  if (line.size() <= kQuestionLengthLimit) {
    items.push_back(lineItem(positions(line, kQuestionFirstLineStart, line.size())));
    return;
  }
  const std::size_t end = kQuestionFirstWindowStart + breakOffset(line, kQuestionFirstWindowStart);
  items.push_back(lineItem(positions(line, kQuestionFirstLineStart, end)));
  layOutLaterLines(line, end, kQuestionContinuationWindowStart, kQuestionContinuationColumn, items);
}

void layOutAnswerText(std::string_view line, std::vector<PrintItem>& items) {
  const std::size_t end = kAnswerWindowStart + breakOffset(line, kAnswerWindowStart);
  items.push_back(lineItem(positions(line, 1, end)));
  layOutLaterLines(line, end, kAnswerWindowStart, kAnswerContinuationColumn, items);
}

}  // namespace pellora
