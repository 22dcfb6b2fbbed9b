// The whole program in-process over an arbitrary pool file: a practice run of every question and a
// practice exam, both with scripted answers, and an exam printed to a file. Every run must end by
// one of the program's own ends.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "ground/run_error.h"
#include "support/grid_text.h"
#include "support/program_run.h"

namespace {

using pellora::fuzz::require;
using pellora::testing::ProgramResult;
using pellora::testing::ProgramScript;
using pellora::testing::TempDir;

constexpr std::string_view kLogFile = "PELLORA.LOG";
constexpr std::string_view kExamFile = "PQ142205.TXT";  // from the script's time, 14:22:05

enum class End { Normal, Error, Break };

// The error stop's message line: a message of the error table, then the location part.
bool showsErrorStop(const std::string& screen) {
  for (int kind = 0; kind <= static_cast<int>(pellora::ErrorKind::PathNotFound); ++kind) {
    const std::string_view message =
        pellora::errorInfo(static_cast<pellora::ErrorKind>(kind)).message;
    if (screen.find(std::string(message) + " in module PELLORAB at address ") !=
        std::string::npos) {
      return true;
    }
  }
  return false;
}

// Pool text is written to the screen as it is, so its cursor and clearing codes (line feed, home,
// form feed, the four cursor moves) may move or wipe what was shown before it.
bool movesTheCursor(std::string_view pool) {
  return pool.find_first_of("\n\x0b\x0c\x1c\x1d\x1e\x1f") != std::string_view::npos;
}

// The error stop and the break are written last, so they are always on the final screen; the
// normal end's mark is checked where the pool text cannot have moved it away.
End endOf(const ProgramResult& result, std::string_view normalMark, bool markMayBeGone) {
  const std::string screen = pellora::testing::screenText(result.finalScreen);
  const bool stopped = showsErrorStop(screen);
  require(result.status == (stopped ? 1 : 0), "the exit status is 1 after an error stop, else 0");
  if (stopped) return End::Error;
  if (screen.find("*Break*") != std::string::npos) return End::Break;
  if (!markMayBeGone && screen.find(normalMark) == std::string::npos) {
    std::fprintf(stderr, "final screen:\n%s\n", screen.c_str());
    require(false, "without an error or a break the run ends normally");
  }
  return End::Normal;
}

bool endsWithLineEnd(const std::string& bytes) {
  return bytes.ends_with("\r\n");
}

std::size_t lineCount(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

// Answers that hit and miss: a letter, then Enter again for the "Press Enter" after a miss.
std::string practiceKeys(std::string_view option) {
  std::string keys(option);
  for (int i = 0; i < 40; ++i) keys += std::string(1, static_cast<char>('A' + i % 4)) + "\r\r";
  keys += "X\r\rX\r\r\r";
  return keys;
}

void practice(std::string_view pool, std::string_view option) {
  const TempDir dir;
  dir.write("tech.txt", pool);
  ProgramScript script;
  script.keys = practiceKeys(option);
  script.inputIsTerminal = false;  // the error stop does not wait for a key
  const ProgramResult result = pellora::testing::runScripted(dir.path(), script);
  const End end = endOf(result, "Total Questions :", movesTheCursor(pool));
  const std::string log = dir.read(kLogFile);
  if (dir.exists(kLogFile)) require(endsWithLineEnd(log), "the log ends with CR LF");
  if (end == End::Normal) {
    // A run with nothing answered logs nothing; every other leaves one record of three lines.
    require(!dir.exists(kLogFile) || lineCount(log) == 3,
            "a normal end leaves one record of three lines or none");
    if (!movesTheCursor(pool)) {
      const bool nothingAnswered =
          pellora::testing::screenText(result.finalScreen).find("Total Questions : 0 ") !=
          std::string::npos;
      require(dir.exists(kLogFile) != nothingAnswered,
              "a record exactly when something was answered");
    }
  }
}

void printedExam(std::string_view pool) {
  const TempDir dir;
  dir.write("tech.txt", pool);
  ProgramScript script;
  script.keys = "3\r3\r";
  script.inputIsTerminal = false;
  const ProgramResult result = pellora::testing::runScripted(dir.path(), script);
  // Nothing of the pool is shown while the exam is printed.
  const End end = endOf(result, "Output File ...", false);
  require(!dir.exists(kLogFile), "a printed exam writes no log");
  const std::string exam = dir.read(kExamFile);
  if (dir.exists(kExamFile)) {
    require(exam.empty() || endsWithLineEnd(exam), "the exam file holds whole lines");
  }
  if (end == End::Normal) {
    require(exam.find("Answer key\r\n\r\n") != std::string::npos, "a finished exam has its key");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view pool(reinterpret_cast<const char*>(data), size);
  practice(pool, "1\r");  // every question in file order
  practice(pool, "2\r");  // one drawn from each group
  printedExam(pool);
  return 0;
}
