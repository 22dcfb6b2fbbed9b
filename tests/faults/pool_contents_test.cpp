// Pools with odd bytes and broken layouts: every run ends in the summary or in its error stop.

#include <gtest/gtest.h>

#include <string>

#include "faults.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ProgramScript;
using testing::runInChild;
using testing::TempDir;

std::string record(const std::string& id, char key, const std::string& text = "Q?") {
  return poolBytes({id + "|" + key + " " + text, "a", "b", "c", "d"});
}

struct PoolCase {
  const char* name;
  std::string pool;
  const char* keys;
  const char* screenHas;  // in the last screen
  const char* logHas;     // in the log file; nullptr: no log file at all
};

class PoolContents : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PoolContents, EndAsTheyShould) {
  const PoolCase& c = GetParam();
  TempDir dir;
  dir.write("tech.txt", c.pool);
  ProgramScript script;
  script.keys = c.keys;
  const testing::ChildOutcome outcome = runInChild(dir.path(), script);
  ASSERT_TRUE(outcome.ended);
  EXPECT_NE(outcome.screen.find(c.screenHas), std::string::npos) << outcome.screen;
  if (c.logHas == nullptr) {
    EXPECT_FALSE(dir.exists("PELLORA.LOG"));
  } else {
    EXPECT_NE(dir.read("PELLORA.LOG").find(c.logHas), std::string::npos) << dir.read("PELLORA.LOG");
  }
}

constexpr char kNulPool[] =
    "T1A\0"
    "0\0"
    "1|B Fi\0rst?\r\na\0\r\nb\r\nc\r\nd\r\n";
const std::string kMegabyte(1 << 20, 'x');
const std::string kGroupOfNine = [] {
  std::string pool = poolBytes({"T1A [    9] Nine"});
  for (char n = '1'; n <= '9'; ++n) pool += record(std::string("T1A0") + n, 'B');
  return pool;
}();

INSTANTIATE_TEST_SUITE_P(
    Pools, PoolContents,
    ::testing::Values(
        // The whole file is one line: a question whose answers are missing.
        PoolCase{"LineFeedsAlone", "T1A01|B First?\na\nb\nc\nd\n", "1\r ",
                 "\nInput past end of file in module PELLORAB", nullptr},
        PoolCase{"MegabyteLines",
                 poolBytes({"T1A01|B " + kMegabyte, kMegabyte, "b", "c", "d " + kMegabyte}),
                 "1\rB\r\r", "Total Questions : 1", "Questions= 1   Grade= 100%"},
        PoolCase{"NulBytes", std::string(kNulPool, sizeof kNulPool - 1), "1\rA\r\r\r", "T1A01",
                 "Incorrect Questions:\r\nT1A01 \r\n"},
        PoolCase{"CtrlZInTheMiddle", record("T1A01", 'B') + "\x1a" + record("T1A02", 'B'),
                 "1\rB\r\r", "Total Questions : 1", "Questions= 1   Grade= 100%"},
        PoolCase{"AnswersPastTheEnd", poolBytes({"T1A01|B First?", "a", "b"}), "1\r ",
                 "\nInput past end of file in module PELLORAB", nullptr},
        PoolCase{"GroupPastTheEnd", poolBytes({"T1A [   99] Group"}), "2\r ",
                 "\nInput past end of file in module PELLORAB", nullptr},
        // A size of 0 still draws the first place: only the first question is right with B.
        PoolCase{"SizeZeroes",
                 poolBytes({"T1A [   00] Group"}) + record("T1A01", 'B') + record("T1A02", 'C'),
                 "2\rB\r\r", "Total Questions : 1", "Questions= 1   Grade= 100%"},
        PoolCase{"SizeLetters",
                 poolBytes({"T1A [   ab] Group"}) + record("T1A01", 'B') + record("T1A02", 'C'),
                 "2\rB\r\r", "Total Questions : 1", "Questions= 1   Grade= 100%"},
        PoolCase{"SizeBlankNine", kGroupOfNine, "2\rB\r\r", "Total Questions : 1",
                 "Questions= 1   Grade= 100%"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pellora
