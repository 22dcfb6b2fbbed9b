// Standard output through the system-call seam: written whole, or lost with its reason and the
// trouble status.

#include "pooltool/standard_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>

#include "pooltool/exit_status.h"
#include "support/program_run.h"
#include "support/replaced_calls.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::CallOutcome;
using pellora::testing::failWith;
using pellora::testing::ReplacedCalls;
using pellora::testing::scripted;
using pellora::testing::takeAtMost;
using pellora::testing::TempDir;

struct Case {
  const char* name;
  std::vector<CallOutcome> writes;  // the first writes, in turn
  int lost;                         // the errno told, or 0 when all is written
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const Case kCases[] = {
    {"Written", {}, 0},
    {"WrittenThroughShortWrites", {takeAtMost(3), takeAtMost(1000)}, 0},
    {"DiskFull", {failWith(ENOSPC)}, ENOSPC},
    {"NothingTakenIsNoRoom", {takeAtMost(0)}, ENOSPC},
    {"LostAfterTheFirstBlock", {takeAtMost(1 << 20), failWith(EIO)}, EIO},
};

class StandardOutput : public ::testing::TestWithParam<Case> {};

TEST_P(StandardOutput, IsWrittenWholeOrSaysWhyItWasLost) {
  const Case& c = GetParam();
  TempDir dir;
  const std::string name = (dir.path() / "out.txt").string();
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  // More than one block of the buffer, so that output goes out before the end too.
  const std::string text = std::string(100000, 'x') + "end\n";
  RawCalls calls = systemCalls();
  calls.write = scripted(calls.write, {c.writes.begin(), c.writes.end()});
  std::ostringstream err;
  int status = -1;
  {
    const ReplacedCalls replaced(calls);
    DescriptorOutput output(fd);
    std::ostream out(&output);
    out << text;
    errno = EBADF;  // stale
    status = finishStandardOutput(output, kFindings, err);
  }
  if (c.lost == 0) {
    EXPECT_EQ(status, kFindings);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(dir.read("out.txt"), text);
  } else {
    EXPECT_EQ(status, kTrouble);
    EXPECT_EQ(err.str(), std::string("pellora-pool: cannot write to standard output: ") +
                             std::strerror(c.lost) + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StandardOutput, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pellora::pooltool
