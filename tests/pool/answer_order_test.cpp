// Which answers keep their letter when the answers are shown in a new order, the orders drawn,
// and the letters between the pool and the screen.

#include "pool/answer_order.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace pellora {
namespace {

using Ref = AnswerReference;

TEST(AnswerOrder, HowAnAnswerNamesTheOthers) {
  const struct {
    const char* answer;
    std::size_t place;
    Ref reference;
    const char* letters;  // the letters named, for Letters
  } cases[] = {
      {"An amateur operator licence", 1, Ref::None, ""},
      {"A receiver licence", 0, Ref::None, ""},  // the article, not answer A
      {"Class C", 2, Ref::None, ""},
      {"Class A and Class B", 3, Ref::None, ""},  // no letter stands beside another
      {"Only on frequencies above 30 MHz", 1, Ref::None, ""},
      {"All amateur stations", 0, Ref::None, ""},
      {"Both A and B are correct", 3, Ref::Letters, "AB"},
      {"A and C", 3, Ref::Letters, "AC"},
      {"Answers B, C and D are correct", 0, Ref::Letters, "BCD"},
      {"B or C", 0, Ref::Letters, "BC"},
      {"A & D", 1, Ref::Letters, "AD"},
      {"Only D", 2, Ref::Letters, "D"},
      {"choice (B)", 0, Ref::Letters, "B"},
      {"All of these choices are correct except D", 0, Ref::Letters, "D"},
      {"All these choices are correct", 3, Ref::AllOthers, ""},
      {"all these choices are correct", 1, Ref::AllOthers, ""},
      {"None of these choices is correct", 3, Ref::AllOthers, ""},
      {"All of these answers are correct", 2, Ref::AllOthers, ""},
      {"Any of these", 0, Ref::AllOthers, ""},
      {"All of the above", 3, Ref::AllOthers, ""},
      {"None of the above.", 3, Ref::AllOthers, ""},
      {"All of the above", 2, Ref::OtherWay, ""},  // answer D is not above it
      {"Both of these", 3, Ref::OtherWay, ""},
      {"Either of the first two answers", 3, Ref::OtherWay, ""},
      {"The choice before this one", 1, Ref::OtherWay, ""},
      {"", 0, Ref::None, ""},
  };
  for (const auto& c : cases) {
    const AnswerReading reading = readAnswer(c.answer, c.place);
    EXPECT_EQ(reading.reference, c.reference) << c.answer;
    std::string named;
    for (std::size_t i = 0; i < reading.lettersNamed.size(); ++i) {
      if (reading.lettersNamed[i]) named += static_cast<char>('A' + i);
    }
    EXPECT_EQ(named, c.letters) << c.answer;
  }
}

TEST(AnswerOrder, WhichAnswersKeepTheirLetter) {
  const struct {
    std::array<std::string, 4> answers;
    bool poolOrder;
    const char* pinned;  // the letters that keep their place
  } cases[] = {
      {{"one", "two", "three", "four"}, false, ""},
      {{"one", "two", "three", "All these choices are correct"}, false, "D"},
      {{"None of these choices is correct", "two", "three", "four"}, false, "A"},
      {{"one", "two", "three", "Both A and B are correct"}, false, "ABD"},
      {{"one", "B and D", "three", "four"}, false, "BD"},
      {{"one", "two", "Both A and B", "All of these choices are correct"}, false, "ABCD"},
      {{"one", "two", "three", "Both of the above"}, true, ""},
      {{"one", "The answer below", "three", "four"}, true, ""},
  };
  for (const auto& c : cases) {
    const AnswerMoves moves = answerMoves(c.answers);
    EXPECT_EQ(moves.poolOrder, c.poolOrder) << c.answers[3];
    std::string pinned;
    for (std::size_t i = 0; i < moves.pinned.size(); ++i) {
      if (moves.pinned[i]) pinned += static_cast<char>('A' + i);
    }
    EXPECT_EQ(pinned, c.pinned) << c.answers[1] << " / " << c.answers[3];
  }
}

std::string lettersOf(const AnswerOrder& order) {
  std::string letters;
  for (const std::uint8_t place : order) letters += static_cast<char>('A' + place);
  return letters;
}

TEST(AnswerOrder, EveryArrangementOfTheFreeAnswersComesAndThePinnedStay) {
  constexpr int kDraws = 24000;
  const struct {
    AnswerMoves moves;
    std::size_t arrangements;
  } cases[] = {
      {{false, {false, false, false, false}}, 24}, {{false, {false, false, false, true}}, 6},
      {{false, {true, false, true, false}}, 2},    {{false, {true, true, false, true}}, 1},
      {{true, {false, false, false, false}}, 1},
  };
  for (const auto& c : cases) {
    OrderGenerator generator;
    seedOrder(generator, 7);
    std::map<std::string, int> seen;
    for (int draw = 0; draw < kDraws; ++draw) {
      const AnswerOrder order = shuffledOrder(c.moves, generator);
      for (std::size_t i = 0; i < order.size(); ++i) {
        if (c.moves.pinned[i]) {
          EXPECT_EQ(order[i], i);
        }
      }
      ++seen[lettersOf(order)];
    }
    EXPECT_EQ(seen.size(), c.arrangements) << lettersOf(shuffledOrder(c.moves, generator));
    for (const auto& [order, times] : seen) {
      // Each arrangement about as often as the others: within 15 per cent, more than four
      // standard deviations for the 24 arrangements of four free answers.
      const double expected = kDraws / static_cast<double>(c.arrangements);
      EXPECT_NEAR(times, expected, 0.15 * expected) << order;
    }
  }
}

TEST(AnswerOrder, TheSameSeedGivesTheSameOrders) {
  OrderGenerator first;
  OrderGenerator second;
  seedOrder(first, 20010315);
  seedOrder(second, 20010315);
  const AnswerMoves free{};
  for (int draw = 0; draw < 10; ++draw) {
    EXPECT_EQ(shuffledOrder(free, first), shuffledOrder(free, second));
  }
}

TEST(AnswerOrder, LettersBetweenThePoolAndTheScreen) {
  const AnswerOrder order{2, 0, 3, 1};  // shown A is the pool's C, B is A, C is D, D is B
  const struct {
    const char* pool;
    const char* shown;
  } cases[] = {{"A", "B"}, {"B", "D"}, {"C", "A"}, {"D", "C"}};
  for (const auto& c : cases) {
    EXPECT_EQ(shownLetter(order, c.pool), c.shown);
    EXPECT_EQ(poolLetter(order, c.shown), c.pool);
  }
  for (const char* other : {"", "c", "CA", "1", "E"}) {
    EXPECT_EQ(shownLetter(order, other), other);
    EXPECT_EQ(poolLetter(order, other), other);
  }
  EXPECT_EQ(shownLetter(kPoolOrder, "C"), "C");
}

}  // namespace
}  // namespace pellora
