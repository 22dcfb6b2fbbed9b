#pragma once
// The chance to pass the next exam, from the exams already taken. An exam asks one question of
// every group, so its misses are a sum of independent yes/no draws, one per group.

#include <vector>

namespace pellora::pooltool {

// The miss rate of a group missed `misses` times in `exams` exams: (m + 1) / (n + 2), so that a
// group not yet tried counts as neither sure nor hopeless.
double groupMissRate(int misses, int exams);

// The probability that draws with these miss rates give at most `mostMisses` misses, worked out
// exactly over the groups one by one.
double chanceOfAtMost(const std::vector<double>& missRates, int mostMisses);

// A chance as a whole per cent, rounded to the nearest.
int wholePercent(double chance);

// The indices of the `count` largest rates, largest first; ties keep their order.
std::vector<int> costliest(const std::vector<double>& missRates, int count);

}  // namespace pellora::pooltool
