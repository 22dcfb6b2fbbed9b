// The generator of the answers' order.

#include "ground/random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pellora {
namespace {

TEST(OrderGenerator, DrawsAreSplitMix64Scaled) {
  // SplitMix64 from 1234567 gives 6457827717110365317 (599ED017FB08FC85) and then
  // 3203168211198807973 (2C73F08458540FA5): under a bound of 2^31, their upper 31 bits.
  OrderGenerator generator;
  seedOrder(generator, 1234567);
  EXPECT_EQ(drawBelow(generator, 1u << 31), 0x599ED017u >> 1);
  EXPECT_EQ(drawBelow(generator, 1u << 31), 0x2C73F084u >> 1);
}

TEST(OrderGenerator, EveryDrawIsBelowItsBoundAndEachValueComes) {
  for (const unsigned bound : {1u, 2u, 3u, 4u}) {
    OrderGenerator generator;
    seedOrder(generator, bound);
    unsigned seen = 0;
    for (int draw = 0; draw < 200; ++draw) {
      const unsigned value = drawBelow(generator, bound);
      ASSERT_LT(value, bound);
      seen |= 1u << value;
    }
    EXPECT_EQ(seen, (1u << bound) - 1) << bound;
  }
}

}  // namespace
}  // namespace pellora
