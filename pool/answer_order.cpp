#include "pool/answer_order.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ground/characters.h"

namespace pellora {
namespace {

constexpr std::string_view kLetters = "ABCD";  // the letters of the answers, each shown alone
static_assert(kLetters.size() == kAnswersPerQuestion);

constexpr std::string_view kLetterLeads[] = {"answer", "answers", "choice", "choices",
                                             "option", "options", "both",   "only",
                                             "either", "neither", "except", "not"};
constexpr std::string_view kLetterJoins[] = {"and", "or", "nor", "&", ","};
constexpr std::string_view kAllOthersFirst[] = {"all", "none", "any"};
constexpr std::string_view kAllOthersWords[] = {"these", "choices", "answers"};
constexpr std::string_view kOtherWayWords[] = {"answer", "answers", "choice", "choices"};
constexpr std::string_view kOtherWayLast[] = {"above", "below", "these", "those"};
constexpr std::string_view kAbove = "above";

// `word` is `lower` but for letter case.
bool sameWord(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lowerCase(word[i]) != lower[i]) return false;
  }
  return true;
}

template <std::size_t N>
bool among(std::string_view word, const std::string_view (&words)[N]) {
  return std::any_of(std::begin(words), std::end(words),
                     [word](std::string_view lower) { return sameWord(word, lower); });
}

// A word of the answer, read in place: a printed exam reads the answers of every question.
struct Word {
  std::string_view text;
  int letter = -1;  // 0 to 3 for a capital A to D standing alone
};

// Runs of letters and digits, and "&" and "," each as a word of its own.
std::vector<Word> wordsOf(std::string_view text) {
  std::vector<Word> words;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '&' || c == ',') {
      words.push_back({text.substr(at, 1)});
      ++at;
      continue;
    }
    if (!isLetter(c) && !isDigit(c)) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && (isLetter(text[end]) || isDigit(text[end]))) ++end;
    Word word{text.substr(at, end - at)};
    if (end - at == 1 && c >= 'A' && c <= 'D') word.letter = c - 'A';
    words.push_back(word);
    at = end;
  }
  return words;
}

bool isLetterWord(const std::vector<Word>& words, std::size_t at) {
  return at < words.size() && words[at].letter >= 0;
}

// A letter that names an answer: led by a word that says so, or joined to another letter.
bool namesAnswer(const std::vector<Word>& words, std::size_t at) {
  if (at > 0 && among(words[at - 1].text, kLetterLeads)) return true;
  if (at + 1 < words.size() && among(words[at + 1].text, kLetterJoins) &&
      isLetterWord(words, at + 2)) {
    return true;
  }
  return at > 1 && among(words[at - 1].text, kLetterJoins) && isLetterWord(words, at - 2);
}

}  // namespace

AnswerReading readAnswer(std::string_view answer, std::size_t place) {
  const std::vector<Word> words = wordsOf(answer);
  AnswerReading reading;
  for (std::size_t at = 0; at < words.size(); ++at) {
    if (words[at].letter >= 0 && namesAnswer(words, at)) {
      reading.reference = AnswerReference::Letters;
      reading.lettersNamed[static_cast<std::size_t>(words[at].letter)] = true;
    }
  }
  if (reading.reference == AnswerReference::Letters || words.empty()) return reading;
  const std::string_view last = words.back().text;
  const bool lastAnswer = place + 1 == kAnswersPerQuestion;
  if (among(words.front().text, kAllOthersFirst)) {
    const bool saysSo = std::any_of(words.begin() + 1, words.end(), [](const Word& word) {
      return among(word.text, kAllOthersWords);
    });
    if (saysSo || (sameWord(last, kAbove) && lastAnswer)) {
      reading.reference = AnswerReference::AllOthers;
      return reading;
    }
  }
  const bool otherWay =
      among(last, kOtherWayLast) || std::any_of(words.begin(), words.end(), [](const Word& word) {
        return among(word.text, kOtherWayWords);
      });
  if (otherWay) reading.reference = AnswerReference::OtherWay;
  return reading;
}

AnswerMoves answerMoves(const std::array<std::string, kAnswersPerQuestion>& answers) {
  AnswerMoves moves;
  for (std::size_t place = 0; place < answers.size(); ++place) {
    const AnswerReading reading = readAnswer(answers[place], place);
    switch (reading.reference) {
      case AnswerReference::None:
        break;
      case AnswerReference::OtherWay:
        moves.poolOrder = true;
        break;
      case AnswerReference::Letters:
        for (std::size_t named = 0; named < answers.size(); ++named) {
          if (reading.lettersNamed[named]) moves.pinned[named] = true;
        }
        moves.pinned[place] = true;
        break;
      case AnswerReference::AllOthers:
        moves.pinned[place] = true;
        break;
    }
  }
  return moves;
}

AnswerOrder shuffledOrder(const AnswerMoves& moves, OrderGenerator& generator) {
  AnswerOrder order = kPoolOrder;
  if (moves.poolOrder) return order;
  std::array<std::uint8_t, kAnswersPerQuestion> free{};
  std::size_t count = 0;
  for (std::uint8_t place = 0; place < order.size(); ++place) {
    if (!moves.pinned[place]) free[count++] = place;
  }
  if (count < 2) return order;
  // Fisher-Yates over the free places: the answers of those places, shuffled among them.
  std::array<std::uint8_t, kAnswersPerQuestion> answers = free;
  for (std::size_t last = count - 1; last > 0; --last) {
    std::swap(answers[last], answers[drawBelow(generator, static_cast<unsigned>(last + 1))]);
  }
  for (std::size_t i = 0; i < count; ++i) order[free[i]] = answers[i];
  return order;
}

std::string_view shownLetter(const AnswerOrder& order, std::string_view poolLetter) {
  if (poolLetter.size() != 1 || poolLetter[0] < 'A' || poolLetter[0] > 'D') return poolLetter;
  const auto place = static_cast<std::uint8_t>(poolLetter[0] - 'A');
  const auto shown = std::find(order.begin(), order.end(), place) - order.begin();
  return kLetters.substr(static_cast<std::size_t>(shown), 1);
}

std::string_view poolLetter(const AnswerOrder& order, std::string_view shown) {
  if (shown.size() != 1 || shown[0] < 'A' || shown[0] > 'D') return shown;
  return kLetters.substr(order[static_cast<std::size_t>(shown[0] - 'A')], 1);
}

}  // namespace pellora
