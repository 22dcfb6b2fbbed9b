// A run whose answers were shown in a new order, reviewed: the review shows the pool's order
// and the answer given in the pool's letter.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "formats/answer_history.h"
#include "pooltool/fixture.h"
#include "support/grid_text.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::poolBytes;
using pellora::testing::ProgramScript;
using pellora::testing::rowTextTrimmed;
using pellora::testing::TempDir;
using testing::contains;
using testing::ToolOutput;

TEST(ShuffledReview, ShowsThePoolsOrderAndTheAnswerGivenInThePoolsLetter) {
  TempDir dir;
  const std::string answers[] = {"alpha", "bravo", "charlie", "delta"};
  dir.write("tech.txt", poolBytes({"T1A [    1] Rules", "T1A01|C Which word is third?", answers[0],
                                   answers[1], answers[2], answers[3]}));
  ProgramScript script;
  script.keys = "1\rC\r\r\r";
  script.keyChunk = 1;
  script.shuffleAnswers = true;
  const auto result = pellora::testing::runScripted(dir.path(), script);
  // The answer shown at C, and so the one given.
  const auto asking =
      std::find_if(result.keyWaits.begin(), result.keyWaits.end(),
                   [](const Console& c) { return rowTextTrimmed(c, 14) == "Answer ?"; });
  ASSERT_NE(asking, result.keyWaits.end());
  const std::string shownC = rowTextTrimmed(*asking, 9).substr(3);
  char given = 0;
  for (int i = 0; i < 4; ++i) {
    if (answers[i] == shownC) given = static_cast<char>('A' + i);
  }
  ASSERT_NE(given, 0) << shownC;
  ASSERT_NE(given, 'C') << "this clock's order gives C at C: no miss to review";

  const ToolOutput review = testing::runToolOn(
      {"review", dir.path().string()}, {},
      UserState{(dir.path() / "history.tsv").string(), historyDays("2001-03-16T10:00:00")});
  EXPECT_EQ(review.status, 0) << review.err;
  EXPECT_TRUE(contains(review.out, "    A) alpha\n    B) bravo\n  * C) charlie\n    D) delta\n"))
      << review.out;
  EXPECT_TRUE(contains(review.out, "Your answer: " + std::string(1, given) + " ")) << review.out;
}

}  // namespace
}  // namespace pellora::pooltool
