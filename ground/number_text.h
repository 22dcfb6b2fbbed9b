#pragma once

#include <string>

namespace pellora {

// The text of a number as print items show it: sign character (blank or "-"), then the plain
// or exponent form with at most 7 significant digits. No trailing blank.
std::string numberText(float value);

}  // namespace pellora
