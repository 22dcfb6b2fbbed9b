#include "pooltool/study/progress_chart.h"

#include <algorithm>
#include <string>

#include "formats/grade.h"
#include "pooltool/plural.h"
#include "pooltool/study/progress_lines.h"

namespace pellora::pooltool {

namespace {

constexpr int kBarCells = 50;  // 2 per cent each
constexpr int kMarkCell = static_cast<int>(kPassMark) / 2;
constexpr int kRecentExams = 5;

// The scale above the bars: 0, the pass mark at its column, and 100.
std::string axis() {
  std::string scale(kBarCells, ' ');
  scale.replace(0, 2, "0%");
  const std::string mark = std::to_string(static_cast<int>(kPassMark)) + "%";
  scale.replace(kMarkCell, mark.size(), mark);
  scale.replace(kBarCells - 4, 4, "100%");
  return scale;
}

// A bar of the grade, with the pass mark drawn across every bar at its column: a bar that
// reaches the mark passed.
std::string bar(int grade, const OutputStyle& style) {
  const int cells = std::clamp(grade / 2, 0, kBarCells);
  const int colour = isPassingGrade(static_cast<float>(grade)) ? kSgrGreen : kSgrRed;
  const std::string_view full = style.utf8 ? "\u2588" : "#";
  const std::string_view mark = style.utf8 ? "\u2502" : "|";
  std::string text;
  std::string filled;
  const auto endFilled = [&] {
    if (!filled.empty()) text += coloured(filled, colour, style);
    filled.clear();
  };
  for (int i = 0; i < std::max(cells, kMarkCell + 1); ++i) {
    if (i == kMarkCell) {
      endFilled();
      text += coloured(mark, kSgrYellow, style);
    } else if (i < cells) {
      filled += full;
    } else {
      endFilled();
      text += ' ';
    }
  }
  endFilled();
  return text;
}

}  // namespace

void writeExamChart(std::ostream& out, const std::vector<LogRun>& exams, const OutputStyle& style) {
  out << "\n  Exam grades" << std::string(13, ' ') << axis() << '\n';
  for (const LogRun& exam : exams) {
    out << "  " << exam.date << ' ' << exam.time.substr(0, 5) << "  "
        << rightAligned(std::to_string(exam.grade) + "%", 4) << "  " << bar(exam.grade, style)
        << '\n';
  }
  const std::size_t recent = std::min<std::size_t>(exams.size(), kRecentExams);
  const int passed = static_cast<int>(std::count_if(
      exams.end() - static_cast<std::ptrdiff_t>(recent), exams.end(),
      [](const LogRun& exam) { return isPassingGrade(static_cast<float>(exam.grade)); }));
  if (recent == kRecentExams) {
    out << "  Passed " << passed << " of the last " << kRecentExams << " exams.\n";
  } else {
    out << "  Passed " << passed << " of " << plural(static_cast<int>(recent), "exam", "exams")
        << " so far.\n";
  }
}

}  // namespace pellora::pooltool
