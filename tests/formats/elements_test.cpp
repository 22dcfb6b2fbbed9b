/*
 * Checks the table of elements from two sides: the lookup by the first letter of an id, and the
 * practice option numbers the elements share out.
 */
#include "formats/elements.h"

#include <gtest/gtest.h>

#include <set>

namespace pellora {
namespace {

TEST(Elements, EachIsFoundByTheLetterOfItsIds) {
  const struct {
    char letter;
    int element;  // 0: none
  } cases[] = {{'T', 2}, {'G', 3}, {'E', 4}, {'t', 0}, {'X', 0}, {'\0', 0}};
  for (const auto& c : cases) {
    const Element* found = elementOfLetter(c.letter);
    EXPECT_EQ(found ? found->number : 0, c.element) << c.letter;
  }
}

TEST(Elements, TheirOptionsAreOneToNineInTurn) {
  std::set<int> options;
  for (const Element& element : kElements) {
    // Each element owns three options in a row; overlapping ones would merge in the set and leave
    // fewer than nine.
    for (int k = 0; k < 3; ++k) options.insert(element.practiceOption + k);
  }
  EXPECT_EQ(options, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace pellora
