// Runs that overlap in one directory: every log record whole and none lost, one whole exam in a
// file that two runs print to in the same second, and a log that another program keeps locked.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "devices/system/system_calls.h"
#include "faults.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::lockedByAnother;
using testing::poolBytes;
using testing::ProgramScript;
using testing::runScripted;
using testing::runTogether;
using testing::screenText;
using testing::TempDir;

constexpr int kQuestions = 20;

std::string questionId(int n) {
  return "T1A" + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

// One group of twenty questions whose key is B.
std::string twentyPool() {
  std::vector<std::string> lines{"T1A [   20] Group"};
  for (int n = 1; n <= kQuestions; ++n) {
    lines.push_back(questionId(n) + "|B Question number " + std::to_string(n) + "?");
    for (const char* answer : {"a", "b", "c", "d"}) lines.emplace_back(answer);
  }
  return poolBytes(lines);
}

// A practice run that misses the first `missed` questions and then leaves with "X".
ProgramScript missing(int missed) {
  ProgramScript script;
  script.keys = "1\r";
  for (int n = 0; n < missed; ++n) script.keys += "A\r\r";
  script.keys += "X\r\r";
  return script;
}

std::vector<std::string> splitAtLineEnds(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start != bytes.size()) lines.push_back(bytes.substr(start));  // a broken last record
  return lines;
}

TEST(OverlappingRuns, EveryLogRecordIsWholeAndNoneIsLost) {
  TempDir dir;
  dir.write("tech.txt", twentyPool());
  std::vector<ProgramScript> scripts;
  std::multiset<int> expected;
  for (int run = 0; run < 40; ++run) {
    // Short and long records mixed, so that one written over another shows.
    const int missed = 1 + run * 7 % kQuestions;
    scripts.push_back(missing(missed));
    expected.insert(missed);
  }
  const std::vector<bool> ended = runTogether(dir.path(), scripts);
  EXPECT_EQ(std::count(ended.begin(), ended.end(), true), 40);

  const std::vector<std::string> lines = splitAtLineEnds(dir.read("PELLORA.LOG"));
  ASSERT_EQ(lines.size(), 3 * expected.size());
  std::multiset<int> found;
  for (std::size_t at = 0; at < lines.size(); at += 3) {
    const std::string lead = "03-15-2001 14:22:05   Questions= ";
    ASSERT_EQ(lines[at].rfind(lead, 0), 0u) << lines[at];
    const int asked = std::stoi(lines[at].substr(lead.size()));
    EXPECT_EQ(lines[at], lead + std::to_string(asked) + "   Grade= 0%   Incorrect Questions:");
    std::string ids;
    for (int n = 1; n <= asked; ++n) ids += questionId(n) + " ";
    EXPECT_EQ(lines[at + 1], ids);
    EXPECT_EQ(lines[at + 2], "");
    found.insert(asked);
  }
  EXPECT_EQ(found, expected);
}

TEST(OverlappingRuns, EveryHistoryLineIsWholeAndNoneIsLost) {
  TempDir dir;
  dir.write("tech.txt", twentyPool());
  std::vector<ProgramScript> scripts;
  int answers = 0;
  for (int run = 0; run < 40; ++run) {
    const int missed = 1 + run * 7 % kQuestions;
    scripts.push_back(missing(missed));
    answers += missed;
  }
  const std::vector<bool> ended = runTogether(dir.path(), scripts);
  EXPECT_EQ(std::count(ended.begin(), ended.end(), true), 40);

  const std::string history = dir.read("history.tsv");
  std::vector<int> perQuestion(kQuestions + 1, 0);
  std::size_t start = 0;
  for (std::size_t end; (end = history.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = history.substr(start, end - start);
    const int n = std::stoi(line.substr(23, 2));
    ASSERT_TRUE(n >= 1 && n <= kQuestions) << line;
    EXPECT_EQ(line.substr(0, 20), "2001-03-15T14:22:05\t");
    EXPECT_EQ(line.substr(20, 9), questionId(n) + "\tA\tB");
    // The fingerprint, "all" and the content's fingerprint after the key.
    EXPECT_EQ(line.size(), 20 + 9 + 9 + 4 + 9u) << line;
    ++perQuestion[static_cast<std::size_t>(n)];
  }
  EXPECT_EQ(start, history.size());
  int lines = 0;
  for (int n = 1; n <= kQuestions; ++n) {
    int expected = 0;
    for (int run = 0; run < 40; ++run) expected += 1 + run * 7 % kQuestions >= n ? 1 : 0;
    EXPECT_EQ(perQuestion[static_cast<std::size_t>(n)], expected) << questionId(n);
    lines += perQuestion[static_cast<std::size_t>(n)];
  }
  EXPECT_EQ(lines, answers);
}

TEST(OverlappingRuns, AHistoryLockedByAnotherProgramIsAWarningAndTheRunGoesOn) {
  TempDir dir;
  dir.write("tech.txt", twentyPool());
  dir.write("history.tsv", "earlier\n");
  const FileDescriptor other = lockedByAnother(dir.path() / "history.tsv");
  ASSERT_GE(other.get(), 0);

  const testing::ProgramResult result = runScripted(dir.path(), missing(2));
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(screenText(result.finalScreen).find("Press Enter to End"), std::string::npos);
  EXPECT_EQ(result.historyWarning, "pellora: warning: cannot write the answer history " +
                                       (dir.path() / "history.tsv").string() +
                                       ": locked by another program; the answers of this run "
                                       "are not all in it\n");
  EXPECT_EQ(dir.read("history.tsv"), "earlier\n");
}

// Thirty groups of four questions with texts of different lengths: each start of the clock draws
// its own exam, of its own length, over many blocks of the file.
std::string drawingPool() {
  std::vector<std::string> lines;
  for (int group = 10; group < 40; ++group) {
    const std::string name = "G" + std::to_string(group);
    lines.push_back(name + " [    4] Group");
    for (int n = 1; n <= 4; ++n) {
      const auto size = static_cast<std::size_t>(n * 30);
      lines.push_back(name + "0" + std::to_string(n) + "|C " + std::string(size, 'q') + "?");
      for (const char* answer : {"a", "b", "c", "d"})
        lines.push_back(answer + std::string(size, 'x'));
    }
  }
  return poolBytes(lines);
}

TEST(OverlappingRuns, TwoExamsPrintedInOneSecondLeaveOneWholeExam) {
  const std::string pool = drawingPool();
  std::vector<ProgramScript> scripts;
  std::set<std::string> alone;
  for (int hundredths = 0; hundredths < 12; ++hundredths) {
    ProgramScript script;
    script.keys = "3\r3\r";
    script.time.hundredths = hundredths;  // the same file name, another draw
    scripts.push_back(script);
    TempDir own;
    own.write("tech.txt", pool);
    runScripted(own.path(), script);
    alone.insert(own.read("PQ142205.TXT"));
  }
  ASSERT_GE(alone.size(), 3u);  // the runs print different exams

  TempDir dir;
  dir.write("tech.txt", pool);
  const std::vector<bool> ended = runTogether(dir.path(), scripts);
  EXPECT_EQ(std::count(ended.begin(), ended.end(), true), 12);
  EXPECT_EQ(alone.count(dir.read("PQ142205.TXT")), 1u) << dir.read("PQ142205.TXT");
}

TEST(OverlappingRuns, ALogLockedByAnotherProgramIsPermissionDeniedAndStaysAsItWas) {
  TempDir dir;
  dir.write("tech.txt", twentyPool());
  dir.write("PELLORA.LOG", "earlier\r\n");
  const FileDescriptor other = lockedByAnother(dir.path() / "PELLORA.LOG");
  ASSERT_GE(other.get(), 0);

  const std::string screen = screenText(runScripted(dir.path(), missing(2)).finalScreen);
  EXPECT_NE(screen.find("\nPermission denied in module PELLORAB at address "), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Sorry you did not get a passing grade"), std::string::npos);  // before it
  EXPECT_EQ(screen.find("Press Enter to End"), std::string::npos);
  EXPECT_EQ(dir.read("PELLORA.LOG"), "earlier\r\n");
}

}  // namespace
}  // namespace pellora
