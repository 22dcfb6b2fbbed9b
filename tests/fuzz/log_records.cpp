// The log reader over arbitrary lines: whatever the text, each run it gives is one the program
// could have logged, runs and warnings come in line order, and the chance to pass stays a
// probability.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/grade.h"
#include "formats/log_record.h"
#include "fuzz_check.h"
#include "pooltool/study/pass_chance.h"
#include "support/log_lines.h"

using pellora::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= bytes.size();) {
    const std::size_t end = std::min(bytes.find("\r\n", start), bytes.size());
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  const pellora::testing::LogReading reading = pellora::testing::readLogRecords(lines);
  int previous = 0;
  std::vector<double> rates;
  for (const pellora::LogRun& run : reading.runs) {
    require(run.line > previous && run.line <= static_cast<int>(lines.size()),
            "runs come in line order, within the log");
    previous = run.line;
    require(run.questions >= 1, "a run asked a question");
    const int wrong = static_cast<int>(run.missed.size());
    require(wrong <= run.questions, "no more misses than questions");
    require(pellora::gradeOf(static_cast<float>(run.questions), static_cast<float>(wrong)) ==
                static_cast<float>(run.grade),
            "the grade is the grade of its questions and misses");
    for (const std::string& id : run.missed) require(id.size() == 5, "an id is five characters");
    rates.push_back(pellora::pooltool::groupMissRate(wrong, run.questions));
  }
  int warned = 0;
  for (const pellora::LogWarning& warning : reading.warnings) {
    require(warning.line > warned && warning.line <= static_cast<int>(lines.size()),
            "warnings come in line order, within the log");
    warned = warning.line;
  }
  const double chance =
      pellora::pooltool::chanceOfAtMost(rates, static_cast<int>(lines.size() % 7) - 1);
  require(chance >= -1e-9 && chance <= 1 + 1e-9, "a chance is a probability");
  return 0;
}
