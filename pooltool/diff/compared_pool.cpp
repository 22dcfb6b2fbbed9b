#include "pooltool/diff/compared_pool.h"

#include <ostream>
#include <string_view>

#include "formats/pool_file.h"
#include "pooltool/failure.h"
#include "pooltool/import/import.h"
#include "pooltool/import/pdf_document.h"
#include "pooltool/import/release_input.h"
#include "pooltool/input_file.h"
#include "pooltool/plural.h"

namespace pellora::pooltool {

namespace {

// A release has no line with the question mark where a pool has it; a pool has many.
bool holdsQuestionLine(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    if (isQuestionLine(bytes.substr(at, end - at))) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

StudyPool readComparedPool(const std::string& name, std::ostream& err) {
  std::string bytes = readInputFile(name);
  if (!isPdf(bytes) && holdsQuestionLine(bytes)) return readStudyPool(name);
  const ReleaseInput release = readRelease(std::move(bytes), name);
  const ImportResult imported = importOfficial(release.text);
  if (!imported.converted()) {
    writeProblems(err, name, imported.errors);
    throw Failure(name + " is neither a pool nor a release the import converts (" +
                  plural(static_cast<int>(imported.errors.size()), "error", "errors") + ")");
  }
  return studyPoolOfText(imported.pool, name);
}

}  // namespace pellora::pooltool
