#pragma once
// The misses of an element's runs: the questions missed most often, and the groups and
// subelements with the most misses, with their headings where the pool is here.

#include <ostream>
#include <vector>

#include "formats/log_record.h"
#include "pooltool/output_style.h"
#include "pooltool/study/log_summary.h"
#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

// `pool` is nullptr when the element's pool is not here: a group is then the first three
// characters of the id.
void writeMisses(std::ostream& out, const std::map<std::string, QuestionMisses>& misses,
                 const StudyPool* pool, const OutputStyle& style);

}  // namespace pellora::pooltool
