// pellora-pool import: an official pool release, as text or PDF, turned into a pool file, with
// the figures of a PDF release written beside it when asked.

#include <filesystem>
#include <sstream>

#include "devices/system/file_names.h"
#include "formats/elements.h"
#include "pool/figure_file.h"
#include "pooltool/commands.h"
#include "pooltool/diff/pool_diff.h"
#include "pooltool/exit_status.h"
#include "pooltool/failure.h"
#include "pooltool/file_output.h"
#include "pooltool/import/import.h"
#include "pooltool/import/release_input.h"
#include "pooltool/input_file.h"
#include "pooltool/plural.h"
#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

namespace {

void writeReport(std::ostream& out, const ImportReport& report, const std::string& official,
                 const std::string& pool) {
  if (report.encoding == SourceEncoding::Windows1252) {
    out << "Read " << official << " as Windows-1252 text (it is not UTF-8).\n";
  }
  out << "Wrote " << pool << ": " << plural(report.groups, "group", "groups") << ", "
      << plural(report.questions, "question", "questions") << " (the pool starts at line "
      << report.firstPoolLine << " of " << official << "); an exam has "
      << plural(report.groups, "question", "questions") << ".\n";
  out << "Withdrawn questions left out: " << report.withdrawn << ".\n";
  if (!report.emptyGroups.empty()) {
    out << "Groups left out, every question withdrawn:";
    for (const auto& id : report.emptyGroups) out << ' ' << id;
    out << ".\n";
  }
}

// The program finds its pool without regard to letter case, and takes the exact name first: a
// pool written as TECH.TXT beside an older tech.txt would never be read. Said, not mended, as
// the older file is the user's own.
void warnOfAShadow(std::ostream& err, const std::string& pool) {
  const std::filesystem::path written(pool);
  for (const Element& element : kElements) {
    if (foldName(written.filename().string()) != foldName(element.poolFile)) continue;
    const ResolvedName opened = resolveName((written.parent_path() / element.poolFile).string());
    if (opened.exists && !sameFile(opened.path, written)) {
      err << "pellora-pool: warning: pellora opens " << opened.path.string() << " for element "
          << element.number << ", not " << pool << "; remove or rename the one not wanted\n";
    }
  }
}

// The pool the imported one takes the place of, and how they differ, said before it is
// replaced: OUT itself, or else the pool of the same element already beside it. A pool there
// that cannot be read is only not compared.
void compareWithThePoolThere(std::ostream& out, std::ostream& err, const std::string& pool,
                             const std::string& text) {
  const StudyPool imported = studyPoolOfText(text, pool);
  const Element* element = elementOfPool(imported, pool);
  if (!element) return;
  std::string there = pool;
  if (!fileExists(there)) {
    there = inDirectory(std::filesystem::path(pool).parent_path().string(), element->poolFile);
    if (!fileExists(there)) return;
  }
  try {
    const StudyPool before = readStudyPool(there);
    if (elementOfPool(before, there) != element) return;
    out << "Against the pool already in " << resolveName(there).path.string() << ": "
        << diffSummary(diffPools(before, imported)) << " (pellora-pool diff names them).\n";
  } catch (const Failure& failure) {
    err << "pellora-pool: warning: " << failure.what() << "; not compared\n";
  }
}

}  // namespace

int runImport(const CommandRun& run) {
  const std::string& official = run.args.names[0];
  const std::string& pool = run.args.names[1];
  // Written over its release, the pool would leave nothing to import again.
  if (sameFile(pool, official)) {
    throw Failure(pool + " is the release itself; give another output file");
  }
  const ReleaseInput release = readRelease(readInputFile(official), official);
  const ImportResult result = importOfficial(release.text);
  writeProblems(run.err, official, result.warnings, "warning: ");
  if (!result.converted()) {
    writeProblems(run.err, official, result.errors);
    run.err << "pellora-pool: " << plural(static_cast<int>(result.errors.size()), "error", "errors")
            << "; nothing written to " << pool << '\n';
    return kFindings;
  }
  compareWithThePoolThere(run.out, run.err, pool, result.pool);
  replaceFile(pool, result.pool);
  writeReport(run.out, result.report, official, pool);
  warnOfAShadow(run.err, pool);
  FigureWriting writing;
  const std::string* figures = run.args.value("--figures");
  if (figures) writing = writeFigures(release, result.report.figureNames, *figures);
  run.out << figureReport(result.report, writing);
  if (figures) {
    const std::filesystem::path beside = figureFolder(pool);
    if (!writing.files.empty() && fullFoldedName(*figures) != fullFoldedName(beside)) {
      // The folder's name on a line of its own, so that the fixed words fit 80 columns.
      run.out << "(pellora shows a question's figure from " << beside.string() << "/;\n"
              << "move the files there to see them beside the questions)\n";
    }
  }
  // A figure asked for and not written is a finding: the pool is there, a picture is not.
  const std::string trouble = figureTrouble(result.report, writing);
  std::istringstream lines(trouble);
  for (std::string line; std::getline(lines, line);) run.err << "pellora-pool: " << line << '\n';
  return writing.complete() ? kDone : kFindings;
}

}  // namespace pellora::pooltool
