// Pool lines from a pool file's bytes: the scans' calls and the end of the data as on a channel.

#include "pool/text_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "ground/run_error.h"

namespace pellora {
namespace {

TEST(TextLineSource, PassesOverFindsAndEndsAsAChannelDoes) {
  const std::string pool =
      "title\r\nT1A [  1] group\r\nT1A01|B Question?\r\nA\r\nB\r\nC\r\nD\r\n\x1aT1A02|C x\r\n";
  TextLineSource source(pool);
  std::string line;
  source.skipLines(1);
  ASSERT_TRUE(source.readLineThat({6, '|'}, line));
  EXPECT_EQ(line, "T1A01|B Question?");
  source.skipLines(3);
  source.readInto(line);
  EXPECT_EQ(line, "D");
  EXPECT_TRUE(source.atEnd());  // the Ctrl-Z ends the data: the second question is never read
  EXPECT_FALSE(source.readLineThat({6, '|'}, line));
  try {
    source.readInto(line);
    ADD_FAILURE() << "a read past the end gave " << line;
  } catch (const RunError& error) {
    EXPECT_EQ(error.kind, ErrorKind::InputPastEndOfFile);
  }
}

}  // namespace
}  // namespace pellora
