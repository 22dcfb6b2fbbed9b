// The scan of each block read, against the bytes themselves and against the line rules: the
// lines found from the list of CR LF pairs are the lines the rules give, whether a block holds
// nothing but such pairs or has a lone LF, a NUL, a Ctrl-Z or a split pair at its edges.

#include "devices/io/block_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "devices/io/channel.h"
#include "devices/io/channels.h"
#include "devices/io/io_checks.h"
#include "formats/line_rules.h"
#include "formats/pool_file.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::ScopedChdir;
using testing::TempDir;

// Both scans of a block mark exactly the bytes below 32, in full and in short blocks, whatever
// the bytes around them (the boundaries 31, 32, 127, 128 and 255 among them).
TEST(ControlScan, BothWidthsMarkTheBytesBelow32) {
  std::mt19937 draws(7);
  const std::uint8_t near[] = {0, 10, 13, 26, 31, 32, 33, 127, 128, 200, 255};
  for (const std::size_t filled : {512, 511, 448, 100, 64, 63, 33, 1, 0}) {
    for (int round = 0; round < 20; ++round) {
      Channel channel(ChannelMode::Read, false, FileDescriptor{});
      for (std::uint8_t& byte : channel.buffer) {
        byte = draws() % 4 == 0 ? near[draws() % std::size(near)]
                                : static_cast<std::uint8_t>(32 + draws() % 95);
      }
      channel.filled = filled;
      std::vector<std::uint64_t> expected((filled + 63) / 64);
      for (std::size_t at = 0; at < filled; ++at) {
        if (channel.buffer[at] < 32) expected[at / 64] |= std::uint64_t{1} << (at % 64);
      }
      for (const ControlScan scan : {ControlScan::Narrow, ControlScan::Wide}) {
        markControls(channel, scan);
        for (std::size_t word = 0; word < expected.size(); ++word) {
          const std::uint64_t valid = filled - word * 64 >= 64
                                          ? ~std::uint64_t{0}
                                          : (std::uint64_t{1} << (filled - word * 64)) - 1;
          ASSERT_EQ(channel.controls[word] & valid, expected[word])
              << "filled " << filled << ", word " << word << ", wide "
              << (scan == ControlScan::Wide);
        }
      }
    }
  }
}

// The CRs of the CR LF pairs inside the block, up to its first other control byte: worked out a
// byte at a time.
std::vector<std::uint16_t> pairedLinesOf(std::string_view block) {
  std::vector<std::uint16_t> ends;
  for (std::size_t at = 0; at < block.size(); ++at) {
    if (static_cast<std::uint8_t>(block[at]) >= 32) continue;
    if (block[at] != '\r' || at + 1 == block.size() || block[at + 1] != '\n') break;
    ends.push_back(static_cast<std::uint16_t>(at));
    ++at;
  }
  return ends;
}

// Lines of `length` plain bytes, each with its CR LF, for `size` bytes in all (the last one cut).
std::string plainLines(std::size_t length, std::size_t size) {
  std::string bytes;
  while (bytes.size() < size) bytes += std::string(length, 'x') + "\r\n";
  bytes.resize(size);
  return bytes;
}

std::string with(std::string bytes, std::size_t at, char stray) {
  bytes[at] = stray;
  return bytes;
}

TEST(ControlScan, BothWidthsListTheLinesThatEndInAPair) {
  const std::string lines = plainLines(61, 512);
  const struct {
    const char* what;
    std::string block;
  } cases[] = {
      {"CR LF pairs alone", lines},
      {"empty lines", plainLines(0, 512)},
      {"many line ends in a word", plainLines(1, 512)},
      {"three in a word", plainLines(18, 512)},
      {"a CR that ends the block", plainLines(62, 511) + "\r"},
      {"an LF that starts it", "\n" + plainLines(40, 511)},
      {"a lone LF last", plainLines(60, 511) + "\n"},
      {"a NUL first", with(lines, 0, '\0')},
      {"a NUL last", with(lines, 511, '\0')},
      {"a Ctrl-Z last", with(lines, 511, '\x1a')},
      {"a Ctrl-Z in the middle", with(lines, 300, '\x1a')},
      {"a lone LF in the middle", with(lines, 61, '\n')},
      {"CR CR LF", with(lines, 62, '\r')},
      {"a short last block", plainLines(30, 100)},
      {"a short block ending in CR", plainLines(30, 99) + "\r"},
      {"no byte", ""},
  };
  for (const auto& c : cases) {
    Channel channel(ChannelMode::Read, false, FileDescriptor{});
    // What a longer block before it left in the buffer: a pair of the old bytes past the data
    // must not be listed.
    channel.buffer.fill('\n');
    std::copy(c.block.begin(), c.block.end(), channel.buffer.begin());
    channel.filled = c.block.size();
    const std::vector<std::uint16_t> expected = pairedLinesOf(c.block);
    for (const ControlScan scan : {ControlScan::Narrow, ControlScan::Wide}) {
      markControls(channel, scan);
      const std::vector<std::uint16_t> listed(
          channel.pairedLineEnds.begin(),
          channel.pairedLineEnds.begin() + static_cast<std::ptrdiff_t>(channel.pairedLines));
      EXPECT_EQ(listed, expected) << c.what << ", wide " << (scan == ControlScan::Wide);
    }
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The wide scan is taken exactly where the processor has what it uses, as the compiler's own
// probe of the processor sees it.
TEST(ControlScan, TheWideScanIsTakenWhereTheProcessorHasIt) {
  __builtin_cpu_init();
  const bool has = __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0 &&
                   __builtin_cpu_supports("bmi") != 0;
  EXPECT_EQ(bestControlScan() == ControlScan::Wide, has);
}
#endif

// The lines of the bytes held whole, read by the line rules alone, without blocks or lists.
std::vector<std::string> linesByTheRules(std::string_view bytes) {
  TextLines text(bytes);
  std::vector<std::string> lines;
  for (std::string line; text.readInto(line);) lines.push_back(line);
  return lines;
}

// Three blocks of pool lines, group headers among them, in lengths that put their line ends
// everywhere in a word; a case with a stray byte in place of one of them, at the edges of the
// blocks and beside them.
std::vector<std::pair<std::string, std::string>> poolCases() {
  // A line too short to hold the header's mark, before a line that has one where the mark of
  // the short line would be.
  std::string pool = "first\r\nab\r\n[ x\r\n";
  for (int line = 0; pool.size() < 1400; ++line) {
    pool += line % 6 == 2
                ? "G1" + std::string(1, static_cast<char>('A' + line % 26)) + " [ 3] group"
                : std::string(static_cast<std::size_t>(line * 37 % 83), 'a');
    pool += "\r\n";
  }
  std::vector<std::pair<std::string, std::string>> cases{{"CR LF pairs alone", pool}};
  // The same lines moved on a byte at a time, so that some group header runs over from the plain
  // end of a block into the next, with its mark on either side.
  for (std::size_t shift = 1; shift < 84; ++shift) {
    cases.emplace_back("moved by " + std::to_string(shift), std::string(shift, 'f') + pool);
  }
  for (const std::size_t at : {0, 1, 4, 510, 511, 512, 513, 516, 1023, 1024, 1025}) {
    for (const char stray : {'\n', '\0', '\x1a', '\r', '['}) {
      cases.emplace_back(
          "byte " + std::to_string(static_cast<int>(stray)) + " at " + std::to_string(at),
          with(pool, at, stray));
    }
  }
  return cases;
}

class PairedLines : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedChdir inDir{dir.path()};
  ChannelTable table{{"", ""}};
};

// Skips, reads and the search for a group header, from every line of each pool, give the lines
// that the rules give there.
TEST_F(PairedLines, SkipsReadsAndSearchesFollowTheLineRules) {
  for (const auto& [what, bytes] : poolCases()) {
    SCOPED_TRACE(what);
    dir.write("pool.txt", bytes);
    const std::vector<std::string> lines = linesByTheRules(bytes);
    openChannel(table, "pool.txt", kPoolChannel, ChannelMode::Read);
    std::vector<std::string> read;
    while (!atEndOfFile(table, kPoolChannel)) read.push_back(readLine(table, kPoolChannel));
    closeChannel(table, kPoolChannel);
    ASSERT_EQ(read, lines);
    for (std::size_t from = 0; from <= lines.size(); ++from) {
      openChannel(table, "pool.txt", kPoolChannel, ChannelMode::Read);
      skipLines(table, kPoolChannel, static_cast<int>(from));
      if (from < lines.size()) {
        EXPECT_EQ(readLine(table, kPoolChannel), lines[from]) << from;
      }
      closeChannel(table, kPoolChannel);

      std::size_t header = from;
      while (header < lines.size() && !kGroupHeaderStart.holds(lines[header])) ++header;
      openChannel(table, "pool.txt", kPoolChannel, ChannelMode::Read);
      skipLines(table, kPoolChannel, static_cast<int>(from));
      std::string found;
      EXPECT_EQ(readLineThat(table, kPoolChannel, kGroupHeaderStart, found), header < lines.size())
          << from;
      if (header < lines.size()) {
        EXPECT_EQ(found, lines[header]) << from;
        // The search leaves the channel just after the line it found.
        if (header + 1 < lines.size()) {
          EXPECT_EQ(readLine(table, kPoolChannel), lines[header + 1]);
        }
      }
      closeChannel(table, kPoolChannel);
    }
  }
}

}  // namespace
}  // namespace pellora
