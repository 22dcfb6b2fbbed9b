// A long pool read keeps the screen up to date: what was written before it is shown while it
// goes on, not only at the next key wait.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "practice/run_state.h"
#include "support/fixed_clock.h"
#include "support/memory_terminal.h"
#include "support/program_run.h"
#include "support/replaced_calls.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ReplacedCalls;
using testing::ScopedChdir;
using testing::TempDir;

TEST(LongRead, TheScreenIsShownWhileALongPoolReadGoesOn) {
  TempDir dir;
  // 40 blocks of notes before the only group.
  std::vector<std::string> lines(400, "A note line of the pool, which is no question at all.");
  lines.insert(lines.end(), {"T1A [    1]", "T1A01|A Only?", "a", "b", "c", "d"});
  dir.write("tech.txt", poolBytes(lines));
  const ScopedChdir inDir(dir.path());

  MemoryTerminal terminal("2\rX\r\r");
  terminal.chunk = 1;
  FixedClock clock({2001, 3, 15}, {14, 22, 5, 0});
  ConsoleIo io(terminal);
  Platform platform{io, clock, {"", ""}, {true, true, {}}, {}};
  // The terminal's writes when the pool read starts and when it is well under way, on a disk
  // that takes a hundredth of a second for each block: the read goes on well past the few
  // tenths after the key that start it.
  std::vector<long> writesAtRead;
  RawCalls calls = systemCalls();
  calls.read = [&, real = calls.read](int fd, void* into, std::size_t size) {
    writesAtRead.push_back(terminal.writes);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return real(fd, into, size);
  };
  {
    const ReplacedCalls replaced(calls);
    runProgram(platform);
  }
  ASSERT_GE(writesAtRead.size(), 32u);
  EXPECT_GT(writesAtRead[31], writesAtRead[0]);
}

}  // namespace
}  // namespace pellora
