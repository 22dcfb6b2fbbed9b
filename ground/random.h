#pragma once
// The run's 24-bit linear congruential generator, and the generator of the answers' order.

#include <cstdint>

namespace pellora {

struct RandomGenerator {
  std::uint32_t state = 0x050000;
};

void seedRandom(RandomGenerator& generator, double seed);
// A draw in [0, 1): a whole number of 16777216ths. Advances the state first.
float drawRandom(RandomGenerator& generator);

// The order in which answers are shown comes from a generator of its own (SplitMix64), so that
// shuffling them takes no draw from the exam's generator: an exam draws the same questions
// whether or not its answers are shuffled.
struct OrderGenerator {
  std::uint64_t state = 0;
};

void seedOrder(OrderGenerator& generator, std::uint64_t seed);
// A whole number from 0 to `bound` - 1 (`bound` at least 1), each as likely as any other to
// within 2^-32. Advances the state.
unsigned drawBelow(OrderGenerator& generator, unsigned bound);

}  // namespace pellora
