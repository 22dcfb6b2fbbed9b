// The answer history across a change of the pool, in-process: a student's answers on the first
// edition of a pool of our own (fixtures/pool_first.txt), then progress and drills on its
// erratum (two questions reworded, one withdrawn, ids kept) and on its second edition (questions
// renumbered and regrouped, a third reworded, two new).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/answer_history.h"
#include "formats/pool_file.h"
#include "pooltool/fixture.h"
#include "pooltool/study/study_pool.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::TempDir;
using testing::contains;
using testing::fixture;
using testing::runToolOn;
using testing::ToolOutput;

class ChangedPool : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every question of the first edition answered right, one a minute from the last question
    // to the first, T1A01 once more the day before, in a line of six fields as the program wrote
    // them before the content's fingerprint.
    dir.write("tech.txt", fixture("pool_first.txt"));
    const StudyPool first = readStudyPool(path("tech.txt"));
    std::string history;
    for (std::size_t q = 0; q < first.questions.size(); ++q) {
      const QuestionRecord& record = first.questions[q].record;
      HistoryAnswer answer{
          "2027-01-01T10:0" + std::to_string(first.questions.size() - 1 - q) + ":00",
          first.questions[q].id,
          std::string(keyLetter(record.questionLine)),
          std::string(keyLetter(record.questionLine)),
          questionFingerprint(record.questionLine, record.answers),
          RunKind::All,
          contentFingerprint(record.questionLine, record.answers)};
      if (q == 0) {
        HistoryAnswer older = answer;
        older.time = "2026-12-31T10:00:00";
        older.content.reset();
        history += historyLine(older);
      }
      history += historyLine(answer);
    }
    dir.write("history.tsv", history);
  }

  std::string path(const std::string& name) const { return (dir.path() / name).string(); }

  ToolOutput run(std::vector<std::string> words) const {
    return runToolOn(words, {}, UserState{path("history.tsv"), historyDays("2027-01-02T10:00:00")});
  }

  // The ids of the drill pool `drill --changed` writes of tech.txt.
  std::vector<std::string> changedDrill() const {
    const ToolOutput drill = run({"drill", "--changed", path("tech.txt"), path("drill")});
    EXPECT_EQ(drill.status, 0) << drill.err << drill.out;
    std::vector<std::string> ids;
    if (drill.status != 0) return ids;
    for (const PoolQuestion& question : readStudyPool(path("drill/tech.txt")).questions) {
      ids.push_back(question.id);
    }
    return ids;
  }

  TempDir dir;
};

TEST_F(ChangedPool, AnErratumMakesItsRewordedQuestionsChangedAndDropsTheWithdrawnOne) {
  dir.write("tech.txt", fixture("pool_erratum.txt"));
  const ToolOutput json = run({"progress", "--json", dir.path().string()});
  EXPECT_EQ(json.status, 0) << json.err;
  // T1A01 twice (the line of six fields counts as before), T1A03, T1B01, T2A01, T2A03; T1B02 is
  // gone, T1A02 and T2A02 changed.
  EXPECT_TRUE(contains(json.out, "\"questions\": 7, \"seen\": 5, ")) << json.out;
  EXPECT_TRUE(contains(json.out, "\"changed\": 2, ")) << json.out;
  EXPECT_TRUE(contains(json.out, "\"answers\": 6, ")) << json.out;
  EXPECT_TRUE(contains(json.err, "2 answers to questions whose text has changed since"))
      << json.err;

  const ToolOutput text = run({"progress", dir.path().string()});
  EXPECT_TRUE(contains(text.out,
                       "  Questions: 5 of 7 seen, 5 known now, 0 due today\n"
                       "  Changed since last answered: 2 questions (drill --changed gives them)\n"))
      << text.out;
  EXPECT_EQ(changedDrill(), (std::vector<std::string>{"T1A02", "T2A02"}));
}

TEST_F(ChangedPool, InANewEditionMovedQuestionsKeepTheirHistoryAndNothingCountsTwice) {
  dir.write("tech.txt", fixture("pool_second.txt"));
  const ToolOutput before = run({"progress", "--json", dir.path().string()});
  EXPECT_EQ(before.status, 0) << before.err;
  // Moved, and seen: T1A01 (was T1A03), T1B01 (T1A01), T2A01 (T2A03), T2B01 (T1B01), one answer
  // each; the line of six fields cannot follow its question. Changed: T1A02 and T2A02 (their
  // ids answered under the first text), and T1B02, a new question under the id of one withdrawn.
  // T2A03, reworded under a new id, and T2B02, new, are unseen. T2A01's id was answered last
  // under another question, but the question there now moved from T2A03 with its answers.
  EXPECT_TRUE(contains(before.out, "\"questions\": 9, \"seen\": 4, ")) << before.out;
  EXPECT_TRUE(contains(before.out, "\"changed\": 3, ")) << before.out;
  EXPECT_TRUE(contains(before.out, "\"answers\": 4, ")) << before.out;
  EXPECT_EQ(changedDrill(), (std::vector<std::string>{"T1A02", "T1B02", "T2A02"}));
  const ToolOutput unseen = run({"drill", "--unseen", path("tech.txt"), path("unseen")});
  EXPECT_EQ(unseen.status, 0) << unseen.err;
  std::vector<std::string> ids;
  for (const PoolQuestion& question : readStudyPool(path("unseen/tech.txt")).questions) {
    ids.push_back(question.id);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"T1A02", "T1B02", "T2A02", "T2A03", "T2B02"}));

  // Answered again under their new text, T1A02 and T1B02 are no longer changed.
  const StudyPool second = readStudyPool(path("tech.txt"));
  std::string history = dir.read("history.tsv");
  for (const char* id : {"T1A02", "T1B02"}) {
    const QuestionRecord& record = second.find(id)->record;
    history +=
        historyLine({"2027-01-02T09:00:00", id, "A", std::string(keyLetter(record.questionLine)),
                     questionFingerprint(record.questionLine, record.answers), RunKind::All,
                     contentFingerprint(record.questionLine, record.answers)});
  }
  dir.write("history.tsv", history);
  const ToolOutput after = run({"progress", "--json", dir.path().string()});
  EXPECT_TRUE(contains(after.out, "\"questions\": 9, \"seen\": 6, ")) << after.out;
  EXPECT_TRUE(contains(after.out, "\"changed\": 1, ")) << after.out;
  EXPECT_EQ(changedDrill(), (std::vector<std::string>{"T2A02"}));
}

// A history whose every answer is to a question reworded since still has something to say.
TEST_F(ChangedPool, AHistoryOfChangedQuestionsAloneIsShown) {
  std::string history;
  const std::string all = dir.read("history.tsv");
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find('\n', at) + 1;
    const std::string line = all.substr(at, end - at);
    if (line.find("\tT1A02\t") != std::string::npos ||
        line.find("\tT2A02\t") != std::string::npos) {
      history += line;
    }
    at = end;
  }
  dir.write("history.tsv", history);
  dir.write("tech.txt", fixture("pool_second.txt"));
  const ToolOutput text = run({"progress", dir.path().string()});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(contains(text.out,
                       "  Questions: 0 of 9 seen, 0 known now, 0 due today\n"
                       "  Changed since last answered: 2 questions (drill --changed gives them)\n"))
      << text.out;
}

TEST_F(ChangedPool, NothingChangedIsSaidAndWritesNothing) {
  const ToolOutput text = run({"progress", dir.path().string()});
  EXPECT_FALSE(contains(text.out, "Changed since")) << text.out;
  const ToolOutput drill = run({"drill", "--changed", path("tech.txt"), path("drill")});
  EXPECT_EQ(drill.status, 1);
  EXPECT_TRUE(contains(drill.out, "has changed since it was last answered; nothing written"))
      << drill.out;
  EXPECT_FALSE(std::filesystem::exists(path("drill")));
}

}  // namespace
}  // namespace pellora::pooltool
