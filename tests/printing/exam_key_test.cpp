// The answer key gives back every id and key letter as they were added, in a few bytes each.

#include "printing/exam_key.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace pellora
