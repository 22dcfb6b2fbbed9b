#pragma once
// The drill pool's file: the chosen questions of a pool in pool order and in their groups, each
// group header recounted, each subelement heading before its first group.

#include <string>
#include <vector>

#include "pooltool/study/drill_selection.h"
#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

struct DrillPool {
  std::string bytes;
  int questions = 0;
  int groups = 0;
  std::vector<std::string> outsideGroups;  // chosen ids before the first group header
};

// A group that would hold more questions than its header can count is a Failure with the
// findings status. With `rank` (per question), each group's questions go in that order, and the
// groups in the order of their first question; a group stays whole, so that an exam of the
// drill still draws one question from each.
DrillPool drillPool(const StudyPool& pool, const Selection& chosen,
                    const std::vector<int>* rank = nullptr);

}  // namespace pellora::pooltool
