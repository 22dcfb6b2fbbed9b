#pragma once
// progress --json: the figures of progress as one JSON object, for other programs.

#include <string>

#include "pooltool/study/study_sources.h"

namespace pellora::pooltool {

// {"elements": [...]}: one object per element, in the order of kElements, each with at least
// "element", "pool" (its file name, null when it is not here), "questions", "seen", "known",
// "due" and "readiness" (0 to 1, null when nothing tells it); then a line feed.
std::string progressJson(const StudySources& sources);

}  // namespace pellora::pooltool
