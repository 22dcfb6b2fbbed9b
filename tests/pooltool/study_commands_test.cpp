// progress, review and drill run in-process over the sample pools and a log of our own
// (fixtures/study.log): records of all three elements, a run without misses that can be placed
// and one that cannot, a record cut short, a Questions= 0 record, a line of foreign text and a
// Ctrl-Z at the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/answer_history.h"
#include "formats/pool_file.h"
#include "pool/figure_file.h"
#include "pooltool/check/check.h"
#include "pooltool/command_table.h"
#include "pooltool/fixture.h"
#include "pooltool/import/import.h"
#include "pooltool/study/study_pool.h"
#include "support/bounded_run.h"
#include "support/grid_text.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::cellsText;
using pellora::testing::endsWithin;
using pellora::testing::poolBytes;
using pellora::testing::ProgramResult;
using pellora::testing::ProgramScript;
using pellora::testing::rowTextTrimmed;
using pellora::testing::runScripted;
using pellora::testing::TempDir;
using testing::contains;
using testing::fixture;
using testing::runToolOn;
using testing::sourceFile;
using testing::ToolOutput;

// A sample pool of examples/.
std::string sample(const std::string& name) {
  return sourceFile("examples/" + name);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using Output = ToolOutput;

class StudyCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"tech.txt", "GENERAL.txt", "extra.txt"}) {
      dir.write(name, sample(name));
      ASSERT_FALSE(dir.read(name).empty()) << name;
    }
    dir.write("PELLORA.LOG", fixture("study.log"));
    // The commands read the answer history too: this test's own, never the user's or a file
    // that other tests write.
    const char* before = std::getenv("PELLORA_HISTORY");
    if (before != nullptr) savedHistory = before;
    ::setenv("PELLORA_HISTORY", path("history.tsv").c_str(), 1);
  }
  void TearDown() override {
    if (savedHistory) {
      ::setenv("PELLORA_HISTORY", savedHistory->c_str(), 1);
    } else {
      ::unsetenv("PELLORA_HISTORY");
    }
  }

  std::string path(const std::string& name) const { return (dir.path() / name).string(); }

  // The command as the tool runs it from its command line.
  static Output run(const std::string& command, std::vector<std::string> args,
                    const OutputStyle& style = {}) {
    args.insert(args.begin(), command);
    return runToolOn(args, style);
  }

  Output progress(std::vector<std::string> args, OutputStyle style = {}) {
    return run("progress", std::move(args), style);
  }
  Output review(std::vector<std::string> args, OutputStyle style = {}) {
    return run("review", std::move(args), style);
  }
  Output drill(std::vector<std::string> args) { return run("drill", std::move(args)); }

  TempDir dir;
  std::optional<std::string> savedHistory;
};

TEST_F(StudyCommands, ProgressShowsEachElementOfTheLog) {
  const Output result = progress({dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string& out = result.out;
  const std::vector<std::string> parts = {
      // The tech exams, the last one behind a record cut short and in front of the Ctrl-Z.
      "Element 2, Technician (tech.txt)\n"
      "  8 runs, 7 exams; first 11-02-2026, last 12-22-2026\n",
      "  11-02-2026 19:10   60%  " + std::string(30, '#') + std::string(7, ' ') + "|\n",
      "  12-22-2026 14:22   90%  " + std::string(37, '#') + "|" + std::string(7, '#') + "\n",
      "  Passed 5 of the last 5 exams.\n",
      "    T1A02  6 times     last 12-22-2026\n",
      "    T5A    6 misses    Electrical principles\n",
      "    T1     8 misses    STATION RULES AND LICENCES [4 Exam Questions",
      // (m + 1) / 9 for T1A 5, T5A 4, T6A 3, T1C 1 and six groups never missed: 49.98%.
      "  Readiness: 50% chance to pass the next exam (at most 2 misses of 10)\n"
      "  Study next:\n"
      "    T1A    missed in 5 of 7 exams  Purpose",
      // The General exam is a record without misses, placed by its count of 6 groups.
      "Element 3, General (GENERAL.txt)\n  2 runs, 1 exam;",
      "  Passed 1 of 1 exam so far.\n",
      "Element 4, Amateur Extra (extra.txt)\n  1 run, 0 exams;",
      "  Readiness: no exam yet; take one (option 8 at the main menu)",
      // 3 questions: a run stopped early in any of the three pools.
      "Runs with no misses, element not known\n"
      "  12-05-2026 08:15:42   Questions= 3   Grade= 100%\n",
  };
  for (const std::string& part : parts) EXPECT_TRUE(contains(out, part)) << part << "\n" << out;
  for (const std::string& line : linesOf(out)) {
    EXPECT_LE(line.size(), 80u) << line;
    for (const char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
  }
  // The foreign line, the Questions= 0 record and the record cut short.
  const std::vector<std::string> warnings = linesOf(result.err);
  ASSERT_EQ(warnings.size(), 3u) << result.err;
  EXPECT_TRUE(contains(warnings[0], "PELLORA.LOG:19: not a log record"));
  EXPECT_TRUE(contains(warnings[1], "PELLORA.LOG:26: Questions= 0"));
  EXPECT_TRUE(contains(warnings[2], "PELLORA.LOG:35: a record cut short"));
}

// PELLORA_HISTORY pointed at the pool itself is refused here as pellora refuses to write there:
// the pool is not read as a history of answers, and a warning says why.
TEST_F(StudyCommands, AHistoryThatNamesAPoolOfTheDirectoryIsLeftOut) {
  const pellora::testing::ScopedChdir inDir(dir.path());
  ::setenv("PELLORA_HISTORY", "tech.txt", 1);
  const Output result = progress({"."});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(result.err,
                       "pellora-pool: warning: the answer history is left out: tech.txt is the "
                       "pool of element 2, which pellora only reads\n"))
      << result.err;
  EXPECT_FALSE(contains(result.err, "not an answer")) << result.err;
}

TEST_F(StudyCommands, ProgressOnATerminalUsesBlocksAndColourUnlessTurnedOff) {
  const Output coloured = progress({dir.path().string()}, {true, true, 80, "", "UTF-8"});
  EXPECT_TRUE(contains(coloured.out, "\u2588\u2588\u2588")) << coloured.out;
  EXPECT_TRUE(contains(coloured.out, "\x1b[33m\u2502\x1b[0m")) << coloured.out;
  const Output plain = progress({dir.path().string()}, {true, false, 80, "", "UTF-8"});
  EXPECT_TRUE(contains(plain.out, "\u2588\u2588\u2588"));
  EXPECT_FALSE(contains(plain.out, "\x1b"));
}

TEST_F(StudyCommands, ProgressOfALogWithoutRunsAndOfNoLog) {
  dir.write("other.log", "Nothing of ours here\r\n\x1a");
  const Output empty = progress({"--log", path("other.log"), dir.path().string()});
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(contains(empty.out, "holds no usable record of a run yet")) << empty.out;

  const Output missing = progress({"--log", path("gone.log"), dir.path().string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(contains(missing.err, "gone.log: File not found")) << missing.err;
  EXPECT_TRUE(missing.out.empty());

  // A directory that is not one is a mistake, not a directory without runs.
  for (const std::string& notADirectory : {path("tech.txt"), path("gone")}) {
    const Output refused = progress({notADirectory});
    EXPECT_EQ(refused.status, 2) << notADirectory;
    EXPECT_TRUE(contains(refused.err, "cannot read " + notADirectory + ": ")) << refused.err;
  }

  // A directory where nothing was practised yet, as just after the import: no run, no error.
  std::filesystem::remove(path("PELLORA.LOG"));
  for (const Output& fresh : {progress({dir.path().string()}), review({dir.path().string()})}) {
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_TRUE(contains(fresh.out, "/PELLORA.LOG is not there yet: no run in this directory"))
        << fresh.out;
    EXPECT_EQ(fresh.err, "");
  }

  // Answers in the history and still no log: the log is named as the program will write it.
  const StudyPool tech = readStudyPool(path("tech.txt"));
  const QuestionRecord& record = tech.questions.front().record;
  dir.write("history.tsv",
            historyLine({"2027-01-02T09:00:00", tech.questions.front().id, "A",
                         std::string(keyLetter(record.questionLine)),
                         questionFingerprint(record.questionLine, record.answers), RunKind::All,
                         contentFingerprint(record.questionLine, record.answers)}));
  const Output answered = progress({dir.path().string()});
  EXPECT_EQ(answered.status, 0) << answered.err;
  EXPECT_TRUE(contains(answered.out, "/PELLORA.LOG; the answer history has 1 answer."))
      << answered.out;
}

TEST_F(StudyCommands, ACtrlZInsideTheLogEndsItsReadingWithAWarning) {
  const std::string record =
      "12-22-2026 14:22:05   Questions= 10   Grade= 90%   Incorrect Questions:\r\nT1A02 \r\n\r\n";
  dir.write("PELLORA.LOG", record + "\x1a" + record);
  const Output result = progress({dir.path().string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(contains(result.out, "  1 run, 1 exam;")) << result.out;
  EXPECT_TRUE(contains(result.err, "PELLORA.LOG:4: a Ctrl-Z ends the log's data here"))
      << result.err;
  EXPECT_TRUE(contains(result.err, "the " + std::to_string(record.size()) + " bytes after it"))
      << result.err;
}

TEST_F(StudyCommands, ReviewNamesEveryMissedQuestionWithItsMarkedAnswer) {
  // The last three runs: the tech exams of 12-08 (no miss), 12-12 and 12-22.
  const Output result = review({"--runs", "3", dir.path().string()}, {false, false, 40, "", ""});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(result.out, "2 questions")) << result.out;
  std::vector<std::string> pool = linesOf(sample("tech.txt"));
  for (const std::string id : {"T1A02", "T6A02"}) {
    std::size_t i = 0;
    while (i < pool.size() && !pool[i].starts_with(id)) ++i;
    ASSERT_LT(i + 4, pool.size()) << id;
    const int key = keyLetter(pool[i])[0] - 'A';
    std::string correct = pool[i + 1 + static_cast<std::size_t>(key)];
    if (!correct.empty() && correct.back() == '\r') correct.pop_back();
    const std::string marked = "  * " + std::string(1, static_cast<char>('A' + key)) + ") " +
                               correct.substr(0, correct.find(' '));
    EXPECT_TRUE(contains(result.out, "\n" + std::string(id) + "  ")) << id << result.out;
    EXPECT_TRUE(contains(result.out, marked)) << marked << '\n' << result.out;
  }
  for (const std::string& line : linesOf(result.out)) EXPECT_LE(line.size(), 40u) << line;
}

// Under each question that cites a figure, the figure's file beside the pool, or that it has none.
TEST_F(StudyCommands, ReviewNamesTheFigureFileOfEachQuestionThatCitesOne) {
  dir.write("tech.txt",
            poolBytes({"T1A [    3] Figures", "T1A01|B What does figure T-1 show?", "a", "b", "c",
                       "d", "T1A02|A Which noise figure did the club preamp show?", "a", "b", "c",
                       "d", "T1A03|C Which part of figure T-2 is it?", "a", "b", "c", "d"}));
  std::filesystem::create_directories(dir.path() / "Figures");
  dir.write("Figures/t-1.png", "picture");
  dir.write("PELLORA.LOG",
            "12-22-2026 14:22:05   Questions= 3   Grade= 0%   Incorrect Questions:\r\n"
            "T1A01 T1A02 T1A03 \r\n\r\n");
  const Output result = review({dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(result.out, "  Figure T-1: " + path("Figures/t-1.png") + "\n"))
      << result.out;
  EXPECT_TRUE(contains(result.out, "  Figure T-2: not found (" + path("figures/T-2.png") + ")\n"))
      << result.out;
  // One figure line each for T1A01 and T1A03; the noise figure cites none.
  std::size_t lines = 0;
  for (const std::string& line : linesOf(result.out)) lines += line.starts_with("  Figure ");
  EXPECT_EQ(lines, 2u) << result.out;
}

TEST_F(StudyCommands, ReviewNamesAnIdThePoolNoLongerHolds) {
  dir.write("PELLORA.LOG",
            "12-22-2026 14:22:05   Questions= 10   Grade= 80%   Incorrect Questions:\r\n"
            "T1A02 T9Z07 \r\n\r\n");
  const Output result = review({dir.path().string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(contains(result.out, "T9Z07  (not in ")) << result.out;
  EXPECT_TRUE(contains(result.out, "the pool may have been replaced")) << result.out;
}

TEST_F(StudyCommands, PoolsAreReadWithTheirHeadingsAndTextInTheLocalesCharacterSet) {
  // Code page 437: 0xF8 is the degree sign.
  dir.write("extra.txt", pellora::testing::poolBytes({
                             "SUBELEMENT E1 - Commission rules [1 Exam Question - 1 Group]",
                             "E1A [    1] Operating standards",
                             "E1A01|B How warm is the shack at 20\xF8 C?",
                             "cold",
                             "mild",
                             "hot",
                             "boiling",
                         }));
  const StudyPool pool = readStudyPool(path("EXTRA.TXT"));
  ASSERT_EQ(pool.groups.size(), 1u);
  EXPECT_EQ(pool.groups[0].id, "E1A");
  EXPECT_EQ(pool.groups[0].heading, "Operating standards");
  EXPECT_EQ(pool.subelementHeading("E1"), "Commission rules [1 Exam Question - 1 Group]");
  ASSERT_EQ(pool.questions.size(), 1u);
  EXPECT_EQ(pool.questions[0].record.answers[3], "boiling");

  dir.write("PELLORA.LOG",
            "12-22-2026 14:22:05   Questions= 1   Grade= 0%   Incorrect Questions:\r\n"
            "E1A01 \r\n\r\n");
  OutputStyle piped;
  piped.localeCodeset = "UTF-8";
  const Output sheet = review({dir.path().string()}, piped);
  EXPECT_TRUE(contains(sheet.out, "How warm is the shack at 20\u00b0 C?\n")) << sheet.out;
  EXPECT_TRUE(contains(sheet.out, "  * B) mild\n")) << sheet.out;
  OutputStyle latin1;
  latin1.localeCodeset = "ISO-8859-1";
  const Output inLatin1 = review({dir.path().string()}, latin1);
  EXPECT_TRUE(contains(inLatin1.out, "at 20\xB0 C?\n")) << inLatin1.out;
  const Output chart = progress({dir.path().string()}, piped);
  EXPECT_TRUE(contains(chart.out, "    E1     1 miss      Commission rules")) << chart.out;
  EXPECT_TRUE(contains(chart.out, "   0%  " + std::string(37, ' ') + "|\n")) << chart.out;
}

// A run whose misses name no element: its ids are in no pool, which progress says, rather than
// taking it for a run without misses.
TEST_F(StudyCommands, ProgressSaysWhenMissedIdsAreInNoPool) {
  dir.write("PELLORA.LOG",
            "12-22-2026 14:22:05   Questions= 10   Grade= 50%   Incorrect Questions:\r\n"
            "Q1A01 Q1A02 Q2B01 Q2B02 Q3C01 \r\n\r\n");
  const Output result = progress({dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(result.out,
                       "Runs whose missed ids are not in any pool\n"
                       "  12-22-2026 14:22:05   Questions= 10   Grade= 50%   missed Q1A01 Q1A02 "
                       "Q2B01 and 2 more\n"))
      << result.out;
  EXPECT_FALSE(contains(result.out, "Runs with no misses")) << result.out;
}

// A run stopped early without a miss, where the Technician pool is the only one: its run.
TEST_F(StudyCommands, ProgressPlacesARunStoppedEarlyInTheOnlyPoolHere) {
  std::filesystem::remove(path("GENERAL.txt"));
  std::filesystem::remove(path("extra.txt"));
  dir.write("PELLORA.LOG",
            "12-22-2026 14:22:05   Questions= 2   Grade= 100%   Incorrect Questions:\r\n\r\n\r\n");
  const Output result = progress({dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(result.out, "Element 2, Technician (tech.txt)\n  1 run, 0 exams;"))
      << result.out;
  EXPECT_FALSE(contains(result.out, "element not known")) << result.out;
}

// A crafted record of very many misses, each id once: review lists them all, in time that grows
// with the record's length (each id once, not each against all before it).
TEST_F(StudyCommands, ReviewOfARecordOfVeryManyMissesEnds) {
  constexpr int kIds = 400000;
  constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string ids;
  for (int n = 0; n < kIds; ++n) {
    ids += 'T';
    for (int place = 46656; place > 0; place /= 36) ids += kDigits[(n / place) % 36];
    ids += ' ';
  }
  dir.write("PELLORA.LOG", "12-22-2026 14:22:05   Questions= " + std::to_string(kIds) +
                               "   Grade= 0%   Incorrect Questions:\r\n" + ids + "\r\n\r\n");
  EXPECT_TRUE(endsWithin(std::chrono::seconds(60), [&] {
    const Output result = review({dir.path().string()});
    return result.status == 0 && contains(result.out, std::to_string(kIds) + " questions") ? 0 : 1;
  }));
}

TEST_F(StudyCommands, ProgressNamesTheSubelementsOfAnImportedPool) {
  const ImportResult imported = importOfficial(fixture("tech_release.txt"));
  ASSERT_TRUE(imported.converted());
  dir.write("tech.txt", imported.pool);
  dir.write("PELLORA.LOG",
            "12-22-2026 14:22:05   Questions= 3   Grade= 33%   Incorrect Questions:\r\n"
            "T1B01 T2A02 \r\n\r\n");
  const Output result = progress({dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(result.out,
                       "  Subelements with the most misses\n"
                       "    T1     1 miss      STATION RULES [2 Exam Questions - 2 Groups]\n"
                       "    T2     1 miss      SIGNALS [1 Exam Question - 1 Group]\n"))
      << result.out;
}

// The ids of a pool's question lines, in order.
std::vector<std::string> idsOf(const std::string& bytes) {
  std::vector<std::string> ids;
  for (std::string line : linesOf(bytes)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (isQuestionLine(line)) ids.emplace_back(questionId(line));
  }
  return ids;
}

// The subelements of a pool's heading lines, in order.
std::vector<std::string> subelementsHeadedIn(const std::string& bytes) {
  std::vector<std::string> subelements;
  for (std::string line : linesOf(bytes)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (const auto heading = readSubelementHeading(line)) subelements.push_back(heading->id);
  }
  return subelements;
}

// The ids the program asks, in order, in a practice-all run (option 1) over the pool of `dir`,
// answered right each time.
std::vector<std::string> askedByPracticeAll(const std::filesystem::path& dir,
                                            const std::string& pool) {
  ProgramScript script;
  script.keys = "1\r";
  for (std::string line : linesOf(pool)) {
    if (isQuestionLine(line)) script.keys += std::string(keyLetter(line)) + "\r";
  }
  script.keys += "\r";
  script.keyChunk = 1;
  const ProgramResult result = runScripted(dir, script);
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> asked;
  for (const Console& screen : result.keyWaits) {
    if (rowTextTrimmed(screen, screen.cursorRow) == "Answer ?") {
      asked.push_back(cellsText(screen, 1, 1, 5));
    }
  }
  return asked;
}

TEST_F(StudyCommands, DrillPoolsHoldTheChosenQuestionsAndThePracticeRunAsksThem) {
  struct Case {
    std::vector<std::string> selection;
    std::vector<std::string> ids;
    int groups;
    std::vector<std::string> subelements;  // whose heading lines the drill pool carries
  };
  const std::vector<Case> cases = {
      // Every miss of the tech runs; the record cut short adds none.
      {{}, {"T1A02", "T1B01", "T1C03", "T5A01", "T5A03", "T6A02"}, 5, {"T1", "T5", "T6"}},
      {{"--runs", "1"}, {"T1A02"}, 1, {"T1"}},
      {{"--runs", "2", "--min", "2"}, {"T1A02"}, 1, {"T1"}},
      {{"--min", "3"}, {"T1A02", "T5A03", "T6A02"}, 3, {"T1", "T5", "T6"}},
      {{"--groups", "T5,t6a"},
       {"T5A01", "T5A02", "T5A03", "T5A04", "T6A01", "T6A02"},
       2,
       {"T5", "T6"}},
      {{"--skip", "27"}, {"T0A01", "T0A02", "T0A03"}, 1, {"T0"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "drill" + std::to_string(++n);
    const std::string out = path(name);
    std::vector<std::string> args = c.selection;
    args.push_back(path("tech.txt"));
    args.push_back(out);
    const Output result = drill(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, std::to_string(c.ids.size()) +
                                         (c.ids.size() == 1 ? " question in " : " questions in ") +
                                         std::to_string(c.groups) +
                                         (c.groups == 1 ? " group" : " groups")))
        << result.out;
    EXPECT_TRUE(contains(result.out, "cd " + out + " && pellora, then option 1")) << result.out;
    EXPECT_TRUE(contains(result.out, c.groups == 1 ? "one question from this group.\n"
                                                   : "one question from each of these " +
                                                         std::to_string(c.groups) + " groups.\n"))
        << result.out;
    const std::string pool = dir.read(name + "/tech.txt");
    const CheckResult check = checkPool(pool);
    EXPECT_TRUE(check.clean()) << pool;
    EXPECT_EQ(check.groups, c.groups);
    EXPECT_EQ(idsOf(pool), c.ids);
    EXPECT_EQ(subelementsHeadedIn(pool), c.subelements) << pool;
    EXPECT_EQ(askedByPracticeAll(out, pool), c.ids);
  }
}

// A pool named in another case than the program's: the drill pool bears the name the program
// opens, in place of older pools of that name in any case, and the program asks its questions.
TEST_F(StudyCommands, DrillWritesThePoolUnderTheNameTheProgramOpens) {
  std::filesystem::create_directory(path("src"));
  std::filesystem::create_directory(path("out"));
  dir.write("src/TECH.TXT", sample("tech.txt"));
  for (const char* older : {"out/tech.txt", "out/Tech.Txt"}) {
    dir.write(older, poolBytes({"T1A [    1] Older", "T1A01|A Older?", "a", "b", "c", "d"}));
  }
  const Output result = drill({"--groups", "T5", path("src/TECH.TXT"), path("out")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(result.out, "Wrote " + path("out/tech.txt") +
                                       ": 4 questions in 1 group (in place of " +
                                       path("out/Tech.Txt") + ")."))
      << result.out;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(path("out"))) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"tech.txt"});
  const std::vector<std::string> ids = {"T5A01", "T5A02", "T5A03", "T5A04"};
  EXPECT_EQ(idsOf(dir.read("out/tech.txt")), ids);
  EXPECT_EQ(askedByPracticeAll(path("out"), dir.read("out/tech.txt")), ids);

  // Nor is the pool itself, in its own directory, replaced under another case.
  const Output over = drill({"--groups", "T5", path("src/TECH.TXT"), path("src")});
  EXPECT_EQ(over.status, 2);
  EXPECT_TRUE(contains(over.err, path("src/TECH.TXT") + " is the pool itself")) << over.err;
  EXPECT_EQ(dir.read("src/TECH.TXT"), sample("tech.txt"));
  EXPECT_FALSE(std::filesystem::exists(path("src/tech.txt")));
}

// The pictures the drilled questions cite go with the drill pool, so that the program shows
// them beside its questions; a figure the source has no picture of is simply not there.
TEST_F(StudyCommands, DrillCopiesTheFiguresItsQuestionsCite) {
  std::filesystem::create_directories(path("src/Figures"));
  dir.write("src/tech.txt",
            poolBytes({"T1A [    2] Figures", "T1A01|B What does figure T-1 show?", "a", "b", "c",
                       "d", "T1A02|A Which noise figure did the club preamp show?", "a", "b", "c",
                       "d", "T1B [    1] No picture", "T1B01|C Which part of figure T-2 is it?",
                       "a", "b", "c", "d"}));
  const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0bytes", 6);
  dir.write("src/Figures/t-1.PNG", picture);
  dir.write("src/Figures/T-3.png", "not cited");

  const Output result = drill({"--groups", "T1A", path("src/tech.txt"), path("out")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(contains(result.out, "Copied 1 figure to " + path("out/figures") + ".\n"))
      << result.out;
  EXPECT_EQ(dir.read("out/figures/T-1.png"), picture);
  EXPECT_EQ(figureFile(path("out/tech.txt"), "T-1"), dir.path() / "out" / "figures" / "T-1.png");
  EXPECT_EQ(figureFile(path("out/tech.txt"), "T-3"), std::nullopt);

  const Output none = drill({"--groups", "T1B", path("src/tech.txt"), path("bare")});
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.err, "");
  EXPECT_FALSE(contains(none.out, "figure")) << none.out;
  EXPECT_FALSE(std::filesystem::exists(path("bare/figures")));
}

TEST_F(StudyCommands, DrillWritesNothingWhenItCannot) {
  const std::string before = dir.read("tech.txt");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"--min", "99", path("tech.txt"), path("none")}, 1, "nothing written"},
      {{path("tech.txt"), dir.path().string()}, 2, "is the pool itself"},
      {{"--groups", "T9", path("tech.txt"), path("none")}, 2, "no group or subelement T9"},
      {{"--groups", "T5", "--skip", "3", path("tech.txt"), path("none")}, 2, "of their own"},
      {{"--skip", "x", path("tech.txt"), path("none")}, 2, "--skip"},
      {{path("missing.txt"), path("none")}, 2, "missing.txt: File not found"},
  };
  for (const Case& c : cases) {
    const Output result = drill(c.args);
    EXPECT_EQ(result.status, c.status) << c.message;
    EXPECT_TRUE(contains(result.out + result.err, c.message)) << result.out << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(path("none")));
  EXPECT_EQ(dir.read("tech.txt"), before);
}

}  // namespace
}  // namespace pellora::pooltool
