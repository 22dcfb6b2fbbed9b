#include "ground/random.h"

#include <bit>

namespace pellora {
namespace {

constexpr std::uint32_t kMultiplier = 16598013;  // FD43FD
constexpr std::uint32_t kIncrement = 12820163;   // C39EC3
constexpr std::uint32_t kStateMask = 0xFFFFFF;   // the state has 24 bits
constexpr float kScale = 16777216.0f;            // 2^24

}  // namespace

void seedRandom(RandomGenerator& generator, double seed) {
  // Only the upper half of the encoding matters: its two 16-bit halves mixed into one word.
  const auto bits = std::bit_cast<std::uint64_t>(seed);
  const auto word = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  generator.state = (generator.state & 0xFF) | (word << 8);
}

float drawRandom(RandomGenerator& generator) {
  const std::uint64_t next = static_cast<std::uint64_t>(generator.state) * kMultiplier + kIncrement;
  generator.state = static_cast<std::uint32_t>(next & kStateMask);
  // Exact: a 24-bit whole number over a power of two fits binary32.
  return static_cast<float>(generator.state) / kScale;
}

}  // namespace pellora

namespace pellora {

void seedOrder(OrderGenerator& generator, std::uint64_t seed) {
  generator.state = seed;
}

unsigned drawBelow(OrderGenerator& generator, unsigned bound) {
  generator.state += 0x9E3779B97F4A7C15u;
  std::uint64_t mixed = generator.state;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
  mixed ^= mixed >> 31;
  // The upper 32 bits scaled to the bound: no division, and no bias worth the name for the few
  // places an order has.
  return static_cast<unsigned>(((mixed >> 32) * bound) >> 32);
}

}  // namespace pellora
