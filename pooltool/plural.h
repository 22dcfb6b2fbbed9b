#pragma once
// A count with its noun, for the reports of pellora-pool: "1 group", "3 questions".

#include <string>
#include <string_view>

namespace pellora::pooltool {

inline std::string plural(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace pellora::pooltool
