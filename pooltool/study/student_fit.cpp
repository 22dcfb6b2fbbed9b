#include "pooltool/study/student_fit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "pooltool/study/pass_chance.h"

namespace pellora::pooltool {

namespace {

// How many answers the rate drawn towards weighs, as if answered at that rate.
constexpr double kSubelementPull = 4;
constexpr double kElementPull = 2;
constexpr double kNothingKnown = 0.5;
// The chances of what happened are multiplied this many at a time before their log is taken:
// few enough that the product stays far above the least float.
constexpr int kAnswersPerLog = 8;
// The range weighs the kinds as if the history held at most this many answers: the grid is
// coarse and no kind is the student exactly, so a long history is not taken to make it sure.
constexpr double kRangeAnswers = 20;
constexpr double kRangeLow = 0.1;
constexpr double kRangeHigh = 0.9;
// Nor do the answers pin down each question: the misses expected at the exam are taken as sure
// only to within kRangeMisses / sqrt(answers + kRangeOffset), about what the simulated students
// show for an 80 per cent range.
constexpr double kRangeMisses = 20;
constexpr double kRangeOffset = 10;

// Weights summing to 1 from logs of weights.
std::vector<double> normalised(std::vector<double> logs) {
  const double most = *std::max_element(logs.begin(), logs.end());
  double sum = 0;
  for (double& value : logs) sum += value = std::exp(value - most);
  for (double& value : logs) value /= sum;
  return logs;
}

// The value below which `share` of the weight lies.
double weightedQuantile(std::vector<std::pair<double, double>> valued, double share) {
  std::sort(valued.begin(), valued.end());
  double below = 0;
  for (const auto& [value, weight] : valued) {
    below += weight;
    if (below >= share) return value;
  }
  return valued.back().first;
}

// The chance to pass when every group's chance to be missed moves alike on the log-odds scale
// until `shift` more misses are expected (fewer, when negative).
double chanceShiftedBy(const std::vector<double>& miss, double shift, int mostMisses) {
  const auto moved = [&](double by) {
    std::vector<double> rates;
    for (const double p : miss) {
      const double odds = std::clamp(p, 1e-9, 1 - 1e-9) / (1 - std::clamp(p, 1e-9, 1 - 1e-9));
      const double movedOdds = odds * std::exp(by);
      rates.push_back(movedOdds / (1 + movedOdds));
    }
    return rates;
  };
  const double target = std::clamp(std::accumulate(miss.begin(), miss.end(), 0.0) + shift, 0.0,
                                   static_cast<double>(miss.size()));
  double low = -30;
  double high = 30;
  for (int step = 0; step < 40; ++step) {
    const double middle = (low + high) / 2;
    const std::vector<double> rates = moved(middle);
    (std::accumulate(rates.begin(), rates.end(), 0.0) < target ? low : high) = middle;
  }
  return chanceOfAtMost(moved((low + high) / 2), mostMisses);
}

}  // namespace

double firstSightRight(const FirstSight& subelement, const FirstSight& element) {
  const double elementRate =
      (element.rights + kElementPull * kNothingKnown) / (element.answers + kElementPull);
  const double rate =
      (subelement.rights + kSubelementPull * elementRate) / (subelement.answers + kSubelementPull);
  return std::max(rate, kGuessRight);
}

StudentFit::StudentFit(FitShape shape)
    : shape_(std::move(shape)),
      traces_(shape_.groupOf.size()),
      subelementSights_(static_cast<std::size_t>(shape_.subelements)),
      logLikelihood_(studentKindLogPrior().begin(), studentKindLogPrior().end()) {
  pending_.fill(1);
}

double StudentFit::firstSightOf(int question) const {
  const int subelement = shape_.subelementOf[static_cast<std::size_t>(question)];
  return firstSightRight(subelementSights_[static_cast<std::size_t>(subelement)], elementSight_);
}

void StudentFit::foldPending() {
  if (pendingAnswers_ == 0) return;
  for (std::size_t k = 0; k < kStudentKinds; ++k) logLikelihood_[k] += std::log(pending_[k]);
  pending_.fill(1);
  pendingAnswers_ = 0;
}

std::vector<double> StudentFit::logWeights() const {
  std::vector<double> logs = logLikelihood_;
  if (pendingAnswers_ > 0) {
    for (std::size_t k = 0; k < kStudentKinds; ++k) logs[k] += std::log(pending_[k]);
  }
  return logs;
}

int StudentFit::mostLikelyKind() const {
  const std::vector<double> logs = logWeights();
  return static_cast<int>(std::max_element(logs.begin(), logs.end()) - logs.begin());
}

std::vector<double> StudentFit::groupMissWith(int kind, double now) const {
  // What first sight says is the same for every question of a subelement.
  std::vector<double> firstSight;
  std::vector<float> knownOdds;
  for (const FirstSight& sight : subelementSights_) {
    firstSight.push_back(firstSightRight(sight, elementSight_));
    knownOdds.push_back(knownOddsOf(firstSight.back()));
  }
  std::vector<double> miss;
  miss.reserve(shape_.groups.size());
  for (const std::vector<int>& group : shape_.groups) {
    double sum = 0;
    for (const int q : group) {
      const std::size_t at = static_cast<std::size_t>(q);
      const std::size_t s = static_cast<std::size_t>(shape_.subelementOf[at]);
      sum += 1 - rightChance(traces_[at], kind, knownOdds[s], firstSight[s], now);
    }
    miss.push_back(group.empty() ? 1 : sum / static_cast<double>(group.size()));
  }
  return miss;
}

void StudentFit::note(int question, double time, bool right, bool exam) {
  const std::size_t q = static_cast<std::size_t>(question);
  const int group = shape_.groupOf[q];
  if (!exam || group < 0 || (inExam_ && group <= examGroup_)) endExam();
  QuestionTrace& trace = traces_[q];
  if (exam && group >= 0 && !inExam_) {
    // The kind of student as the answers before the exam tell it, and what first sight said.
    inExam_ = true;
    examAnswers_ = 0;
    examMisses_ = 0;
    examKind_ = mostLikelyKind();
    examStart_ = time;
    examBefore_.clear();
    examSights_ = subelementSights_;
    examElementSight_ = elementSight_;
  }
  if (inExam_) {
    examGroup_ = group;
    ++examAnswers_;
    if (!right) ++examMisses_;
    const std::size_t k = static_cast<std::size_t>(examKind_);
    examBefore_.push_back({question, trace.memory[k], trace.stability[k], trace.knownRatio[k],
                           trace.lastTime, trace.answers});
  }

  const double firstSight = firstSightOf(question);
  KindChances happened;
  noteAnswer(trace, time, right, knownOddsOf(firstSight), happened);
  for (std::size_t k = 0; k < kStudentKinds; ++k) pending_[k] *= happened[k];
  if (++pendingAnswers_ == kAnswersPerLog) foldPending();
  if (trace.answers == 1) {
    for (FirstSight* tally :
         {&subelementSights_[static_cast<std::size_t>(shape_.subelementOf[q])], &elementSight_}) {
      ++tally->answers;
      if (right) ++tally->rights;
    }
  }
  ++answers_;
}

// Swaps what the exam's answers changed with what stood before them; twice puts it back.
void StudentFit::restoreBefore() {
  const std::size_t k = static_cast<std::size_t>(examKind_);
  for (Before& before : examBefore_) {
    QuestionTrace& trace = traces_[static_cast<std::size_t>(before.question)];
    std::swap(trace.memory[k], before.memory);
    std::swap(trace.stability[k], before.stability);
    std::swap(trace.knownRatio[k], before.knownRatio);
    std::swap(trace.lastTime, before.lastTime);
    std::swap(trace.answers, before.answers);
  }
  std::swap(subelementSights_, examSights_);
  std::swap(elementSight_, examElementSight_);
}

void StudentFit::endExam() {
  if (!inExam_) return;
  inExam_ = false;
  examGroup_ = -1;
  if (examAnswers_ != static_cast<int>(shape_.groups.size())) return;  // not a whole exam
  // The chance as it stood just before the exam began, from the answers before it.
  restoreBefore();
  const double examChance = chanceOfAtMost(groupMissWith(examKind_, examStart_), shape_.mostMisses);
  restoreBefore();
  const bool passed = examMisses_ <= shape_.mostMisses;
  ++backtest_.exams;
  if (passed) ++backtest_.passed;
  backtest_.chances += examChance;
  const double error = examChance - (passed ? 1 : 0);
  backtest_.squaredErrors += error * error;
}

PassEstimate StudentFit::estimate(double now) const {
  const std::vector<double> logs = logWeights();
  const std::vector<double> weights = normalised(logs);
  // The same answers weighed as a shorter history would be, for the range.
  const double temper = std::min(1.0, kRangeAnswers / std::max(answers_, 1));
  std::vector<double> tempered(logs.size());
  const auto& prior = studentKindLogPrior();
  for (std::size_t k = 0; k < kStudentKinds; ++k) {
    tempered[k] = prior[k] + (logs[k] - prior[k]) * temper;
  }
  tempered = normalised(std::move(tempered));

  PassEstimate estimate;
  estimate.groupMiss.assign(shape_.groups.size(), 0);
  std::vector<std::pair<double, double>> chances;  // per kind, with its tempered weight
  for (std::size_t k = 0; k < kStudentKinds; ++k) {
    if (weights[k] < 1e-6 && tempered[k] < 1e-6) continue;
    const std::vector<double> miss = groupMissWith(static_cast<int>(k), now);
    const double chance = chanceOfAtMost(miss, shape_.mostMisses);
    estimate.chance += weights[k] * chance;
    for (std::size_t g = 0; g < miss.size(); ++g) estimate.groupMiss[g] += weights[k] * miss[g];
    chances.emplace_back(chance, tempered[k]);
  }
  // The kinds left out weigh next to nothing; what is kept is made whole again.
  const double kept = std::accumulate(
      chances.begin(), chances.end(), 0.0,
      [](double sum, const std::pair<double, double>& c) { return sum + c.second; });
  for (auto& c : chances) c.second /= kept;
  const double unsure = kRangeMisses / std::sqrt(answers_ + kRangeOffset);
  estimate.low = std::min({estimate.chance, weightedQuantile(chances, kRangeLow),
                           chanceShiftedBy(estimate.groupMiss, unsure, shape_.mostMisses)});
  estimate.high = std::max({estimate.chance, weightedQuantile(chances, kRangeHigh),
                            chanceShiftedBy(estimate.groupMiss, -unsure, shape_.mostMisses)});
  return estimate;
}

StudentKind StudentFit::fitted() const {
  const std::vector<double> weights = normalised(logWeights());
  StudentKind mean{0, 0, 0, 0};
  for (std::size_t k = 0; k < kStudentKinds; ++k) {
    const StudentKind kind = studentKind(static_cast<int>(k));
    const auto w = static_cast<float>(weights[k]);
    mean.teach += w * kind.teach;
    mean.gain += w * kind.gain;
    mean.pace += w * kind.pace;
    mean.slip += w * kind.slip;
  }
  return mean;
}

}  // namespace pellora::pooltool
