// The random pick of one question per group and the scan step around it, over pool lines in
// memory and a chosen generator state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/random.h"
#include "pool/group_scan.h"
#include "support/memory_lines.h"

namespace pellora {
namespace {

using testing::MemoryLines;

// Generator states from which the next draw is the given number of 16777216ths.
constexpr std::uint32_t kDrawsZero = 13497921;
constexpr std::uint32_t kDrawsLast = 12895468;         // 16777215
constexpr std::uint32_t kDrawsSevenTenths = 15055152;  // 11744051, just below 0.7
constexpr std::uint32_t kDrawsOneHalf = 5109313;       // 8388608

// Ten records, each id naming its place.
std::vector<std::string> tenRecords() {
  std::vector<std::string> lines;
  for (int place = 1; place <= 10; ++place) {
    lines.push_back("P" + std::string(place < 10 ? "000" : "00") + std::to_string(place) + "|A Q?");
    for (const char* answer : {"a", "b", "c", "d"}) lines.push_back(answer);
  }
  return lines;
}

TEST(PickFromGroup, PlaceFromTheDrawAndTheGroupSize) {
  const struct {
    const char* header;
    std::uint32_t state;
    const char* picked;
    std::size_t linesRead;  // the skipped records and the picked line
  } cases[] = {
      {"G1A [   10]", kDrawsZero, "P0001|A Q?", 1},
      {"G1A [   10]", kDrawsLast, "P0010|A Q?", 46},
      // 0.69999998... x 10 taken whole gives 6, so place 7; a product rounded to float gives 8.
      {"G1A [   10]", kDrawsSevenTenths, "P0007|A Q?", 31},
      {"G1A [    1]", kDrawsLast, "P0001|A Q?", 1},
      {"G1A [   ab]", kDrawsLast, "P0001|A Q?", 1},  // no size: place 1, nothing skipped
      {"G1A [    4]", kDrawsOneHalf, "P0003|A Q?", 11},
  };
  for (const auto& c : cases) {
    MemoryLines pool(tenRecords());
    RandomGenerator random{c.state};
    std::string picked;
    pickFromGroup(c.header, pool, random, picked);
    EXPECT_EQ(picked, c.picked) << c.header << " " << c.state;
    EXPECT_EQ(pool.linesRead(), c.linesRead) << c.header << " " << c.state;
  }
}

TEST(PickFromGroup, ASizePastTheEndOfThePoolReadsPastItsEnd) {
  MemoryLines pool({"P0001|A Q?", "a", "b", "c", "d"});
  RandomGenerator random{kDrawsLast};
  try {
    std::string picked;
    pickFromGroup("G1A [   99]", pool, random, picked);
    ADD_FAILURE() << "the pick read past the end without an error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.kind, ErrorKind::InputPastEndOfFile);
  }
}

TEST(ScanToNextDrawn, DrawsAtHeadersAndPassesOverEveryOtherLine) {
  MemoryLines pool({"Title line",
                    "G1A [    2] Two",
                    "G1A01|B First?",
                    "a1",
                    "b1",
                    "c1",
                    "d1",
                    "G1A02|C Second?",
                    "a2",
                    "b2",
                    "c2",
                    "d2",
                    "G1B [    1] A note",
                    "This note is not a question",
                    "G1C [    1]",
                    "G1C01|",
                    "w",
                    "x",
                    "y",
                    "z"});
  RandomGenerator random{kDrawsLast};
  QuestionRecord drawn;
  std::vector<std::string> picked;
  for (GroupDraw draw; (draw = drawFromNextGroup(pool, random, drawn)) != GroupDraw::PoolEnd;) {
    if (draw == GroupDraw::Question) {
      picked.push_back(drawn.questionLine + " / " + drawn.answers[0] + " " + drawn.answers[3]);
    }
  }
  // The first draw is the last place of the first group; the others have one place each, and
  // the note's group gives no question.
  const std::vector<std::string> expected{"G1A02|C Second? / a2 d2", "G1C01| / w z"};
  EXPECT_EQ(picked, expected);
}

}  // namespace
}  // namespace pellora
