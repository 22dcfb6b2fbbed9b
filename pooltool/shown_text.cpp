#include "pooltool/shown_text.h"

#include <string>

namespace pellora::pooltool {

namespace {

// The break rules search 31 positions from a window start for a blank.
constexpr int kWindow = 31;
constexpr int kQuestionShortLine = 70;
constexpr int kQuestionFirstStart = 70;
constexpr int kQuestionNextStart = 65;
constexpr int kQuestionLines = 3;
constexpr int kAnswerStart = 60;
constexpr int kAnswerLines = 4;

// Offset from `start` (a position from 1) of the first blank in the window; 31 when none.
int breakOffset(std::string_view text, int start) {
  for (int offset = 0; offset < kWindow; ++offset) {
    const int position = start + offset;
    if (position <= static_cast<int>(text.size()) &&
        text[static_cast<std::size_t>(position - 1)] == ' ') {
      return offset;
    }
  }
  return kWindow;
}

// Cuts `text` into lines of `start` + offset characters, `lines` times at most; gives what is
// left after the last line.
int leftAfter(std::string_view text, int firstStart, int nextStart, int lines) {
  int start = firstStart;
  for (int line = 0; line < lines; ++line) {
    const int taken = start + breakOffset(text, start);
    const int rest = static_cast<int>(text.size()) - taken;
    if (rest <= 0) return 0;
    text = text.substr(static_cast<std::size_t>(taken));
    start = nextStart;
  }
  return static_cast<int>(text.size());
}

}  // namespace

int questionCharactersLost(std::string_view questionLine) {
  if (static_cast<int>(questionLine.size()) <= kQuestionShortLine) return 0;
  return leftAfter(questionLine, kQuestionFirstStart, kQuestionNextStart, kQuestionLines);
}

int answerCharactersLost(std::string_view answer) {
  const std::string shown = "A) " + std::string(answer);  // the display form
  return leftAfter(shown, kAnswerStart, kAnswerStart, kAnswerLines);
}

}  // namespace pellora::pooltool
