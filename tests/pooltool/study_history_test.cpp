// The study commands over an answer history that the program's own runs wrote, in-process: the
// figures of progress, the answer review shows, and drill pools of what is due or unseen, which
// the program then asks; all at a fixed time.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "formats/answer_history.h"
#include "pooltool/command_table.h"
#include "pooltool/fixture.h"
#include "pooltool/study/study_pool.h"
#include "support/bounded_run.h"
#include "support/grid_text.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::cellsText;
using pellora::testing::endsWithin;
using pellora::testing::ProgramResult;
using pellora::testing::ProgramScript;
using pellora::testing::rowTextTrimmed;
using pellora::testing::runScripted;
using pellora::testing::TempDir;
using testing::contains;
using testing::runToolOn;
using testing::sourceFile;
using testing::ToolOutput;

using Output = ToolOutput;

class StudyHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("tech.txt", sourceFile("examples/tech.txt"));
    // T1A01 B right, T1A02 missed with A, T1A03 and T1A04 right, T1A05 missed with B, then X.
    practise(dir.path(), "1\rB\rA\r\rA\rC\rB\r\rX\r\r");
  }

  std::string historyPath() const { return (dir.path() / "history.tsv").string(); }

  // A run of the program in `where` that writes to the same history.
  ProgramResult practise(const std::filesystem::path& where, const std::string& keys) const {
    ProgramScript script;
    script.keys = keys;
    script.keyChunk = 1;
    script.historyPath = historyPath();
    return runScripted(where, script);
  }

  // The command at `when`, a time of the history's form.
  Output run(std::vector<std::string> args, const std::string& when,
             const OutputStyle& style = {}) const {
    return runToolOn(args, style, UserState{historyPath(), historyDays(when)});
  }

  TempDir dir;
};

TEST_F(StudyHistory, TheProgramsRunsWriteTheLinesTheCommandsRead) {
  const std::string history = dir.read("history.tsv");
  EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 5) << history;
  EXPECT_TRUE(contains(history, "2001-03-15T14:22:05\tT1A02\tA\tD\t")) << history;
}

TEST_F(StudyHistory, ProgressShowsSeenKnownAndDueAndEachSubelementsRecentRate) {
  struct Case {
    const char* when;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases = {
      // The same day: the three right answers are known, and the two misses are due again.
      {"2001-03-15T18:00:00",
       {"  Questions: 5 of 30 seen, 3 known now, 2 due today\n",
        "    T1    60%  of 5     STATION RULES AND LICENCES", "    T2      -           ON THE AIR",
        "  Readiness: ", "    likely ", "  Misses expected at the next exam, per subelement\n",
        "    T1   ", " of 4", "missed at "}},
      // A day on the misses are due; two days on the right answers too, which are still known
      // (a stability of 2.3 days), and a day after that they are no longer known.
      {"2001-03-16T09:00:00", {"  Questions: 5 of 30 seen, 3 known now, 2 due today\n"}},
      {"2001-03-17T09:00:00", {"  Questions: 5 of 30 seen, 3 known now, 5 due today\n"}},
      {"2001-03-18T09:00:00", {"  Questions: 5 of 30 seen, 0 known now, 5 due today\n"}},
  };
  for (const Case& c : cases) {
    const Output result = run({"progress", dir.path().string()}, c.when);
    EXPECT_EQ(result.status, 0) << result.err;
    for (const std::string& part : c.parts) {
      EXPECT_TRUE(contains(result.out, part)) << c.when << ": " << part << "\n" << result.out;
    }
  }
}

TEST_F(StudyHistory, ProgressAsJsonIsOneObjectWithAnElementsArray) {
  const std::string log = (dir.path() / "PELLORA.LOG").string();
  const Output result =
      run({"progress", "--json", "--log=" + log, dir.path().string()}, "2001-03-16T09:00:00");
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string& json = result.out;
  const std::string tech = (dir.path() / "tech.txt").string();
  for (const std::string& part : {
           "{\"elements\": [{\"element\": 2, \"name\": \"Technician\", \"pool\": \"" + tech +
               "\", \"questions\": 30, \"seen\": 5, \"known\": 3, \"due\": 2, \"changed\": 0, "
               "\"readiness\": 0.",
           std::string("\"readiness_from\": \"history\", \"most_misses_to_pass\": 2, \"runs\": 1, "
                       "\"exams\": 0, \"answers\": 5, \"subelements\": [{\"subelement\": \"T1\", "
                       "\"answers\": 5, \"right\": 3, \"rate\": 0.6000, \"exam_questions\": 4, "
                       "\"expected_misses\": 1."),
           std::string("{\"subelement\": \"T2\", \"answers\": 0, \"right\": 0, \"rate\": null, "
                       "\"exam_questions\": 1, \"expected_misses\": 0."),
           std::string(
               "{\"element\": 3, \"name\": \"General\", \"pool\": null, \"questions\": "
               "null, \"seen\": 0, \"known\": 0, \"due\": 0, \"changed\": 0, \"readiness\": null"),
           std::string("\"element\": 4, "),
       }) {
    EXPECT_TRUE(contains(json, part)) << part << "\n" << json;
  }
  // The range holds the point.
  const auto value = [&](const std::string& name) {
    const std::size_t at = json.find("\"" + name + "\": ");
    return at == std::string::npos ? -1.0 : std::stod(json.substr(at + name.size() + 4));
  };
  EXPECT_LE(value("readiness_low"), value("readiness"));
  EXPECT_GE(value("readiness_high"), value("readiness"));
  EXPECT_GE(value("readiness_low"), 0);
  for (const char* part : {"\"backtest\": {\"exams\": 0, "
                           "\"mean_chance\": null, \"passed\": 0, \"brier\": null}",
                           "\"fit\": {\"feedback_teaches\": 0."}) {
    EXPECT_TRUE(contains(json, part)) << part << "\n" << json;
  }
  EXPECT_EQ(json.find('\n'), json.size() - 1);
  EXPECT_TRUE(json.ends_with("\"fit\": null}]}\n")) << json;
}

// The backtest of a history of exams written here: before the first answer every group is
// missed at one half, so the chance to pass 10 groups with at most 2 misses is
// (1 + 10 + 45) / 2^10; that exam is whole and passed with one miss. The exam after it stops
// at its fourth group and does not count.
TEST_F(StudyHistory, ProgressTakesTheChanceBeforeEachWholePracticeExam) {
  const StudyPool pool = readStudyPool((dir.path() / "tech.txt").string());
  ASSERT_EQ(pool.groups.size(), 10u);
  std::string lines;
  for (const int exam : {0, 1}) {
    for (std::size_t g = 0; g < (exam == 0 ? pool.groups.size() : 4); ++g) {
      const PoolQuestion& question =
          pool.questions[static_cast<std::size_t>(pool.groups[g].questions.front())];
      HistoryAnswer answer;
      answer.time = historyTime(2001, 3, 16 + exam, 10, 0, static_cast<int>(g));
      answer.id = question.id;
      answer.key = std::string(1, question.record.questionLine[6]);
      answer.answer = g == 3 ? "Z" : answer.key;
      answer.fingerprint =
          questionFingerprint(question.record.questionLine, question.record.answers);
      answer.kind = RunKind::Exam;
      lines += historyLine(answer);
    }
  }
  dir.write("history.tsv", lines);
  const Output result = run({"progress", "--json", dir.path().string()}, "2001-03-18T09:00:00");
  EXPECT_EQ(result.status, 0) << result.err;
  // (1 - 56/1024)^2 = 0.893616...
  EXPECT_TRUE(contains(result.out,
                       "\"backtest\": {\"exams\": 1, \"mean_chance\": 0.0547, "
                       "\"passed\": 1, \"brier\": 0.8936}"))
      << result.out;
  const Output text = run({"progress", dir.path().string()}, "2001-03-18T09:00:00");
  EXPECT_TRUE(contains(text.out, "  Your last practice exam: 5% beforehand; you passed it.\n"))
      << text.out;
}

// Read a block at a time, a long history counts every line, those across a block's end too.
TEST_F(StudyHistory, ALongHistoryCountsEveryLine) {
  const std::string five = dir.read("history.tsv");
  std::string many;
  for (int i = 0; i < 4000; ++i) many += five;
  ASSERT_GT(many.size(), 4u << 16);
  dir.write("history.tsv", many);
  const std::string log = (dir.path() / "PELLORA.LOG").string();
  const Output result =
      run({"progress", "--json", "--log=" + log, dir.path().string()}, "2001-03-16T09:00:00");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(result.out, "\"answers\": 20000, ")) << result.out;
}

// A line far longer than any answer's, across many blocks, is one line that is not an answer;
// the answers around it count.
TEST_F(StudyHistory, ALineLongerThanAnyAnswerIsPassedOver) {
  const std::string five = dir.read("history.tsv");
  dir.write("history.tsv", five + std::string(1 << 20, 'x') + "\n" + five);
  const std::string log = (dir.path() / "PELLORA.LOG").string();
  const Output result =
      run({"progress", "--json", "--log=" + log, dir.path().string()}, "2001-03-16T09:00:00");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(result.out, "\"answers\": 10, ")) << result.out;
  EXPECT_TRUE(contains(result.err, "history.tsv:6: a line that is not an answer; passed over"))
      << result.err;
}

// A history that is no plain file is left out with a warning; a named pipe is not waited on.
TEST_F(StudyHistory, AHistoryThatIsNoPlainFileIsLeftOut) {
  const std::string history = historyPath();
  std::filesystem::remove(history);
  ASSERT_EQ(::mkfifo(history.c_str(), 0600), 0);
  const std::string out = (dir.path() / "out").string();
  const std::string tech = (dir.path() / "tech.txt").string();
  EXPECT_TRUE(endsWithin(std::chrono::seconds(30), [&] {
    const Output result = run({"drill", "--unseen", tech, out}, "2001-03-16T09:00:00");
    return result.status == 0 &&
                   contains(result.err, "warning: the answer history: cannot read " + history +
                                            ": not a plain file; it is left out\n")
               ? 0
               : 1;
  }));
  // Every question is unseen when the history is left out.
  const std::string pool = sourceFile("examples/tech.txt");
  const std::string drilled = dir.read("out/tech.txt");
  EXPECT_EQ(std::count(drilled.begin(), drilled.end(), '|'),
            std::count(pool.begin(), pool.end(), '|'));
}

TEST_F(StudyHistory, ColourIsAsTheTerminalSaysUnlessAlwaysOrNever) {
  const OutputStyle terminal{true, true, 80, "", "UTF-8"};
  struct Case {
    std::vector<std::string> words;
    OutputStyle style;
    bool colour;
  };
  const std::vector<Case> cases = {
      {{"progress"}, terminal, true},
      {{"progress", "--color=auto"}, terminal, true},
      {{"progress", "--color=never"}, terminal, false},
      {{"progress", "--color=always"}, OutputStyle{}, true},
      {{"progress", "--color", "always"}, OutputStyle{}, true},
      {{"progress", "--color=auto"}, OutputStyle{}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    words.push_back(dir.path().string());
    const Output result = run(words, "2001-03-15T18:00:00", c.style);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(contains(result.out, "\x1b[1mElement 2"), c.colour) << words[1] << result.out;
  }
  const Output wrong = run({"progress", "--color=sometimes"}, "2001-03-15T18:00:00");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(contains(wrong.err, "--color takes auto, always or never\nusage:")) << wrong.err;
}

TEST_F(StudyHistory, AnswersToAChangedRecordStartItAfresh) {
  std::string pool = dir.read("tech.txt");
  const std::size_t at = pool.find("T1A01|B");
  ASSERT_NE(at, std::string::npos);
  pool.replace(at + 8, 1, "w");  // an erratum in the question text
  dir.write("tech.txt", pool);
  const Output result = run({"progress", dir.path().string()}, "2001-03-15T18:00:00");
  EXPECT_TRUE(contains(result.out, "  Questions: 4 of 30 seen, 2 known now")) << result.out;
  EXPECT_TRUE(contains(result.err, "1 answer to questions whose text has changed since"))
      << result.err;
}

TEST_F(StudyHistory, ReviewShowsTheAnswerGivenUnderEachMissedQuestion) {
  const Output result = run({"review", dir.path().string()}, "2001-03-15T18:00:00");
  EXPECT_EQ(result.status, 0) << result.err;
  const std::size_t missed = result.out.find("T1A02  ");
  ASSERT_NE(missed, std::string::npos) << result.out;
  const std::size_t given = result.out.find("  Your answer: A (03-15-2001 14:22)\n", missed);
  EXPECT_NE(given, std::string::npos) << result.out;
  EXPECT_LT(given, result.out.find("T1A05  "));
  EXPECT_TRUE(contains(result.out, "  Your answer: B (03-15-2001 14:22)\n")) << result.out;
}

// The ids asked at the "Answer ?" prompt of a run, in order.
std::vector<std::string> askedIn(const ProgramResult& result) {
  std::vector<std::string> asked;
  for (const Console& screen : result.keyWaits) {
    if (rowTextTrimmed(screen, screen.cursorRow) == "Answer ?") {
      const std::string id = cellsText(screen, 1, 1, 5);
      if (asked.empty() || asked.back() != id) asked.push_back(id);
    }
  }
  return asked;
}

TEST_F(StudyHistory, DrillPoolsOfWhatIsDueOrUnseenAreAskedByTheProgram) {
  struct Case {
    std::vector<std::string> selection;
    const char* when;
    std::vector<std::string> asked;
  };
  const std::vector<Case> cases = {
      // Due a day on: the two misses, then with the right answers the longest overdue first.
      {{"--due"}, "2001-03-15T18:00:00", {"T1A02", "T1A05"}},
      {{"--due"}, "2001-03-16T09:00:00", {"T1A02", "T1A05"}},
      {{"--due", "--limit", "1"}, "2001-03-16T09:00:00", {"T1A02"}},
      {{"--due"}, "2001-03-18T09:00:00", {"T1A02", "T1A05", "T1A01", "T1A03", "T1A04"}},
      {{"--unseen", "--limit", "4"}, "2001-03-15T18:00:00", {"T1B01", "T1B02", "T1B03", "T1C01"}},
  };
  const std::string history = dir.read("history.tsv");
  int n = 0;
  for (const Case& c : cases) {
    const std::filesystem::path out = dir.path() / ("drill" + std::to_string(++n));
    std::vector<std::string> args = {"drill"};
    args.insert(args.end(), c.selection.begin(), c.selection.end());
    args.push_back((dir.path() / "tech.txt").string());
    args.push_back(out.string());
    const Output result = run(args, c.when);
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    // Answered with X at once after each question: the drill pool's order is what is asked.
    std::string keys = "1\r";
    for (std::size_t i = 0; i < c.asked.size(); ++i) keys += "Z\r\r";
    keys += "\r";
    EXPECT_EQ(askedIn(practise(out, keys)), c.asked) << result.out;
  }
  // Answered right again the same day, the misses are no longer due that day.
  dir.write("history.tsv", history);
  practise(dir.path(), "1\rB\rD\rA\rC\rA\rX\r\r");
  const Output none =
      run({"drill", "--due", (dir.path() / "tech.txt").string(), (dir.path() / "none").string()},
          "2001-03-15T18:00:00");
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(contains(none.out, "is due today; nothing written")) << none.out;
}

}  // namespace
}  // namespace pellora::pooltool
