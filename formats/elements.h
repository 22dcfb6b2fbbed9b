#pragma once
// The three licence elements: the number and name of each, the pool file the program reads for
// it, the first letter of its question ids, and its options at the main menu.

#include <string_view>

namespace pellora {

struct Element {
  int number;
  char letter;  // the first letter of every question id of its pool
  std::string_view poolFile;
  std::string_view name;
  // At the main menu: this option practises every question; the next takes an exam and the one
  // after it prints one.
  int practiceOption;
};

inline constexpr Element kElements[] = {
    {2, 'T', "tech.txt", "Technician", 1},
    {3, 'G', "GENERAL.txt", "General", 4},
    {4, 'E', "extra.txt", "Amateur Extra", 7},
};

// The element whose ids start with `letter`; nullptr for none.
const Element* elementOfLetter(char letter);

}  // namespace pellora
