// pellora-pool review: the questions missed in the last runs of the log, whole, with their
// answers and the correct one marked, for reading or printing.

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "formats/pool_file.h"
#include "pool/figure_file.h"
#include "pooltool/commands.h"
#include "pooltool/exit_status.h"
#include "pooltool/failure.h"
#include "pooltool/study/study_sources.h"

namespace pellora::pooltool {

namespace {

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

// The answer the student gave the last time the question was missed, as the history has it.
void writeGivenAnswer(std::ostream& out, const StudySources& sources, const Element& element,
                      std::size_t question, const OutputStyle& style) {
  const auto& history = sources.history.elements[StudySources::slot(element)];
  if (!history) return;
  const QuestionHistory& asked = history->questions[question];
  if (asked.lastWrongTime.empty()) return;
  const std::string& time = asked.lastWrongTime;  // YYYY-MM-DDTHH:MM:SS
  const std::string date = time.substr(5, 2) + '-' + time.substr(8, 2) + '-' + time.substr(0, 4);
  const std::string answer = asked.lastWrongAnswer.empty() ? "nothing" : asked.lastWrongAnswer;
  writeWrapped(out, "  ", "Your answer: " + answer + " (" + date + ' ' + time.substr(11, 5) + ")",
               style);
}

// The file of each figure the question cites, to open or print beside the sheet.
void writeFigureFiles(std::ostream& out, const std::string& poolName, std::string_view text,
                      const OutputStyle& style) {
  for (const std::string& figure : citedFigures(text)) {
    const std::optional<std::filesystem::path> file = figureFile(poolName, figure);
    const std::string where =
        file ? file->string() : "not found (" + figurePlace(poolName, figure).string() + ")";
    writeWrapped(out, "  ", "Figure " + figure + ": " + where, style);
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
  const std::string key(keyLetter(question->record.questionLine));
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
  writeFigureFiles(out, pool->name, questionText(question->record.questionLine), style);
  writeGivenAnswer(out, sources, *element, static_cast<std::size_t>(question - &pool->questions[0]),
                   style);
}

}  // namespace

int runReview(const CommandRun& run) {
  const OutputStyle style = textStyle(run.style);
  std::ostream& out = run.out;
  const std::string* given = run.args.value("--runs");
  const std::optional<int> runs = given ? countOption(*given, 1) : 1;
  if (!runs) throw UsageFailure("--runs takes a number of runs, 1 or more");
  const std::optional<StudySources> sources =
      readDirectorySources(run.args.names, run.args.value("--log"), run.user, out, run.err,
                           {.runs = static_cast<std::size_t>(*runs)});
  if (!sources) return kDone;
  const std::deque<LogRun>& chosen = sources->log.recent;
  if (chosen.empty()) {
    out << sources->logName << " holds no usable record of a run yet.\n";
    return kDone;
  }
  std::vector<std::string> ids;  // each once, in the order first missed
  std::unordered_set<std::string> listed;
  for (const LogRun& logged : chosen) {
    for (const std::string& id : logged.missed) {
      if (listed.insert(id).second) ids.push_back(id);
    }
  }
  const LogRun& first = chosen.front();
  const LogRun& last = chosen.back();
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
