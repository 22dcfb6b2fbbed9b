#include "formats/line_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pellora {
namespace {

using namespace std::string_literals;

// Every line of `bytes`, held whole or handed over `blockSize` bytes at a time (0: whole).
std::vector<std::string> linesOf(std::string_view bytes, std::size_t blockSize) {
  std::size_t at = 0;
  TextLines lines = blockSize == 0 ? TextLines(bytes) : TextLines([&] {
    const std::string_view block = bytes.substr(std::min(at, bytes.size()), blockSize);
    at += block.size();
    return block;
  });
  std::vector<std::string> read;
  std::string line;
  while (lines.readInto(line)) read.push_back(line);
  EXPECT_TRUE(lines.atEnd());
  EXPECT_FALSE(lines.readInto(line));
  EXPECT_EQ(line, "");
  return read;
}

struct RuleCase {
  std::string bytes;
  std::vector<std::string> lines;
};

// Held whole, and in blocks of one and two bytes, so that a CR LF, a run of line feeds and the
// Ctrl-Z fall across the end of a block.
TEST(LineRules, LinesOfTheBytesHoweverTheyArrive) {
  const RuleCase cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},    // the last line needs no line end
      {"one\rtwo\r\n", {"one", "two"}},  // a lone CR ends a line
      {"one\ntwo\r\n", {"one\ntwo"}},    // a lone LF is text
      {"a\n\n\rb\r\n", {"a\n\n\rb"}},    // with the LFs after it and one CR
      {"a\n\r\rb\r\n", {"a\n\r", "b"}},  // the second CR ends the line
      {"a\nb\nc\n", {"a\nb\nc\n"}},      // lines ended by LF alone: one line
      {"n\0u\0l\r\n"s, {"nul"}},         // NUL vanishes
      {"one\r\n\x1a"
       "two\r\n",
       {"one"}},  // the data ends at Ctrl-Z
      {"one\x1a", {"one"}},
      {"\x1a", {}},
      {"t\x01\x1b[x\r\n", {"t\x01\x1b[x"}},  // other control bytes are text
      {std::string(300, 'x') + "\r\n", {std::string(300, 'x')}},
  };
  for (const RuleCase& c : cases) {
    for (const std::size_t block : {0, 1, 2}) {
      EXPECT_EQ(linesOf(c.bytes, block), c.lines)
          << testing::PrintToString(c.bytes) << " in " << block;
    }
  }
}

}  // namespace
}  // namespace pellora
