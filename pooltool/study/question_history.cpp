#include "pooltool/study/question_history.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "formats/answer_history.h"
#include "formats/grade.h"
#include "pooltool/failure.h"
#include "pooltool/input_file.h"
#include "pooltool/plural.h"

namespace pellora::pooltool {

namespace {

std::uint32_t fingerprintOf(const PoolQuestion& question) {
  return questionFingerprint(question.record.questionLine, question.record.answers);
}

struct PoolIndex {
  const StudyPool* pool = nullptr;
  std::vector<std::uint32_t> fingerprints;
  // The first question of each content, so that an answer follows its question to another id.
  std::unordered_map<std::uint32_t, std::size_t> contentAt;
  std::vector<SubelementHistory*> subelements;  // per question, where its answers are kept
};

// The subelements of a pool in the order of its groups, for the fit.
FitShape fitShapeOf(const StudyPool& pool) {
  FitShape shape;
  std::map<std::string, int> subelements;
  for (const PoolGroup& group : pool.groups) {
    subelements.emplace(subelementOf(group.id), static_cast<int>(subelements.size()));
    shape.groups.push_back(group.questions);
  }
  for (const PoolQuestion& question : pool.questions) {
    shape.groupOf.push_back(question.group);
    const auto [at, added] =
        subelements.emplace(subelementOf(question.id), static_cast<int>(subelements.size()));
    shape.subelementOf.push_back(at->second);
  }
  shape.subelements = static_cast<int>(subelements.size());
  shape.mostMisses = mostMissesToPass(static_cast<int>(pool.groups.size()));
  return shape;
}

// The question the answer counts for: the one of its id and fingerprint, else the one of its
// content under another id; nothing for neither.
std::optional<std::size_t> answeredQuestion(const HistoryAnswer& answer, const PoolIndex& index) {
  const auto found = index.pool->questionAt.find(answer.id);
  if (found != index.pool->questionAt.end() &&
      index.fingerprints[found->second] == answer.fingerprint) {
    return found->second;
  }
  if (answer.content) {
    if (const auto moved = index.contentAt.find(*answer.content); moved != index.contentAt.end()) {
      return moved->second;
    }
  }
  return std::nullopt;
}

}  // namespace

int dayOf(double time) {
  return static_cast<int>(std::floor(time));
}

bool isKnown(const QuestionHistory& question, double now) {
  if (question.answers == 0 || !question.lastRight) return false;
  return fsrsRecall(question.card.stability, std::max(now - question.lastTime, 0.0)) >=
         kDesiredRetention;
}

bool hasChanged(const QuestionHistory& question) {
  if (!question.answeredBeforeChange || question.answeredUnderAnotherId) return false;
  return question.answers == 0 || question.lastTime < *question.answeredBeforeChange;
}

bool isDue(const QuestionHistory& question, int today) {
  return question.answers > 0 && fsrsDueDay(question.card) <= today;
}

namespace {

// What the lines of the history not counted were, for the warnings at the end.
struct LinesPassedOver {
  int lines = 0;
  int others = 0;
  int firstOther = 0;
  int changed = 0;
};

// A practice exam is a stretch of answers of one element: any line that does not count for the
// element ends the one under way.
void endExams(HistoryReading& reading, std::size_t except = std::size(kElements)) {
  for (std::size_t e = 0; e < reading.elements.size(); ++e) {
    if (e != except && reading.elements[e] && reading.elements[e]->fit) {
      reading.elements[e]->fit->endExam();
    }
  }
}

void noteLine(std::string_view line, const std::array<PoolIndex, std::size(kElements)>& indices,
              HistoryReading& reading, LinesPassedOver& passed) {
  ++passed.lines;
  const std::optional<HistoryAnswer> answer = readHistoryLine(line);
  if (!answer) {
    if (passed.others++ == 0) passed.firstOther = passed.lines;
    endExams(reading);
    return;
  }
  const Element* element = elementOfLetter(answer->id.front());
  const std::size_t e = element ? static_cast<std::size_t>(element - kElements) : 0;
  const PoolIndex* index = element && indices[e].pool ? &indices[e] : nullptr;
  const std::optional<std::size_t> answered =
      index ? answeredQuestion(*answer, *index) : std::nullopt;
  if (!answered) {
    endExams(reading);
    if (!index) return;
    // The question of the answer is not in the pool as it was: where its id still is, that
    // question has changed since.
    const auto found = index->pool->questionAt.find(answer->id);
    if (found == index->pool->questionAt.end()) return;
    std::optional<double>& before =
        reading.elements[e]->questions[found->second].answeredBeforeChange;
    before = std::max(before.value_or(0), historyDays(answer->time));
    ++reading.elements[e]->changedAnswers;
    ++reading.changedAnswers;
    ++passed.changed;
    return;
  }
  endExams(reading, e);
  ElementHistory& history = *reading.elements[e];
  const std::size_t q = *answered;
  QuestionHistory& question = history.questions[q];
  if (answer->id != index->pool->questions[q].id) question.answeredUnderAnotherId = true;
  const bool right = answer->answer == answer->key;
  const double time = historyDays(answer->time);
  fsrsAnswer(question.card, right, dayOf(time));
  question.lastTime = std::max(question.lastTime, time);
  ++question.answers;
  question.lastRight = right;
  if (history.fit) {
    history.fit->note(static_cast<int>(q), time, right, answer->kind == RunKind::Exam);
  }
  SubelementHistory& subelement = *index->subelements[q];
  subelement.recent.push_back(right);
  if (subelement.recent.size() > kRecentAnswers) subelement.recent.pop_front();
  if (!right) {
    question.lastWrongAnswer = answer->answer;
    question.lastWrongTime = answer->time;
  }
  ++history.answers;
  ++reading.answers;
}

// No answer line comes near this length (a typed answer has at most 255 characters): a line
// longer is passed over as no answer without being held, so that one line without an end
// cannot take the memory.
constexpr std::size_t kLongestLine = 4096;

// Each line of the file at `path` to `take`, without its line feed; a line longer than the
// longest as an empty one. Read as every input of the tool is, so that a named pipe or a device
// is refused rather than waited on, and a block at a time, so that a long history is never held
// whole.
void eachLine(const std::string& path, const std::function<void(std::string_view)>& take) {
  std::string partial;
  bool overlong = false;
  const auto keep = [&](std::string_view piece) {
    overlong = overlong || partial.size() + piece.size() > kLongestLine;
    if (overlong) {
      partial.clear();
    } else {
      partial.append(piece);
    }
  };
  const auto endLine = [&] {
    take(overlong ? std::string_view() : std::string_view(partial));
    partial.clear();
    overlong = false;
  };
  readInputBlocks(path, [&](std::string_view block) {
    for (std::size_t end = block.find('\n'); end != std::string_view::npos;
         end = block.find('\n')) {
      if (partial.empty() && !overlong) {
        take(block.substr(0, end));  // a line within the block, taken where it stands
      } else {
        keep(block.substr(0, end));
        endLine();
      }
      block.remove_prefix(end + 1);
    }
    keep(block);
  });
  if (!partial.empty() || overlong) endLine();
}

}  // namespace

HistoryReading readQuestionHistory(
    const std::string& path,
    const std::array<std::optional<StudyPool>, std::size(kElements)>& pools, std::ostream& err,
    bool fit) {
  HistoryReading reading;
  std::array<PoolIndex, std::size(kElements)> indices;
  for (std::size_t e = 0; e < pools.size(); ++e) {
    if (!pools[e]) continue;
    indices[e].pool = &*pools[e];
    for (const PoolQuestion& question : pools[e]->questions) {
      indices[e].fingerprints.push_back(fingerprintOf(question));
      indices[e].contentAt.emplace(
          contentFingerprint(question.record.questionLine, question.record.answers),
          indices[e].fingerprints.size() - 1);
    }
    ElementHistory& element = reading.elements[e].emplace();
    element.questions.resize(pools[e]->questions.size());
    for (const PoolQuestion& question : pools[e]->questions) {
      indices[e].subelements.push_back(&element.subelements[subelementOf(question.id)]);
    }
    if (fit) element.fit.emplace(fitShapeOf(*pools[e]));
  }
  if (path.empty()) return reading;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return reading;  // none made yet
  LinesPassedOver passed;
  try {
    eachLine(path, [&](std::string_view line) { noteLine(line, indices, reading, passed); });
  } catch (const Failure& failure) {
    err << "pellora-pool: warning: the answer history: " << failure.what()
        << (passed.lines == 0 ? "; it is left out\n" : "; it is read only to there\n");
  }
  endExams(reading);
  if (passed.others > 0) {
    err << "pellora-pool: warning: " << path << ':' << passed.firstOther << ": "
        << (passed.others == 1
                ? std::string("a line that is not an answer")
                : plural(passed.others, "line", "lines") + " that are not answers, the first here")
        << "; passed over\n";
  }
  if (passed.changed > 0) {
    err << "pellora-pool: warning: " << path << ": " << plural(passed.changed, "answer", "answers")
        << " to questions whose text has changed since; these questions start afresh\n";
  }
  return reading;
}

}  // namespace pellora::pooltool
