// pellora-pool export: a pool as a file that Anki imports as it is (--anki), with the pictures
// of the figures it cites beside it, or as a CSV table (--csv); to OUT, or to standard output.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devices/system/file_names.h"
#include "formats/figures.h"
#include "pool/figure_file.h"
#include "pooltool/commands.h"
#include "pooltool/exit_status.h"
#include "pooltool/export/anki_notes.h"
#include "pooltool/export/csv_table.h"
#include "pooltool/export/export_rows.h"
#include "pooltool/failure.h"
#include "pooltool/file_output.h"
#include "pooltool/input_file.h"
#include "pooltool/plural.h"

namespace pellora::pooltool {

namespace {

// Where the import looks for the pictures a note shows; it copies none itself.
constexpr std::string_view kWhereAnkiWantsPictures =
    "Anki wants them in the collection.media folder of your Anki profile (on Linux\n"
    "~/.local/share/Anki2/User 1/collection.media, where \"User 1\" is the\n"
    "profile's name; on macOS ~/Library/Application Support/Anki2/, on Windows\n"
    "%APPDATA%\\Anki2\\): copy them there before you import the notes.\n";

// The file, with the directories it needs: "export --anki tech.txt anki/technician.txt" makes
// anki/.
void writeOutput(const std::string& out, std::string_view bytes) {
  const std::filesystem::path dir = std::filesystem::path(out).parent_path();
  if (!dir.empty()) {
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) throw Failure("cannot write " + out + ": " + made.message());
  }
  replaceFile(out, bytes);
}

// Two notes of one GUID would be one note in Anki, the second import of them overwriting the
// first: a pool that holds an id twice is not exported.
void refuseRepeatedIds(const std::vector<ExportQuestion>& questions, const std::string& poolName) {
  std::set<std::string> seen;
  std::vector<std::string> repeated;
  for (const ExportQuestion& question : questions) {
    if (!seen.insert(question.id).second) repeated.push_back(question.id);
  }
  if (repeated.empty()) return;
  std::string ids;
  for (const std::string& id : repeated) ids += (ids.empty() ? "" : ", ") + id;
  throw Failure(poolName + " holds these ids more than once: " + ids +
                    "; each note needs an id of its own (pellora-pool check names the lines); "
                    "nothing written",
                kFindings);
}

struct Pictures {
  std::map<std::string, std::filesystem::path> found;  // figure -> its picture beside the pool
  std::vector<std::string> order;                      // of the figures found, first cited first
};

// The pictures of the figures the questions cite, where the pool has them; a figure without one
// is a warning, and its note shows none.
Pictures findPictures(const std::vector<ExportQuestion>& questions, const std::string& poolName,
                      std::ostream& err) {
  const std::filesystem::path poolPath = resolveName(poolName).path;
  Pictures pictures;
  std::set<std::string> missing;
  for (const ExportQuestion& question : questions) {
    for (const std::string& figure : question.figures) {
      if (pictures.found.contains(figure) || missing.contains(figure)) continue;
      if (const std::optional<std::filesystem::path> file = figureFile(poolPath, figure)) {
        pictures.found.emplace(figure, *file);
        pictures.order.push_back(figure);
      } else {
        missing.insert(figure);
        err << "pellora-pool: warning: figure " << figure << " (" << question.id
            << ") has no picture at " << figurePlace(poolName, figure).string()
            << "; its notes show none\n";
      }
    }
  }
  return pictures;
}

// Copies the pictures into `dir` under the names the notes give them; false when one could not
// be copied (a warning says why).
bool copyPictures(const Pictures& pictures, const std::filesystem::path& dir, std::ostream& err) {
  bool complete = true;
  for (const std::string& figure : pictures.order) {
    const std::filesystem::path& from = pictures.found.at(figure);
    const std::filesystem::path to = dir / figureFileName(figure);
    try {
      if (!sameFile(to, from)) replaceFile(to.string(), readInputFile(from.string()));
    } catch (const Failure& failure) {
      err << "pellora-pool: warning: figure " << figure << " not copied: " << failure.what()
          << '\n';
      complete = false;
    }
  }
  return complete;
}

std::string pictureNames(const Pictures& pictures) {
  std::string names;
  for (const std::string& figure : pictures.order) {
    names += (names.empty() ? "" : ", ") + figureFileName(figure);
  }
  return names;
}

// A note whose key names no answer shows the key as it stands: said, and the findings status.
bool keysNameAnswers(const std::vector<ExportQuestion>& questions, std::ostream& err) {
  bool all = true;
  for (const ExportQuestion& question : questions) {
    if (keyAnswer(question)) continue;
    err << "pellora-pool: warning: " << question.id << ": the key \"" << question.key
        << "\" names none of the answers A to D; its note's back shows it as it stands\n";
    all = false;
  }
  return all;
}

int exportAnki(const CommandRun& run, const StudyPool& pool, const std::string& poolName,
               const std::vector<ExportQuestion>& questions, const std::string* out) {
  refuseRepeatedIds(questions, poolName);
  const Element* element = elementOfPool(pool, poolName);
  const Pictures pictures = findPictures(questions, poolName, run.err);
  std::set<std::string> shown;
  for (const std::string& figure : pictures.order) shown.insert(figure);
  const bool keysComplete = keysNameAnswers(questions, run.err);
  const std::string notes = ankiNotes(questions, element, shown);
  if (!out) {
    run.out << notes;
    if (!pictures.order.empty()) {
      run.err << "pellora-pool: the notes show "
              << plural(static_cast<int>(pictures.order.size()), "picture", "pictures") << ", in "
              << figureFolder(poolName).string() << ": " << pictureNames(pictures) << ".\n"
              << kWhereAnkiWantsPictures;
    }
    return keysComplete ? kDone : kFindings;
  }
  writeOutput(*out, notes);
  run.out << "Wrote " << *out << ": " << plural(static_cast<int>(questions.size()), "note", "notes")
          << " for Anki's File > Import (Anki 2.1.55 or later);\n"
          << "a note imported before is updated, not added again.\n";
  if (pictures.order.empty()) return keysComplete ? kDone : kFindings;
  std::filesystem::path dir = std::filesystem::path(*out).parent_path();
  const bool copied = copyPictures(pictures, dir, run.err);
  if (dir.empty()) dir = ".";
  run.out << "Copied " << plural(static_cast<int>(pictures.order.size()), "picture", "pictures")
          << " beside it, into " << dir.string() << ": " << pictureNames(pictures) << ".\n"
          << kWhereAnkiWantsPictures;
  return keysComplete && copied ? kDone : kFindings;
}

}  // namespace

int runExport(const CommandRun& run) {
  const bool anki = run.args.has("--anki");
  if (anki == run.args.has("--csv")) throw UsageFailure("export takes one of --anki and --csv");
  const std::string& poolName = run.args.names[0];
  const std::string* out = run.args.names.size() > 1 ? &run.args.names[1] : nullptr;
  if (out && sameFile(*out, poolName)) {
    throw Failure(*out + " is the pool itself; give another output file");
  }
  const StudyPool pool = readStudyPool(poolName);
  const std::vector<ExportQuestion> questions = exportQuestions(pool);
  if (anki) return exportAnki(run, pool, poolName, questions, out);
  const std::string table = csvTable(questions);
  if (!out) {
    run.out << table;
    return kDone;
  }
  writeOutput(*out, table);
  run.out << "Wrote " << *out << ": a header row and "
          << plural(static_cast<int>(questions.size()), "row", "rows") << ", one per question.\n";
  return kDone;
}

}  // namespace pellora::pooltool
