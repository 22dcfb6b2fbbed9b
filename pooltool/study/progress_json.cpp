// progress --json: the figures of progress as one JSON object, for other programs.

#include <array>
#include <cstdio>

#include "pooltool/json_text.h"
#include "pooltool/study/progress_figures.h"

namespace pellora::pooltool {

namespace {

std::string number(double value) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.4f", value);
  return text.data();
}

std::string field(std::string_view name, const std::string& value) {
  return jsonString(name) + ": " + value;
}

std::string backtestJson(const Backtest& b) {
  const auto mean = [&](double sum) { return b.exams > 0 ? number(sum / b.exams) : "null"; };
  return "{" + field("exams", std::to_string(b.exams)) + ", " +
         field("mean_chance", mean(b.chances)) + ", " + field("passed", std::to_string(b.passed)) +
         ", " + field("brier", mean(b.squaredErrors)) + "}";
}

std::string fitJson(const std::optional<StudentKind>& fit) {
  if (!fit) return "null";
  return "{" + field("feedback_teaches", number(fit->teach)) + ", " +
         field("right_adds", number(fit->gain)) + ", " + field("pace", number(fit->pace)) + ", " +
         field("slip", number(fit->slip)) + "}";
}

std::string elementJson(const StudySources& sources, const Element& element) {
  const ElementFigures f = elementFigures(sources, element);
  std::string json = "{";
  json += field("element", std::to_string(element.number));
  json += ", " + field("name", jsonString(element.name));
  json += ", " + field("pool", f.pool ? jsonString(f.pool->name) : "null");
  json += ", " + field("questions", f.pool ? std::to_string(f.questions) : "null");
  json += ", " + field("seen", std::to_string(f.seen));
  json += ", " + field("known", std::to_string(f.known));
  json += ", " + field("due", std::to_string(f.due));
  json += ", " + field("changed", std::to_string(f.changed));
  json += ", " + field("readiness", f.readiness ? number(*f.readiness) : "null");
  json += ", " + field("readiness_low", f.readiness ? number(f.readinessLow) : "null");
  json += ", " + field("readiness_high", f.readiness ? number(f.readinessHigh) : "null");
  const char* source = f.source == ReadinessSource::History ? "\"history\""
                       : f.source == ReadinessSource::Exams ? "\"exams\""
                                                            : "null";
  json += ", " + field("readiness_from", source);
  json += ", " + field("most_misses_to_pass", f.readiness ? std::to_string(f.mostMisses) : "null");
  json += ", " + field("runs", std::to_string(f.runs));
  json += ", " + field("exams", std::to_string(f.exams));
  json += ", " + field("answers", std::to_string(f.historyAnswers));
  std::string subelements;
  for (const SubelementRate& rate : f.subelements) {
    if (!subelements.empty()) subelements += ", ";
    subelements +=
        "{" + field("subelement", jsonString(rate.id)) + ", " +
        field("answers", std::to_string(rate.answers)) + ", " +
        field("right", std::to_string(rate.rights)) + ", " +
        field("rate",
              rate.answers > 0 ? number(static_cast<double>(rate.rights) / rate.answers) : "null") +
        ", " + field("exam_questions", std::to_string(rate.examQuestions)) + ", " +
        field("expected_misses", f.readiness ? number(rate.expectedMisses) : "null") + "}";
  }
  json += ", " + field("subelements", "[" + subelements + "]");
  std::string next;
  if (f.readiness) {
    for (const int g : f.studyNext) {
      if (!next.empty()) next += ", ";
      next += "{" + field("group", jsonString(f.pool->groups[static_cast<std::size_t>(g)].id)) +
              ", " + field("miss_chance", number(f.groupMiss[static_cast<std::size_t>(g)])) + "}";
    }
  }
  json += ", " + field("study_next", "[" + next + "]");
  json += ", " + field("backtest", backtestJson(f.backtest));
  json += ", " + field("fit", fitJson(f.fit));
  return json + "}";
}

}  // namespace

std::string progressJson(const StudySources& sources) {
  std::string json = "{\"elements\": [";
  bool first = true;
  for (const Element& element : kElements) {
    if (!first) json += ", ";
    first = false;
    json += elementJson(sources, element);
  }
  return json + "]}\n";
}

}  // namespace pellora::pooltool
