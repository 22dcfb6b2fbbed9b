// The question and answer break rules over arbitrary lines, written to a sink as wide as a disk
// file, so that no line end but the rules' own is made.

#include "pool/wrapping.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "support/recording_sink.h"

namespace {

using pellora::fuzz::require;
using pellora::testing::RecordingSink;

struct Rule {
  std::size_t textStart;    // position (from 1) of the first character written
  std::size_t firstWindow;  // where the blank search starts in the first piece, from 1
  std::size_t laterWindow;  // and in every later piece
  std::string_view indent;  // what continuation lines begin with
};

constexpr std::size_t kWindowLength = 31;
constexpr Rule kQuestion{9, 62, 65, ""};
constexpr Rule kAnswer{1, 60, 60, "   "};

// The pieces of text written, without the indentation of continuation lines.
std::vector<std::string> piecesOf(const RecordingSink& sink, const Rule& rule) {
  require(sink.current.empty(), "every line written is ended");
  std::vector<std::string> pieces = sink.lines;
  require(!pieces.empty(), "at least one line");
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    require(pieces[i].starts_with(rule.indent), "continuation lines are indented");
    pieces[i].erase(0, rule.indent.size());
  }
  return pieces;
}

void checkPieces(std::string_view line, const std::vector<std::string>& pieces, const Rule& rule) {
  const std::string_view text = line.substr(std::min(line.size(), rule.textStart - 1));
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const std::size_t window = i == 0 ? rule.firstWindow : rule.laterWindow;
    require(piece.size() <= window + kWindowLength, "no piece is longer than its window allows");
    joined += piece;
    if (i + 1 == pieces.size()) break;
    // A piece followed by another ends at the first blank of its window, or takes the whole
    // window when there is none.
    require(piece.size() >= window, "a piece goes on to its window");
    const bool cutAtBlank = piece.back() == ' ' && piece.find(' ', window - 1) == piece.size() - 1;
    require(cutAtBlank || piece.size() == window + kWindowLength,
            "a piece ends at the first blank of its window or fills it");
  }
  require(joined == text, "the pieces are the whole text in order, nothing added or lost");
}

// The text laid out by `layOut`, written to a sink as wide as a disk file.
RecordingSink written(std::string_view line,
                      void (*layOut)(std::string_view, std::vector<pellora::PrintItem>&)) {
  std::vector<pellora::PrintItem> items;
  layOut(line, items);
  RecordingSink sink;
  sink.writeItems(items);
  return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  const RecordingSink question = written(line, pellora::layOutQuestionText);
  const std::vector<std::string> questionPieces = piecesOf(question, kQuestion);
  checkPieces(line, questionPieces, kQuestion);
  require(questionPieces[0].size() <= 93, "a first question line holds at most 93 characters");
  for (std::size_t i = 1; i < questionPieces.size(); ++i) {
    require(questionPieces[i].size() <= 96, "a later question line holds at most 96 characters");
  }
  if (line.size() <= 70) require(questionPieces.size() == 1, "a short question is one line");

  const RecordingSink answer = written(line, pellora::layOutAnswerText);
  const std::vector<std::string> answerPieces = piecesOf(answer, kAnswer);
  checkPieces(line, answerPieces, kAnswer);
  for (const std::string& piece : answerPieces) {
    require(piece.size() <= 91, "an answer line holds at most 91 characters after its indent");
  }
  return 0;
}
