#pragma once
// The questions a drill pool holds: whole groups or subelements, those after the first N, those
// the log shows missed, or by the answer history those due again or never answered.

#include <ostream>
#include <string>
#include <vector>

#include "pooltool/study/study_pool.h"
#include "pooltool/study/study_sources.h"

namespace pellora::pooltool {

// Per question of the pool: whether the drill holds it.
using Selection = std::vector<bool>;

// `--groups T5,T6A`: whole subelements (two characters) or groups. A name the pool does not
// hold is a Failure.
Selection byGroups(const StudyPool& pool, const std::string& list);

// `--skip N`: the questions after the first N, counted in the order a practice run asks them.
Selection afterSkip(const StudyPool& pool, int skip);

// The questions the log shows missed in the last `runs` runs of the pool's element, `least`
// times or more. Missed ids the pool no longer holds are named on `out`.
Selection byMisses(const StudyPool& pool, const StudySources& sources, const Element& element,
                   int runs, int least, std::ostream& out);

// `--due`: the questions the schedule has due by `today`, the most overdue first (then in pool
// order), at most `limit`. `rank` gets each question's place in that order.
Selection byDue(const StudyPool& pool, const ElementHistory& history, int today, int limit,
                std::vector<int>& rank);

// `--unseen`: the questions never answered, the first `limit` of them in pool order.
Selection unseen(const StudyPool& pool, const ElementHistory& history, int limit);

// `--changed`: the questions whose text changed since the student last answered their ids.
Selection changedSince(const StudyPool& pool, const ElementHistory& history);

}  // namespace pellora::pooltool
