#include "pooltool/study/pass_chance.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pellora::pooltool {

double groupMissRate(int misses, int exams) {
  return (std::min(misses, exams) + 1.0) / (exams + 2.0);
}

double chanceOfAtMost(const std::vector<double>& missRates, int mostMisses) {
  if (mostMisses < 0) return 0;
  // chance[k]: the probability of exactly k misses among the groups taken so far, for k up to
  // mostMisses; more misses than that can only fail, so they are not followed.
  std::vector<double> chance(static_cast<std::size_t>(mostMisses) + 1, 0.0);
  chance[0] = 1;
  for (const double rate : missRates) {
    for (std::size_t k = chance.size(); k-- > 0;) {
      chance[k] = chance[k] * (1 - rate) + (k > 0 ? chance[k - 1] * rate : 0.0);
    }
  }
  return std::accumulate(chance.begin(), chance.end(), 0.0);
}

int wholePercent(double chance) {
  return static_cast<int>(std::lround(chance * 100));
}

std::vector<int> costliest(const std::vector<double>& missRates, int count) {
  std::vector<int> order(missRates.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return missRates[a] > missRates[b]; });
  order.resize(std::min(order.size(), static_cast<std::size_t>(std::max(count, 0))));
  return order;
}

}  // namespace pellora::pooltool
