// pellora-pool review: the questions missed in the last runs of the log, whole, with their
// answers and the correct one marked, for reading or printing.

#include <algorithm>

#include "pool/pool_line.h"
#include "pooltool/exit_status.h"
#include "pooltool/study_commands.h"
#include "pooltool/study_options.h"
#include "pooltool/study_sources.h"

namespace pellora::pooltool {

namespace {

constexpr std::string_view kUsage = "usage: pellora-pool review [--runs N] [--log FILE] [DIR]\n";
constexpr std::string_view kCorrectMark = "* ";
constexpr std::size_t kAnswerIndent = 7;  // "  * B) "

// Lines of `text` wrapped to `width`, the first led by `lead` and the rest indented as far.
void writeWrapped(std::ostream& out, std::string_view lead, std::string_view text,
                  const OutputStyle& style) {
  const int room = std::max(style.width - static_cast<int>(lead.size()), 20);
  bool first = true;
  for (const std::string& line : wrapWords(text, room)) {
    out << (first ? std::string(lead) : std::string(lead.size(), ' ')) << shownText(line, style)
        << '\n';
    first = false;
  }
}

void writeQuestion(std::ostream& out, const std::string& id, const StudySources& sources,
                   const OutputStyle& style) {
  const Element* element = elementOfLetter(id.front());
  const StudyPool* pool = element ? sources.poolOf(*element) : nullptr;
  if (!element) {
    out << shownText(id, style) << "  (no element has ids that start with this letter)\n";
    return;
  }
  if (!pool) {
    out << shownText(id, style) << "  (" << element->poolFile
        << " is not here: the question cannot be shown)\n";
    return;
  }
  const PoolQuestion* question = pool->find(id);
  if (!question) {
    out << shownText(id, style) << "  (not in " << pool->name
        << ": the pool may have been replaced since this run)\n";
    return;
  }
  std::string heading;
  if (question->group >= 0) {
    heading = pool->groups[static_cast<std::size_t>(question->group)].heading;
  }
  writeWrapped(out, id + "  ", heading, style);
  writeWrapped(out, "", questionText(question->record.questionLine), style);
  const std::string key = keyLetter(question->record.questionLine);
  for (std::size_t i = 0; i < question->record.answers.size(); ++i) {
    const char letter = static_cast<char>('A' + i);
    const bool correct = key.size() == 1 && key[0] == letter;
    std::string lead = "  " + std::string(correct ? kCorrectMark : "  ") + letter + ") ";
    lead.resize(kAnswerIndent, ' ');
    writeWrapped(out, lead, question->record.answers[i], style);
  }
  if (key.size() != 1 || key[0] < 'A' || key[0] > 'D') {
    out << "  (the key letter \"" << shownText(key, style) << "\" is not A to D)\n";
  }
}

}  // namespace

int runReview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const OutputStyle& outputStyle) {
  const OutputStyle style = textStyle(outputStyle);
  const StudyArguments parsed = readStudyArguments(args, {"--runs", "--log"});
  if (!parsed.error.empty()) return usageError(err, parsed.error, kUsage);
  if (parsed.names.size() > 1) return usageError(err, "review takes one directory", kUsage);
  const std::string* given = optionValue(parsed, "--runs");
  const std::optional<int> runs = given ? countOption(*given, 1) : 1;
  if (!runs) return usageError(err, "--runs takes a number of runs, 1 or more", kUsage);
  int status = kDone;
  const std::optional<StudySources> sources =
      readDirectorySources(parsed.names, optionValue(parsed, "--log"), out, err, status);
  if (!sources) return status;
  std::vector<int> all(sources->log.runs.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  const std::vector<int> chosen = lastOf(all, *runs);
  std::vector<std::string> ids;
  for (const int i : chosen) {
    for (const std::string& id : sources->log.runs[static_cast<std::size_t>(i)].missed) {
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  const LogRun& first = sources->log.runs[static_cast<std::size_t>(chosen.front())];
  const LogRun& last = sources->log.runs[static_cast<std::size_t>(chosen.back())];
  std::string title = "Questions missed in ";
  if (chosen.size() == 1) {
    title += "the run of " + last.date + ' ' + last.time;
  } else {
    title +=
        "the last " + std::to_string(chosen.size()) + " runs, " + first.date + " to " + last.date;
  }
  title += ": " + std::to_string(ids.size()) + (ids.size() == 1 ? " question" : " questions") +
           ". The correct answer is marked *.";
  writeWrapped(out, "", title, style);
  for (const std::string& id : ids) {
    out << '\n';
    writeQuestion(out, id, *sources, style);
  }
  return kDone;
}

}  // namespace pellora::pooltool
