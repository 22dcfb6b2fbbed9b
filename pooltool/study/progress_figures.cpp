#include "pooltool/study/progress_figures.h"

#include <algorithm>

#include "formats/grade.h"
#include "ground/first_seen.h"
#include "pooltool/study/pass_chance.h"
#include "pooltool/study/student_fit.h"

namespace pellora::pooltool {

namespace {

// The groups that "Study next" names.
constexpr int kStudyNext = 3;

// The subelements of a pool in the order of its groups.
std::vector<std::string> subelementsOf(const StudyPool& pool) {
  std::vector<std::string> ids;
  for (const PoolGroup& group : pool.groups) {
    appendIfNew(ids, subelementOf(group.id));
  }
  return ids;
}

void historyFigures(ElementFigures& figures, const ElementHistory& history, double now) {
  const StudyPool& pool = *figures.pool;
  for (const QuestionHistory& question : history.questions) {
    if (hasChanged(question)) ++figures.changed;
    if (question.answers == 0) continue;
    ++figures.seen;
    if (isKnown(question, now)) ++figures.known;
    if (isDue(question, dayOf(now))) ++figures.due;
  }
  for (const std::string& id : subelementsOf(pool)) {
    SubelementRate rate{id, 0, 0};
    if (const auto found = history.subelements.find(id); found != history.subelements.end()) {
      rate.answers = static_cast<int>(found->second.recent.size());
      rate.rights = static_cast<int>(
          std::count(found->second.recent.begin(), found->second.recent.end(), true));
    }
    figures.subelements.push_back(rate);
  }
  if (figures.historyAnswers == 0 || !history.fit) return;
  const PassEstimate estimate = history.fit->estimate(now);
  figures.groupMiss = estimate.groupMiss;
  figures.readiness = estimate.chance;
  figures.readinessLow = estimate.low;
  figures.readinessHigh = estimate.high;
  figures.backtest = history.fit->backtest();
  figures.fit = history.fit->fitted();
  figures.source = ReadinessSource::History;
}

// The exam asks one question of each group: a subelement's misses are its groups' chances.
void expectedMisses(ElementFigures& figures) {
  const StudyPool& pool = *figures.pool;
  for (std::size_t g = 0; g < pool.groups.size(); ++g) {
    const std::string id = subelementOf(pool.groups[g].id);
    for (SubelementRate& rate : figures.subelements) {
      if (rate.id != id) continue;
      ++rate.examQuestions;
      if (g < figures.groupMiss.size()) rate.expectedMisses += figures.groupMiss[g];
    }
  }
}

// Today's estimate from the exams of the log, where the history has nothing of the element.
void examFigures(ElementFigures& figures, const ElementRuns& runs) {
  const StudyPool& pool = *figures.pool;
  figures.groupExamMisses.assign(pool.groups.size(), 0);
  for (const auto& [id, misses] : runs.examMisses) {
    const int g = pool.groupOf(id);
    if (g >= 0) figures.groupExamMisses[static_cast<std::size_t>(g)] += misses;
  }
  if (figures.source != ReadinessSource::None || runs.exams == 0) return;
  for (const int m : figures.groupExamMisses) {
    figures.groupMiss.push_back(groupMissRate(m, runs.exams));
  }
  figures.source = ReadinessSource::Exams;
}

}  // namespace

ElementFigures elementFigures(const StudySources& sources, const Element& element) {
  ElementFigures figures;
  figures.element = &element;
  figures.pool = sources.poolOf(element);
  const ElementRuns& runs = sources.runsOf(element);
  figures.runs = runs.runs;
  figures.exams = runs.exams;
  if (!figures.pool) return figures;
  figures.questions = static_cast<int>(figures.pool->questions.size());
  const auto& history = sources.history.elements[StudySources::slot(element)];
  if (history) {
    figures.historyAnswers = history->answers;
    historyFigures(figures, *history, sources.now);
  }
  examFigures(figures, runs);
  if (figures.subelements.empty()) {
    for (const std::string& id : subelementsOf(*figures.pool)) figures.subelements.push_back({id});
  }
  if (figures.source != ReadinessSource::None) {
    figures.mostMisses = mostMissesToPass(static_cast<int>(figures.pool->groups.size()));
    if (!figures.readiness) {
      figures.readiness = chanceOfAtMost(figures.groupMiss, figures.mostMisses);
      figures.readinessLow = figures.readinessHigh = *figures.readiness;
    }
    figures.studyNext = costliest(figures.groupMiss, kStudyNext);
  }
  expectedMisses(figures);
  return figures;
}

}  // namespace pellora::pooltool
