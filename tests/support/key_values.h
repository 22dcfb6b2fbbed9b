#pragma once
// Short names for keys in the keyboard tests.

#include <cstdint>

#include "terminal/keyboard/keys.h"

namespace pellora::testing {

inline Key ch(std::uint8_t code) {
  return {KeyName::Character, code};
}
inline Key named(KeyName name) {
  return {name, 0};
}
inline Key fn(std::uint8_t number) {
  return {KeyName::Function, number};
}

}  // namespace pellora::testing
