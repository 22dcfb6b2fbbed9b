#include "formats/elements.h"

namespace pellora {

const Element* elementOfLetter(char letter) {
  for (const Element& element : kElements) {
    if (element.letter == letter) return &element;
  }
  return nullptr;
}

}  // namespace pellora
