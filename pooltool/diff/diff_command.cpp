// pellora-pool diff: what changed from one pool (or release) to the next, question by question
// and per subelement, as text or as JSON.

#include <sstream>
#include <string>
#include <vector>

#include "pooltool/commands.h"
#include "pooltool/diff/compared_pool.h"
#include "pooltool/diff/pool_diff.h"
#include "pooltool/exit_status.h"
#include "pooltool/json_text.h"
#include "pooltool/output_style.h"
#include "pooltool/pager.h"
#include "pooltool/plural.h"

namespace pellora::pooltool {

namespace {

constexpr int kWidth = 80;
constexpr std::size_t kCountWidth = 11;

std::string jsonIds(const std::vector<std::string>& ids) {
  std::string json = "[";
  for (const std::string& id : ids) {
    if (json.size() > 1) json += ", ";
    json += jsonString(id);
  }
  return json + "]";
}

std::string diffJson(const PoolDiff& diff) {
  std::string moved;
  for (const MovedQuestion& m : diff.moved) {
    if (!moved.empty()) moved += ", ";
    moved += "{\"from\": " + jsonString(m.from) + ", \"to\": " + jsonString(m.to) + "}";
  }
  std::string reworded;
  for (const RewordedQuestion& r : diff.reworded) {
    if (!reworded.empty()) reworded += ", ";
    reworded += "{\"id\": " + jsonString(r.id);
    if (!r.from.empty()) reworded += ", \"from\": " + jsonString(r.from);
    reworded += ", \"parts\": " + jsonIds(r.parts) + "}";
  }
  std::string subelements;
  for (const SubelementChanges& s : bySubelement(diff)) {
    if (!subelements.empty()) subelements += ", ";
    subelements += "{\"subelement\": " + jsonString(s.subelement) +
                   ", \"added\": " + std::to_string(s.added) +
                   ", \"withdrawn\": " + std::to_string(s.withdrawn) +
                   ", \"moved\": " + std::to_string(s.moved) +
                   ", \"reworded\": " + std::to_string(s.reworded) +
                   ", \"unchanged\": " + std::to_string(s.unchanged) + "}";
  }
  return "{\"added\": " + jsonIds(diff.added) + ", \"withdrawn\": " + jsonIds(diff.withdrawn) +
         ", \"moved\": [" + moved + "], \"reworded\": [" + reworded +
         "], \"unchanged\": " + std::to_string(diff.unchanged.size()) + ", \"subelements\": [" +
         subelements + "]}\n";
}

// The ids after a heading, as many to a line as fit.
void writeIds(std::ostream& out, const std::string& heading, const std::vector<std::string>& ids,
              const OutputStyle& style) {
  if (ids.empty()) return;
  out << heading << '\n';
  std::string all;
  for (const std::string& id : ids) all += (all.empty() ? "" : " ") + shownText(id, style);
  for (const std::string& line : wrapWords(all, kWidth - 2)) out << "  " << line << '\n';
}

void writeSubelements(std::ostream& out, const PoolDiff& diff, const OutputStyle& style) {
  out << "\nSubelement";
  for (const char* name : {"added", "withdrawn", "moved", "reworded", "unchanged"}) {
    out << rightAligned(name, kCountWidth);
  }
  out << '\n';
  for (const SubelementChanges& s : bySubelement(diff)) {
    std::string lead = "  " + shownText(s.subelement, style);
    lead.resize(std::max<std::size_t>(lead.size(), 10), ' ');
    out << lead;
    for (const int count : {s.added, s.withdrawn, s.moved, s.reworded, s.unchanged}) {
      out << rightAligned(std::to_string(count), kCountWidth);
    }
    out << '\n';
  }
}

std::string diffText(const PoolDiff& diff, const StudyPool& before, const StudyPool& after,
                     const OutputStyle& style) {
  std::ostringstream out;
  out << before.name << ": "
      << plural(static_cast<int>(before.questions.size()), "question", "questions") << "; "
      << after.name << ": "
      << plural(static_cast<int>(after.questions.size()), "question", "questions") << ".\n"
      << diffSummary(diff) << ".\n";
  writeIds(out, "\nAdded:", diff.added, style);
  writeIds(out, "\nWithdrawn:", diff.withdrawn, style);
  if (!diff.moved.empty()) {
    out << "\nMoved (the same question, answers and key under another id):\n";
    for (const MovedQuestion& m : diff.moved) {
      out << "  " << shownText(m.from, style) << " -> " << shownText(m.to, style) << '\n';
    }
  }
  if (!diff.reworded.empty()) {
    out << "\nReworded (what changed):\n";
    for (const RewordedQuestion& r : diff.reworded) {
      std::string parts;
      for (const std::string& part : r.parts) parts += (parts.empty() ? "" : ", ") + part;
      out << "  " << shownText(r.id, style);
      if (!r.from.empty()) out << " (was " << shownText(r.from, style) << ")";
      out << ": " << parts << '\n';
    }
  }
  writeSubelements(out, diff, style);
  return out.str();
}

}  // namespace

int runDiff(const CommandRun& run) {
  const StudyPool before = readComparedPool(run.args.names[0], run.err);
  const StudyPool after = readComparedPool(run.args.names[1], run.err);
  const PoolDiff diff = diffPools(before, after);
  if (run.args.has("--json")) {
    run.out << diffJson(diff);
  } else {
    writePaged(run.out, diffText(diff, before, after, run.style), run.style);
  }
  // As diff(1): 0 for the same questions, 1 for a change.
  return sameQuestions(diff) ? kDone : kFindings;
}

}  // namespace pellora::pooltool
