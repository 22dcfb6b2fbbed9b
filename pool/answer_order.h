#pragma once
// The order in which a question's four answers are shown: the pool's, or with --shuffle a new one
// each time the question is shown. An answer that names other answers keeps its letter, and so
// does every answer it names by letter; a question whose answers name each other in any other
// way keeps the pool's order. What the pool, the history and the review know is always the
// pool's letter: only what is shown moves.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/pool_file.h"
#include "ground/random.h"

namespace pellora {

// order[i] is the place in the pool (0 for A) of the answer shown at letter i.
using AnswerOrder = std::array<std::uint8_t, kAnswersPerQuestion>;
inline constexpr AnswerOrder kPoolOrder{0, 1, 2, 3};

// How one answer names the others. The words are read whole and letter case aside, but a letter
// is a capital A to D standing alone:
//   Letters    a letter that follows "answer(s)", "choice(s)", "option(s)", "both", "only",
//              "either", "neither", "except" or "not", or that is joined to another letter by
//              "and", "or", "nor", "&" or a comma: «Both A and B are correct», «A and C»,
//              «Answer D», «All of these except C».
//              «Class C» and «A receiver» name no answer.
//   AllOthers  a first word "all", "none" or "any" with "these", "choices" or "answers" after
//              it: «All these choices are correct», «None of these choices is correct»; or
//              «All of the above» as the last answer, where "above" is every other answer
//              wherever they go.
//   OtherWay   any other "answer(s)" or "choice(s)", or a last word "above", "below", "these"
//              or "those": «Either of the first two answers», «Both of these», «None of the
//              above» anywhere but last. It names places: only the pool's order keeps it true.
//   None       an answer that names no other.
enum class AnswerReference { None, Letters, AllOthers, OtherWay };

struct AnswerReading {
  AnswerReference reference = AnswerReference::None;
  std::array<bool, kAnswersPerQuestion> lettersNamed{};  // for Letters: A to D
};

// What `answer`, standing at `place` (0 for A), says of the others.
AnswerReading readAnswer(std::string_view answer, std::size_t place);

// Which answers of a question may move.
struct AnswerMoves {
  bool poolOrder = false;  // an answer names others in a way a new order would make false
  std::array<bool, kAnswersPerQuestion> pinned{};  // keeps its letter
};
AnswerMoves answerMoves(const std::array<std::string, kAnswersPerQuestion>& answers);

// A new order from `generator`: the answers that may move take the places left free, each
// arrangement as likely as any other; the pinned ones stay. The pool's order, with no draw
// taken, when nothing may move.
AnswerOrder shuffledOrder(const AnswerMoves& moves, OrderGenerator& generator);

// The letter shown for the pool's letter `poolLetter`, and the pool's letter for the letter
// `shown`; anything that is not one of A to D (a key stored in lower case, a typed "CA") is
// given back as it is. Each is a view of a constant letter, or of what it was given.
std::string_view shownLetter(const AnswerOrder& order, std::string_view poolLetter);
std::string_view poolLetter(const AnswerOrder& order, std::string_view shown);

}  // namespace pellora
