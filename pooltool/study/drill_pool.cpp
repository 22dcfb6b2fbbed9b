#include "pooltool/study/drill_pool.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "formats/pool_file.h"
#include "pooltool/failure.h"

namespace pellora::pooltool {

DrillPool drillPool(const StudyPool& pool, const Selection& chosen, const std::vector<int>* rank) {
  DrillPool drill;
  appendLine(drill.bytes, "Drill of " + std::filesystem::path(pool.name).filename().string());
  for (std::size_t i = 0; i < pool.questions.size(); ++i) {
    if (chosen[i] && pool.questions[i].group < 0)
      drill.outsideGroups.push_back(pool.questions[i].id);
  }
  const auto before = [rank](int a, int b) {
    return (*rank)[static_cast<std::size_t>(a)] < (*rank)[static_cast<std::size_t>(b)];
  };
  std::vector<std::vector<int>> groups;
  for (const PoolGroup& group : pool.groups) {
    std::vector<int>& kept = groups.emplace_back();
    for (const int q : group.questions) {
      if (chosen[static_cast<std::size_t>(q)]) kept.push_back(q);
    }
    if (rank) std::stable_sort(kept.begin(), kept.end(), before);
  }
  std::vector<std::size_t> order(groups.size());
  for (std::size_t g = 0; g < order.size(); ++g) order[g] = g;
  if (rank) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (groups[a].empty() || groups[b].empty()) return !groups[a].empty() && groups[b].empty();
      return before(groups[a].front(), groups[b].front());
    });
  }
  std::set<std::string> headed;  // the subelements whose heading line is written
  for (const std::size_t g : order) {
    const PoolGroup& group = pool.groups[g];
    const std::vector<int>& kept = groups[g];
    if (kept.empty()) continue;
    if (static_cast<int>(kept.size()) > kMostQuestionsInGroup) {
      throw Failure("group " + group.id + " would hold " + std::to_string(kept.size()) +
                        " questions, more than a group size can say; nothing written",
                    kFindings);
    }
    appendLine(drill.bytes, "");
    // The heading line of a subelement goes before the first group kept of it, as in its pool;
    // the pool read took it as neither a header nor a question, so the program passes over it.
    const auto subelement = pool.subelementLines.find(subelementOf(group.id));
    if (subelement != pool.subelementLines.end() && headed.insert(subelement->first).second) {
      appendLine(drill.bytes, subelement->second);
    }
    appendLine(drill.bytes, withGroupSize(group.headerLine, static_cast<int>(kept.size())));
    for (const int q : kept) {
      const QuestionRecord& record = pool.questions[static_cast<std::size_t>(q)].record;
      appendRecord(drill.bytes, record.questionLine, record.answers);
    }
    drill.questions += static_cast<int>(kept.size());
    ++drill.groups;
  }
  return drill;
}

}  // namespace pellora::pooltool
