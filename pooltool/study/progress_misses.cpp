#include "pooltool/study/progress_misses.h"

#include <algorithm>
#include <map>
#include <string>

#include "formats/pool_file.h"
#include "pooltool/plural.h"
#include "pooltool/study/progress_lines.h"

namespace pellora::pooltool {

namespace {

constexpr int kMostMissedShown = 8;
constexpr int kPlacesShown = 5;

struct MissCounts {
  std::map<std::string, int> byGroup;
  std::map<std::string, int> bySubelement;
};

MissCounts countMisses(const std::map<std::string, QuestionMisses>& misses, const StudyPool* pool) {
  MissCounts counts;
  for (const auto& [id, question] : misses) {
    std::string group = groupIdOf(id);
    if (pool) {
      const int g = pool->groupOf(id);
      if (g >= 0) group = pool->groups[static_cast<std::size_t>(g)].id;
    }
    counts.byGroup[group] += question.misses;
    counts.bySubelement[subelementOf(group)] += question.misses;
  }
  return counts;
}

// The places with the most misses, most first, each with its heading.
template <typename Heading>
void writePlaces(std::ostream& out, std::string_view title,
                 const std::map<std::string, int>& counts, Heading heading,
                 const OutputStyle& style) {
  std::vector<std::pair<std::string, int>> places(counts.begin(), counts.end());
  std::stable_sort(places.begin(), places.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  out << "  " << title << '\n';
  for (std::size_t i = 0; i < places.size() && i < kPlacesShown; ++i) {
    const std::string lead = "    " + padded(shownText(places[i].first, style), 7) +
                             padded(plural(places[i].second, "miss", "misses"), 10) + "  ";
    out << withHeading(lead, heading(places[i].first), style) << '\n';
  }
}

}  // namespace

void writeMisses(std::ostream& out, const std::map<std::string, QuestionMisses>& misses,
                 const StudyPool* pool, const OutputStyle& style) {
  const MissCounts counts = countMisses(misses, pool);
  if (misses.empty()) {
    out << "\n  No misses logged: every run was answered without a miss.\n";
    return;
  }
  std::vector<std::pair<std::string, QuestionMisses>> questions(misses.begin(), misses.end());
  std::stable_sort(questions.begin(), questions.end(),
                   [](const auto& a, const auto& b) { return a.second.misses > b.second.misses; });
  out << "\n  Missed most often\n";
  for (std::size_t i = 0; i < questions.size() && i < kMostMissedShown; ++i) {
    const auto& [id, tally] = questions[i];
    out << "    " << padded(shownText(id, style), 7)
        << padded(plural(tally.misses, "time", "times"), 10) << "  last " << tally.lastDate << '\n';
  }
  writePlaces(
      out, "Groups with the most misses", counts.byGroup,
      [&](const std::string& group) {
        const int g = pool ? pool->findGroup(group) : -1;
        return g >= 0 ? pool->groups[static_cast<std::size_t>(g)].heading : std::string();
      },
      style);
  writePlaces(
      out, "Subelements with the most misses", counts.bySubelement,
      [&](const std::string& sub) { return pool ? pool->subelementHeading(sub) : std::string(); },
      style);
}

}  // namespace pellora::pooltool
