// The one reader of the files pellora-pool is given: the bytes as they stand, or a failure that
// names the file and says why, at once for what is not a plain file; or, for pools and the log,
// the file the name leads to letter case aside.

#include "pooltool/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "pooltool/failure.h"
#include "support/program_run.h"
#include "support/replaced_calls.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::failWith;
using pellora::testing::ReplacedCalls;
using pellora::testing::scripted;
using pellora::testing::TempDir;

// The message of the failure of reading `name`, or "" when it was read.
std::string refusal(const std::string& name, Lookup lookup = Lookup::AsWritten) {
  try {
    readInputFile(name, lookup);
    return "";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.status, kTrouble);
    return failure.what();
  }
}

TEST(InputFile, GivesTheBytesAsTheyStand) {
  TempDir dir;
  const std::string bytes = std::string("a\r\nb\0c\x1a", 7) + std::string(200000, 'x');
  dir.write("pool.txt", bytes);
  EXPECT_EQ(readInputFile((dir.path() / "pool.txt").string()), bytes);
  std::string blocks;
  readInputBlocks((dir.path() / "pool.txt").string(),
                  [&](std::string_view block) { blocks += block; });
  EXPECT_EQ(blocks, bytes);
}

TEST(InputFile, RefusesWhatIsNotAPlainFileAtOnce) {
  TempDir dir;
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = (dir.path() / "missing.txt").string();
  const std::string directory = dir.path().string();
  EXPECT_EQ(refusal(fifo), "cannot read " + fifo + ": not a plain file");
  EXPECT_EQ(refusal(directory), "cannot read " + directory + ": " + std::strerror(EISDIR));
  EXPECT_EQ(refusal(missing), "cannot read " + missing + ": " + std::strerror(ENOENT));
}

// Pools and the log are found as the program finds them, and refused in its words, under the
// name as the user gave it.
TEST(InputFile, FoundLetterCaseAsideAsTheProgramFindsItsFiles) {
  TempDir dir;
  dir.write("TECH.TXT", "T1A [  1] x\r\n");
  const std::string written = (dir.path() / "tech.txt").string();
  EXPECT_EQ(readInputFile(written, Lookup::CaseAside), "T1A [  1] x\r\n");
  EXPECT_NE(refusal(written), "");  // as written, there is no such file
  const std::string missing = (dir.path() / "extra.txt").string();
  EXPECT_EQ(refusal(missing, Lookup::CaseAside), "cannot read " + missing + ": File not found");
  const std::string noDirectory = (dir.path() / "none" / "tech.txt").string();
  EXPECT_EQ(refusal(noDirectory, Lookup::CaseAside),
            "cannot read " + noDirectory + ": Path not found");
}

TEST(InputFile, AReadThatFailsIsToldByItsReason) {
  TempDir dir;
  dir.write("pool.txt", "G1A [    1] Rules\r\n");
  RawCalls calls = systemCalls();
  calls.read = scripted(calls.read, {failWith(EIO)});
  const ReplacedCalls replaced(calls);
  const std::string name = (dir.path() / "pool.txt").string();
  EXPECT_EQ(refusal(name), "cannot read " + name + ": " + std::strerror(EIO));
}

}  // namespace
}  // namespace pellora::pooltool
