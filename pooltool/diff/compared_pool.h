#pragma once
// A side of a diff: a pool file as the program reads it, or a release, imported first.

#include <string>

#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

// `name` as a pool when it holds a question line, else as a release (PDF or text) through the
// import. A release the import cannot convert is a Failure, its errors said on `err` first.
StudyPool readComparedPool(const std::string& name, std::ostream& err);

}  // namespace pellora::pooltool
