// How much of a long question or answer the program's break rules leave unshown.

#include "pooltool/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen/print_items.h"
#include "pool/wrapping.h"
#include "support/recording_sink.h"

namespace pellora::pooltool {
namespace {

using testing::RecordingSink;

// Words of four letters and a blank: a blank every fifth position.
std::string words(std::size_t length) {
  std::string text;
  while (text.size() < length) text += text.size() % 5 == 4 ? ' ' : 'w';
  return text;
}

TEST(ShownText, QuestionsThatFitLoseNothing) {
  EXPECT_EQ(questionCharactersLost("T1A01|A " + words(62)), 0);   // 70: one line
  EXPECT_EQ(questionCharactersLost("T1A01|A " + words(180)), 0);  // three lines
}

TEST(ShownText, QuestionBeyondThreeLinesLosesTheRest) {
  // Without a blank each line takes the whole window: 101, then 96 and 96 characters.
  EXPECT_EQ(questionCharactersLost(std::string(400, 'x')), 400 - 101 - 96 - 96);
  EXPECT_EQ(questionCharactersLost(std::string(293, 'x')), 0);
  EXPECT_EQ(questionCharactersLost(std::string(294, 'x')), 1);
}

TEST(ShownText, AnswerBeyondFourLinesLosesTheRest) {
  // The display form "A) " plus the answer; each line takes at most 91 characters.
  EXPECT_EQ(answerCharactersLost(std::string(361, 'x')), 0);
  EXPECT_EQ(answerCharactersLost(std::string(362, 'x')), 1);
  EXPECT_EQ(answerCharactersLost(words(200)), 0);
}

// The count must agree with what the program's own break rules write.
TEST(ShownText, AgreesWithTheProgramsWrapping) {
  for (std::size_t length = 60; length <= 420; ++length) {
    for (const std::string& text : {words(length), std::string(length, 'x')}) {
      const std::string line = "T1A01|A " + text;
      RecordingSink question;
      wrapQuestionText(line, question);
      std::size_t written = 0;
      for (const std::string& shown : question.lines) written += shown.size();
      EXPECT_EQ(static_cast<int>(line.size() - 8 - written), questionCharactersLost(line))
          << "question of " << length;

      RecordingSink answer;
      wrapAnswerText("A) " + text, answer);
      written = 0;
      for (const std::string& shown : answer.lines) written += shown.size();
      written -= 3 * (answer.lines.size() - 1);  // the advance to column 4 of each next line
      EXPECT_EQ(static_cast<int>(text.size() + 3 - written), answerCharactersLost(text))
          << "answer of " << length;
    }
  }
}

}  // namespace
}  // namespace pellora::pooltool
