#pragma once
// The run's 24-bit linear congruential generator.

#include <cstdint>

namespace pellora {

struct RandomGenerator {
  std::uint32_t state = 0x050000;
};

void seedRandom(RandomGenerator& generator, double seed);
// A draw in [0, 1): a whole number of 16777216ths. Advances the state first.
float drawRandom(RandomGenerator& generator);

}  // namespace pellora
