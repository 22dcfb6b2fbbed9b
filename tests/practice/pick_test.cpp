// The random pick of the exam run, driven from a chosen generator state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/io/channels.h"
#include "console/io/random.h"
#include "practice/run_state.h"
#include "support/fixed_clock.h"
#include "support/memory_terminal.h"
#include "support/program_run.h"

namespace pellora {
namespace {

// The state from which the next draw is `draw` / 2^24.
std::uint32_t stateBefore(std::uint32_t draw) {
  for (std::uint32_t state = 0; state < (1u << 24); ++state) {
    RandomGenerator generator{state};
    if (drawRandom(generator) == static_cast<float>(draw) / 16777216.0f) return state;
  }
  ADD_FAILURE() << "no state draws " << draw;
  return 0;
}

// Ten records after the header, each id naming its place.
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
    std::uint32_t draw;  // in 16777216ths
    const char* picked;
  } cases[] = {
      {"G1A [   10]", 0, "P0001|A Q?"},
      {"G1A [   10]", 16777215, "P0010|A Q?"},
      // 0.69999998... x 10 taken whole gives 6, so place 7; a product rounded to float gives 8.
      {"G1A [   10]", 11744051, "P0007|A Q?"},
      {"G1A [    1]", 16777215, "P0001|A Q?"},
      {"G1A [   ab]", 16777215, "P0001|A Q?"},  // no size: place 1, nothing skipped
      {"G1A [    4]", 8388608, "P0003|A Q?"},   // one half of 4 gives place 3
  };
  testing::TempDir dir;
  dir.write("pool.txt", testing::poolBytes(tenRecords()));
  testing::ScopedChdir inDir(dir.path());
  for (const auto& c : cases) {
    MemoryTerminal terminal;
    FixedClock clock({2001, 3, 15}, {14, 22, 5, 0});
    Platform platform{terminal, clock, {"", ""}, {}, {}, {}};
    pellora::Run run(platform);
    openChannel(run.channels, "pool.txt", kPoolChannel, ChannelMode::Read);
    run.random.state = stateBefore(c.draw);
    run.currentLine = c.header;
    pickFromGroup(run);
    EXPECT_EQ(run.currentLine, c.picked) << c.header << " with draw " << c.draw;
  }
}

}  // namespace
}  // namespace pellora
