// From an official release to an exam: import, check, then the program's exam run on the result.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devices/io/clock.h"
#include "fixture.h"
#include "formats/pool_file.h"
#include "ground/random.h"
#include "pooltool/check/check.h"
#include "pooltool/import/import.h"
#include "support/fixed_clock.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

struct Pick {
  std::string id;
  std::string key;
};

// The questions an exam on `pool` gives when the program is started at `time`: one draw per
// group, in file order, from the generator seeded by the clock.
std::vector<Pick> predictedExam(const std::string& pool, TimeReading time) {
  FixedClock clock({2001, 3, 15}, time);
  RandomGenerator generator;
  seedRandom(generator, static_cast<double>(secondsSinceMidnight(clock)));
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < pool.size();) {
    const std::size_t end = pool.find("\r\n", start);
    lines.push_back(pool.substr(start, end - start));
    start = end + 2;
  }
  std::vector<Pick> picks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!isGroupHeader(lines[i])) continue;
    const double draw = drawRandom(generator);
    const auto place = static_cast<std::size_t>(std::floor(draw * groupSize(lines[i]))) + 1;
    const std::string& line = lines[i + 5 * place - 4];
    picks.push_back({std::string(questionId(line)), std::string(keyLetter(line))});
  }
  return picks;
}

TEST(RoundTrip, ImportedPoolIsCleanAndItsExamPicksAsPredicted) {
  const ImportResult imported = importOfficial(testing::fixture("tech_release.txt"));
  ASSERT_TRUE(imported.converted());
  ASSERT_TRUE(checkPool(imported.pool).clean());

  pellora::testing::TempDir dir;
  dir.write("tech.txt", imported.pool);
  pellora::testing::ProgramScript script;
  const std::vector<Pick> picks = predictedExam(imported.pool, script.time);
  ASSERT_EQ(picks.size(), 3u);

  // Every answer a miss: the log then lists the drawn questions in order.
  script.keys = "2\r";
  for (std::size_t i = 0; i < picks.size(); ++i) script.keys += "Z\r\r";
  script.keys += "\r";  // "Press Enter to End"
  EXPECT_EQ(pellora::testing::runScripted(dir.path(), script).status, 0);
  std::string missed;
  for (const Pick& pick : picks) missed += pick.id + " ";
  EXPECT_EQ(dir.read("PELLORA.LOG"),
            "03-15-2001 14:22:05   Questions= 3   Grade= 0%   Incorrect Questions:\r\n" + missed +
                "\r\n\r\n");

  // Every answer the imported key letter: all right.
  script.keys = "2\r";
  for (const Pick& pick : picks) script.keys += pick.key + "\r";
  script.keys += "\r";
  const pellora::testing::ProgramResult result = pellora::testing::runScripted(dir.path(), script);
  const std::string summary = pellora::testing::screenText(result.finalScreen);
  EXPECT_NE(summary.find("Total Wrong Answers 0"), std::string::npos) << summary;
  EXPECT_NE(summary.find("with a 100 % grade!"), std::string::npos) << summary;
}

}  // namespace
}  // namespace pellora::pooltool
