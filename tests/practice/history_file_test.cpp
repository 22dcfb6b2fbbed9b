// The answer history written by whole runs, in-process: one line per answer at the moment it is
// given, in each run kind, nothing for an empty line or "X", and a history that cannot be
// written never stopping a run.

#include "practice/history_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/system/system_calls.h"
#include "ground/run_error.h"
#include "support/bounded_run.h"
#include "support/grid_text.h"
#include "support/program_run.h"
#include "support/replaced_calls.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::runScripted;
using testing::TempDir;

// Two groups of one question each, so that an exam asks both, in file order.
const std::vector<std::string> kPool = {
    "T1A [    1] Rules", "T1A01|C Pick C.", "w", "x", "y", "z",
    "T1B [    1] More",  "T1B01|B Pick B.", "w", "x", "y", "z",
};
// FNV-1a of "T1A01|C Pick C.\nw\nx\ny\nz\n" and of "T1B01|B Pick B.\nw\nx\ny\nz\n", then of
// the same without the ids.
constexpr const char* kFirst = "\tC\t8a012d5d\t";
constexpr const char* kSecond = "\tB\tdb7ae194\t";
constexpr const char* kFirstContent = "\t5cbe8874";
constexpr const char* kSecondContent = "\t3cf4d3e6";
constexpr const char* kAt = "2001-03-15T14:22:05\t";

std::string line(const char* id, const char* answer, const char* keyAndPrint, const char* kind) {
  const char* content = keyAndPrint == kFirst ? kFirstContent : kSecondContent;
  return std::string(kAt) + id + "\t" + answer + keyAndPrint + kind + content + "\n";
}

struct RunCase {
  const char* name;
  const char* keys;
  std::string history;
};

TEST(HistoryFile, EachAnswerOfEachRunKindIsOneLine) {
  const std::vector<RunCase> cases = {
      {"practice, right and missed", "1\r c \rb\r\r\r",
       line("T1A01", "C", kFirst, "all") + line("T1B01", "B", kSecond, "all")},
      {"exam, as typed but upper-cased", "2\rca\r\r1\r\r\r",
       line("T1A01", "CA", kFirst, "exam") + line("T1B01", "1", kSecond, "exam")},
      {"empty lines and X are no answers", "1\r\r  \rA\r\rx\r\r",
       line("T1A01", "A", kFirst, "all")},
      {"X at once", "1\rX\r\r", ""},
  };
  for (const RunCase& c : cases) {
    TempDir dir;
    dir.write("tech.txt", poolBytes(kPool));
    ProgramScript script;
    script.keys = c.keys;
    const ProgramResult result = runScripted(dir.path(), script);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(dir.read("history.tsv"), c.history) << c.name;
    EXPECT_EQ(result.historyWarning, "") << c.name;
  }
}

TEST(HistoryFile, AppendsAfterWhatIsThereAndMakesItsDirectories) {
  TempDir dir;
  dir.write("tech.txt", poolBytes(kPool));
  ProgramScript script;
  script.keys = "1\rC\rX\r\r";
  script.historyPath = (dir.path() / "state/pellora/history.tsv").string();
  runScripted(dir.path(), script);
  script.keys = "1\rD\r\rX\r\r";
  runScripted(dir.path(), script);
  EXPECT_EQ(dir.read("state/pellora/history.tsv"),
            line("T1A01", "C", kFirst, "all") + line("T1A01", "D", kFirst, "all"));
}

TEST(HistoryFile, AHistoryThatCannotBeWrittenIsOneWarningAndTheRunGoesOn) {
  TempDir dir;
  dir.write("tech.txt", poolBytes(kPool));
  ProgramScript script;
  script.keys = "1\rC\rB\r\r";
  // A file stands where its directory would be.
  script.historyPath = (dir.path() / "tech.txt/history.tsv").string();
  const ProgramResult result = runScripted(dir.path(), script);
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(dir.read("PELLORA.LOG").find("Questions= 2   Grade= 100%"), std::string::npos);
  EXPECT_EQ(
      result.historyWarning.rfind(
          "pellora: warning: cannot write the answer history " + script.historyPath + ": ", 0),
      0u)
      << result.historyWarning;
  EXPECT_EQ(result.historyWarning.find('\n'), result.historyWarning.size() - 1);
}

// A named pipe would hold the run at its first answer until something read it, or hand the
// answers to whatever reads it: it is refused at once, read or not.
TEST(HistoryFile, ANamedPipeIsRefusedWithoutWaiting) {
  for (const bool read : {false, true}) {
    TempDir dir;
    const std::string pipe = (dir.path() / "history.tsv").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    FileDescriptor reader(read ? ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1);
    ASSERT_EQ(reader.get() >= 0, read);
    EXPECT_TRUE(testing::endsWithin(std::chrono::seconds(30), [&] {
      HistoryFile file{pipe};
      appendToHistory(file, "line\n");
      return historyWarning(file) == "pellora: warning: cannot write the answer history " + pipe +
                                         ": a named pipe, not a file; the answers of this run "
                                         "are not all in it\n"
                 ? 0
                 : 1;
    })) << (read ? "read" : "not read");
  }
}

// A line cut short would take the next run's first line into it, and progress would pass both
// over: an append that fails part-way leaves the file as it was, and the next line starts a line
// of its own even after text that another program left without a line feed.
TEST(HistoryFile, AFailedAppendLeavesTheFileAsItWasAndTheNextLineStartsALine) {
  const std::string earlier = line("T1A01", "C", kFirst, "all");
  const std::string good = line("T1B01", "B", kSecond, "exam");
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"after whole lines", earlier, earlier + good},
      {"after a line left open", "2027-01-03T1", "2027-01-03T1\n" + good},
      {"a new file", "", good},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = (dir.path() / "history.tsv").string();
    if (!c.before.empty()) dir.write("history.tsv", c.before);
    HistoryFile failing{path};
    {
      RawCalls calls = systemCalls();
      calls.write =
          testing::scripted(calls.write, {testing::takeAtMost(12), testing::failWith(EFBIG)});
      testing::ReplacedCalls replaced(std::move(calls));
      appendToHistory(failing, good);
    }
    EXPECT_EQ(historyWarning(failing), "pellora: warning: cannot write the answer history " + path +
                                           ": File too large; the answers of this run are not "
                                           "all in it\n")
        << c.name;
    EXPECT_EQ(dir.read("history.tsv"), c.before) << c.name;
    HistoryFile next{path};
    appendToHistory(next, good);
    EXPECT_EQ(historyWarning(next), "") << c.name;
    EXPECT_EQ(dir.read("history.tsv"), c.after) << c.name;
  }
}

// The history pointed at a file the program reads in the pool directory would write answers into
// a pool, the log or a figure: it is refused, the file is left as it was and the run goes on.
TEST(HistoryFile, ThatNamesAFileThePoolDirectoryReadsIsRefused) {
  struct Case {
    const char* history;  // in the pool directory
    const char* why;      // "" when it is kept there
  };
  const Case cases[] = {
      {"tech.txt", " is the pool of element 2"},
      {"./TECH.TXT", " is the pool of element 2"},  // found without regard to letter case
      {"linked-pool", " is the pool of element 2"},
      {"general.txt", " is the pool of element 3"},  // not there yet: it would be read as one
      {"PELLORA.LOG", " is the log of practice runs"},
      {"pellora.log", " is the log of practice runs"},
      {"Figures/T-1.png", " is in the folder of figures"},
      {"history.tsv", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string pool = poolBytes(kPool);
    dir.write("tech.txt", pool);
    dir.write("PELLORA.LOG", "");
    std::filesystem::create_directory(dir.path() / "figures");
    dir.write("figures/T-1.png", "a picture");
    std::filesystem::create_symlink("tech.txt", dir.path() / "linked-pool");
    ProgramScript script;
    script.keys = "1\rC\rX\r\r";
    script.historyPath = c.history;
    const ProgramResult result = runScripted(dir.path(), script);
    EXPECT_EQ(result.status, 0) << c.history;
    EXPECT_EQ(dir.read("tech.txt"), pool) << c.history;
    EXPECT_EQ(dir.read("figures/T-1.png"), "a picture") << c.history;
    EXPECT_NE(dir.read("PELLORA.LOG").find("Questions= 1"), std::string::npos) << c.history;
    if (*c.why == '\0') {
      EXPECT_EQ(result.historyWarning, "") << c.history;
      EXPECT_EQ(dir.read(c.history), line("T1A01", "C", kFirst, "all"));
      continue;
    }
    EXPECT_EQ(result.historyWarning, std::string("pellora: warning: the answer history is not "
                                                 "kept: ") +
                                         c.history + c.why + ", which the program only reads\n");
    EXPECT_FALSE(dir.exists("general.txt") || dir.exists("GENERAL.TXT")) << c.history;
    EXPECT_EQ(dir.read("PELLORA.LOG").find("T1A01\t"), std::string::npos) << c.history;
  }
}

// Another program holds the history: SIGINT ends the wait for it at once, as it ends the log's,
// and the line is not written.
TEST(HistoryFile, ASignalToEndCutsTheLockWaitShort) {
  TempDir dir;
  dir.write("history.tsv", "earlier\n");
  const FileDescriptor other = testing::lockedByAnother(dir.path() / "history.tsv");
  ASSERT_GE(other.get(), 0);
  int asked = 0;
  int waits = 0;
  HistoryFile file{(dir.path() / "history.tsv").string()};
  try {
    appendToHistory(file, "line\n",
                    {[&waits] { ++waits; }, [&asked] { return ++asked > 2 ? SIGINT : 0; }});
    FAIL() << "appended to a file another program holds";
  } catch (const KeyboardBreak& reason) {
    EXPECT_EQ(reason.signal, SIGINT);
  }
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(dir.read("history.tsv"), "earlier\n");
}

// Ctrl-C typed while the history's lock is waited for ends the run there: «*Break*» where the
// cursor stands after the answer, then the stop's key wait; nothing is written, no grade logged.
TEST(HistoryFile, TheBreakKeyCutsTheLockWaitShort) {
  TempDir dir;
  dir.write("tech.txt", poolBytes(kPool));
  dir.write("history.tsv", "");
  const FileDescriptor other = testing::lockedByAnother(dir.path() / "history.tsv");
  ASSERT_GE(other.get(), 0);
  ProgramScript script;
  script.keys = "1\rC\r\x03";
  const ProgramResult result = runScripted(dir.path(), script);
  EXPECT_EQ(result.status, 0);
  int answerRow = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (testing::rowTextTrimmed(result.finalScreen, row) == "Answer ? C") answerRow = row;
  }
  ASSERT_GT(answerRow, 0) << testing::screenText(result.finalScreen);
  EXPECT_EQ(testing::rowTextTrimmed(result.finalScreen, answerRow + 1), "*Break*")
      << testing::screenText(result.finalScreen);
  EXPECT_EQ(testing::rowTextTrimmed(result.finalScreen, answerRow + 2),
            "Hit any key to return to system")
      << testing::screenText(result.finalScreen);
  EXPECT_EQ(dir.read("history.tsv"), "");
  EXPECT_FALSE(dir.exists("PELLORA.LOG"));
}

TEST(HistoryFile, WithNowhereToKeepItTheWarningSaysSo) {
  HistoryFile file;
  appendToHistory(file, "line\n");
  EXPECT_EQ(historyWarning(file),
            "pellora: warning: the answer history is not kept: no place for it: neither "
            "PELLORA_HISTORY, XDG_STATE_HOME nor HOME is set\n");
}

}  // namespace
}  // namespace pellora
