// The built program on a pseudo-terminal that answers the picture queries as a kitty terminal,
// as a sixel terminal and as a text terminal: the sequences of its protocol are sent for the
// question that cites a figure, and for no other screen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "e2e/fake_terminal.h"
#include "support/source_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using pellora::testing::sourceFile;

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A directory with a pool of three questions (one cites figure T-1, which has a file; one
// speaks of a noise figure; one cites figure T-2, which has none), removed at the end.
struct PoolDirectory {
  PoolDirectory() {
    fs::create_directories(path / "figures");
    fs::create_directories(path / "state");
    std::string pool;
    for (const char* line :
         {"T1A [    3] Figures", "T1A01|B What does figure T-1 show?", "A line",
          "A circle and a line", "A square", "Nothing",
          "T1A02|A Which noise figure did the club preamp show?", "Two decibels", "Ten decibels",
          "Fifty ohms", "None at all", "T1A03|C Which part of figure T-2 is the antenna?", "1", "2",
          "3", "4"}) {
      pool += std::string(line) + "\r\n";
    }
    writeFile(path / "tech.txt", pool);
    writeFile(path / "figures" / "T-1.png", sourceFile("tests/practice/fixtures/figure.png"));
  }
  ~PoolDirectory() { fs::remove_all(path); }
  fs::path path = fs::temp_directory_path() / ("pellora-pty-" + std::to_string(::getpid()));
};

using pellora::testing::FakeTerminal;

struct TerminalCase {
  const char* name;
  std::string answer;  // to the queries
  std::string mark;    // a sequence of its protocol, or the line that names the figure
  const char* term = "xterm-256color";
};

// Cases are named by their names in the test list.
void PrintTo(const TerminalCase& c, std::ostream* out) {
  *out << c.name;
}

class PictureTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(PictureTerminal, SendsItsProtocolForTheFigureQuestionOnly) {
  const PoolDirectory dir;
  FakeTerminal terminal(dir.path, GetParam().answer, GetParam().term);
  ASSERT_TRUE(terminal.waitFor("Pellora Version")) << terminal.output;
  terminal.type("1\r");
  ASSERT_TRUE(terminal.waitFor("T1A01"));
  const std::size_t figure = terminal.output.find("T1A01");
  ASSERT_TRUE(terminal.waitFor("Answer ? ", figure));
  terminal.type("B\r");
  ASSERT_TRUE(terminal.waitFor("T1A02", figure));
  const std::size_t noise = terminal.output.find("T1A02");
  ASSERT_TRUE(terminal.waitFor("Answer ? ", noise));
  terminal.type("A\r");
  ASSERT_TRUE(terminal.waitFor("T1A03", noise));
  const std::size_t uncited = terminal.output.find("T1A03");
  ASSERT_TRUE(terminal.waitFor("Answer ? ", uncited));
  terminal.type("C\r");
  ASSERT_TRUE(terminal.waitFor("Press Enter to End", uncited));
  const std::size_t summary = terminal.output.find("Press Enter to End", uncited);
  terminal.type("\r");
  EXPECT_EQ(terminal.exitStatus(), 0);

  const std::string& out = terminal.output;
  EXPECT_EQ(out.find("\x1b[c") == std::string::npos, GetParam().answer.empty());
  const std::string& mark = GetParam().mark;
  EXPECT_EQ(out.find(mark), out.find(mark, figure));  // nothing of it before the question
  EXPECT_LT(out.find(mark, figure), noise);
  for (const auto& [from, to] : {std::pair{noise, uncited}, std::pair{uncited, summary}}) {
    EXPECT_EQ(out.substr(from, to - from).find(mark), std::string::npos);
    EXPECT_EQ(out.substr(from, to - from).find(";82H"), std::string::npos);
  }
  // Kitty's picture is taken away with its question; the other ways go with the clear.
  if (GetParam().mark == "\x1b_Ga=T") {
    EXPECT_NE(out.substr(noise, uncited - noise).find("\x1b_Ga=d"), std::string::npos);
  }
  for (const char* other : {"\x1b_Ga=T", "\x1bP"}) {
    if (other != GetParam().mark) {
      EXPECT_EQ(out.find(other), std::string::npos) << other;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PictureTerminal,
    ::testing::Values(TerminalCase{"Kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", "\x1b_Ga=T"},
                      TerminalCase{"Sixel", "\x1b[6;20;10t\x1b[?63;4;22c", "\x1bP"},
                      // At 130 x 40 text art would be too small to read: the figure is named.
                      TerminalCase{"Text", "\x1b[?1;2c", "Figure T-1: figures/T-1.png"},
                      // The Linux console is not asked: it would print the kitty query.
                      TerminalCase{"LinuxConsole", "", "Figure T-1: figures/T-1.png", "linux"}),
    [](const auto& test) { return std::string(test.param.name); });

// A PNG chunk: length, type, data, and the CRC of type and data.
std::string pngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  const auto bigEndian = [&chunk](std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(value >> shift & 0xff);
  };
  bigEndian(static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  chunk += body;
  bigEndian(static_cast<std::uint32_t>(
      ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return chunk;
}

// A PNG of `side` x `side` black RGB pixels, its rows compressed one at a time: 8192 a side is
// about 200 KB on disk and 256 MB of pixels.
std::string pngBomb(std::uint32_t side) {
  std::string header;
  for (const std::uint32_t value : {side, side}) {
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(value >> shift & 0xff);
  }
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
  z_stream stream{};
  deflateInit(&stream, Z_BEST_COMPRESSION);
  std::string row(1 + 3 * std::size_t{side}, '\0');  // filter 0, then the pixels
  std::string compressed;
  std::array<char, 65536> out;
  for (std::uint32_t y = 0; y < side; ++y) {
    stream.next_in = reinterpret_cast<Bytef*>(row.data());
    stream.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      compressed.append(out.data(), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
         pngChunk("IDAT", compressed) + pngChunk("IEND", "");
}

// A figure whose pixels would not fit in the memory a study program may take is left out with a
// word once the terminal is given back; the run goes on as if it had none.
TEST(PictureBomb, IsLeftOutWithAWordUnderAMemoryLimit) {
  const PoolDirectory dir;
  writeFile(dir.path / "figures" / "T-1.png", pngBomb(8192));
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's shadow memory takes terabytes of address space: under it, no limit, and the
  // word alone shows that the pixels were never asked for.
  const rlim_t limit = 0;
#else
  const rlim_t limit = rlim_t{200} * 1024 * 1024;
#endif
  FakeTerminal terminal(dir.path, "\x1b[6;20;10t\x1b[?63;4;22c", "xterm-256color", limit);
  ASSERT_TRUE(terminal.waitFor("Pellora Version")) << terminal.output;
  terminal.type("1\r");
  ASSERT_TRUE(terminal.waitFor("Answer ? ")) << terminal.output;
  const std::size_t figure = terminal.output.find("T1A01");
  terminal.type("B\r");
  ASSERT_TRUE(terminal.waitFor("T1A02", figure)) << terminal.output;
  const std::size_t next = terminal.output.find("T1A02", figure);
  ASSERT_TRUE(terminal.waitFor("Answer ? ", next));
  terminal.type("X\r");
  ASSERT_TRUE(terminal.waitFor("Press Enter to End", next));
  terminal.type("\r");
  const std::string word =
      "pellora: warning: figure figures/T-1.png not shown: 8192 x 8192 pixels, past the "
      "16777216 pixels (4096 x 4096) of a figure";
  EXPECT_TRUE(terminal.waitFor(word, next)) << terminal.output.substr(next);
  EXPECT_EQ(terminal.exitStatus(), 0);
  EXPECT_EQ(terminal.output.find("\x1bP"), std::string::npos);
}

}  // namespace
