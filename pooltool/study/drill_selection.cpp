#include "pooltool/study/drill_selection.h"

#include <algorithm>
#include <map>

#include "devices/system/file_names.h"
#include "pooltool/failure.h"

namespace pellora::pooltool {

Selection byGroups(const StudyPool& pool, const std::string& list) {
  Selection chosen(pool.questions.size(), false);
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    const std::string item = foldName(list.substr(at, comma - at));
    at = comma + 1;
    if (item.empty()) continue;
    bool found = false;
    for (const PoolGroup& group : pool.groups) {
      const bool named = item.size() == 2 ? subelementOf(group.id) == item : group.id == item;
      if (!named) continue;
      found = true;
      for (const int q : group.questions) chosen[static_cast<std::size_t>(q)] = true;
    }
    if (!found) {
      throw Failure("no group or subelement " + item + " in " + pool.name + "; nothing written");
    }
  }
  return chosen;
}

Selection afterSkip(const StudyPool& pool, int skip) {
  Selection chosen(pool.questions.size(), false);
  for (std::size_t i = static_cast<std::size_t>(skip); i < pool.questions.size(); ++i) {
    chosen[i] = true;
  }
  return chosen;
}

Selection byMisses(const StudyPool& pool, const StudySources& sources, const Element& element,
                   int runs, int least, std::ostream& out) {
  // Every run by the counts of each question; the last few by the ids kept of them.
  std::map<std::string, int> misses;
  const ElementRuns& logged = sources.runsOf(element);
  if (runs >= logged.runs) {
    for (const auto& [id, question] : logged.misses) misses[id] = question.misses;
  } else {
    const std::size_t keep = std::min(logged.recent.size(), static_cast<std::size_t>(runs));
    for (std::size_t i = logged.recent.size() - keep; i < logged.recent.size(); ++i) {
      for (const std::string& id : logged.recent[i]) ++misses[id];
    }
  }
  Selection chosen(pool.questions.size(), false);
  for (std::size_t i = 0; i < pool.questions.size(); ++i) {
    const auto found = misses.find(pool.questions[i].id);
    if (found == misses.end()) continue;
    if (found->second >= least) chosen[i] = true;
    misses.erase(found);
  }
  if (!misses.empty()) {
    out << "Missed but no longer in " << pool.name << ":";
    for (const auto& [id, count] : misses) out << ' ' << id;
    out << ".\n";
  }
  return chosen;
}

Selection byDue(const StudyPool& pool, const ElementHistory& history, int today, int limit,
                std::vector<int>& rank) {
  std::vector<std::pair<int, int>> due;  // due day, question
  for (std::size_t q = 0; q < pool.questions.size(); ++q) {
    if (isDue(history.questions[q], today)) {
      due.emplace_back(fsrsDueDay(history.questions[q].card), static_cast<int>(q));
    }
  }
  std::stable_sort(due.begin(), due.end());
  if (due.size() > static_cast<std::size_t>(limit)) due.resize(static_cast<std::size_t>(limit));
  Selection chosen(pool.questions.size(), false);
  rank.assign(pool.questions.size(), 0);
  for (std::size_t place = 0; place < due.size(); ++place) {
    chosen[static_cast<std::size_t>(due[place].second)] = true;
    rank[static_cast<std::size_t>(due[place].second)] = static_cast<int>(place);
  }
  return chosen;
}

Selection unseen(const StudyPool& pool, const ElementHistory& history, int limit) {
  Selection chosen(pool.questions.size(), false);
  int left = limit;
  for (std::size_t q = 0; q < pool.questions.size() && left > 0; ++q) {
    if (history.questions[q].answers > 0) continue;
    chosen[q] = true;
    --left;
  }
  return chosen;
}

Selection changedSince(const StudyPool& pool, const ElementHistory& history) {
  Selection chosen(pool.questions.size(), false);
  for (std::size_t q = 0; q < pool.questions.size(); ++q) {
    chosen[q] = hasChanged(history.questions[q]);
  }
  return chosen;
}

}  // namespace pellora::pooltool
