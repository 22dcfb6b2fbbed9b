// The answer key gives back every id and key letter as they were added, in a few bytes each.

#include "printing/exam_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ground/print_items.h"

namespace pellora {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries entriesOf(const ExamKey& key) {
  Entries entries;
  key.forEach([&](std::string_view id, std::string_view letter) {
    entries.emplace_back(std::string(id), std::string(letter));
  });
  return entries;
}

TEST(ExamKey, GivesBackEachIdAndLetterInOrder) {
  const struct {
    const char* what;
    Entries entries;
    std::size_t bytes;
  } cases[] = {
      {"none", {}, 0},
      {"one", {{"T1A01", "B"}}, 5},
      {"groups of a pool in order", {{"T1A01", "A"}, {"T1B03", "D"}, {"T1C02", "C"}}, 5 + 3 + 3},
      {"the same group twice", {{"T1A01", "A"}, {"T1A02", "B"}}, 5 + 2},
      {"the last two digits apart", {{"T1A01", "A"}, {"T1A23", "B"}}, 5 + 2},
      {"the same id twice", {{"T1A01", "A"}, {"T1A01", "A"}}, 5 + 1},
      {"nothing shared", {{"T1A01", "A"}, {"G2B07", "B"}}, 5 + 5},
      {"no key letter", {{"T1C01", ""}, {"T1D01", "B"}}, 5 + 3},
      {"a letter that is none of A to D",
       {{"T1A01", "a"}, {"T1B01", "|"}, {"T1C01", "E"}},
       6 + 4 + 4},
      {"ids of any bytes",
       {{"\x01\xff |x", "D"}, {"\x01\xfe |9", "A"}, {"\x01\xfe 9x", "C"}},
       6 + 5 + 3},
  };
  for (const auto& c : cases) {
    ExamKey key;
    for (const auto& [id, letter] : c.entries) key.add(id, letter);
    EXPECT_EQ(entriesOf(key), c.entries) << c.what;
    EXPECT_EQ(key.bytes(), c.bytes) << c.what;
  }
}

// A sink of any width that keeps its bytes, a line end as '\n', and counts columns as a channel
// does: one for each byte from 32 up.
class KeptBytes final : public PrintSink {
 public:
  explicit KeptBytes(int width) : width_(width) {}
  std::uint8_t column() const override { return column_; }
  int lineWidth() const override { return width_; }
  std::string bytes;

 protected:
  void putByte(std::uint8_t code, const std::source_location&) override {
    bytes.push_back(static_cast<char>(code));
    if (code >= 32) ++column_;
  }
  void putLineEnd(const std::source_location&) override {
    bytes.push_back('\n');
    column_ = 0;
  }

 private:
  int width_;
  std::uint8_t column_ = 0;
};

// The printed exam's key line, and two that a copied line would get wrong.
void zonedLine(PrintSink& sink, std::string_view id, std::string_view letter) {
  printString(sink, id, Separator::Comma);
  printString(sink, " - ", Separator::Comma);
  printString(sink, letter, Separator::EndOfStatement);
}
void letterFirst(PrintSink& sink, std::string_view id, std::string_view letter) {
  printString(sink, letter, Separator::Comma);
  printString(sink, id, Separator::EndOfStatement);
}
void twoLines(PrintSink& sink, std::string_view id, std::string_view letter) {
  printString(sink, id, Separator::EndOfStatement);
  printString(sink, letter, Separator::EndOfStatement);
}

TEST(ExamKey, KeyLinesAreWrittenAsTheirWriterWritesEachOne) {
  const Entries plain = {{"T1A01", "B"}, {"T1B03", "D"}, {"G2C11", "A"}, {"T1C02", "C"}};
  const struct {
    const char* what;
    Entries entries;
    KeyLineWriter writer;
    int width;
    std::string before;  // written first, without a line end
  } cases[] = {
      {"plain ids", plain, zonedLine, kUnlimitedWidth, ""},
      {"on a printer's width", plain, zonedLine, 80, ""},
      {"a width the zones end lines in", plain, zonedLine, 20, ""},
      {"after a part of a line", plain, zonedLine, kUnlimitedWidth, "Answers:"},
      {"letters that are none of A to D",
       {{"T1A01", "|"}, {"T1B01", "e"}},
       zonedLine,
       kUnlimitedWidth,
       ""},
      {"no key letter",
       {{"T1A01", ""}, {"T1B01", "A"}, {"T1C01", ""}},
       zonedLine,
       kUnlimitedWidth,
       ""},
      {"control bytes in an id or a letter",
       {{"T1A01", "A"},
        {"\x01\x02"
         "A01",
         "B"},
        {"T1B01", "\x07"},
        {"T1C01", "C"}},
       zonedLine,
       kUnlimitedWidth,
       ""},
      {"ids of bytes past 127",
       {{"\xe9\xe8"
         "A01",
         "A"},
        {"T1A02", "\xff"}},
       zonedLine,
       kUnlimitedWidth,
       ""},
      {"a line with its letter first", plain, letterFirst, kUnlimitedWidth, ""},
      {"an entry on two lines", plain, twoLines, kUnlimitedWidth, ""},
  };
  for (const auto& c : cases) {
    ExamKey key;
    for (const auto& [id, letter] : c.entries) key.add(id, letter);
    KeptBytes written(c.width);
    KeptBytes expected(c.width);
    written.writeBytes(c.before);
    expected.writeBytes(c.before);
    writeKeyLines(written, key, c.writer);
    key.forEach(
        [&](std::string_view id, std::string_view letter) { c.writer(expected, id, letter); });
    EXPECT_EQ(written.bytes, expected.bytes) << c.what;
    EXPECT_EQ(written.column(), expected.column()) << c.what;
  }
}

}  // namespace
}  // namespace pellora
