#include "pooltool/command_line.h"

#include <algorithm>

#include "ground/digits.h"
#include "pooltool/failure.h"

namespace pellora::pooltool {

const std::string* Arguments::value(std::string_view option) const {
  const auto found = options.find(option);
  return found == options.end() ? nullptr : &found->second;
}

Arguments readArguments(const std::vector<std::string>& words, std::span<const Option> known) {
  Arguments result;
  bool namesOnly = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (namesOnly || !word.starts_with("--")) {
      result.names.push_back(word);
      continue;
    }
    if (word == "--") {
      namesOnly = true;
      continue;
    }
    // "--name=value" gives the value in the same word.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const auto option =
        std::find_if(known.begin(), known.end(), [&](const Option& o) { return o.name == name; });
    if (option == known.end()) throw UsageFailure("unknown option " + name);
    std::string value;
    if (equals != std::string::npos) {
      if (!option->takesValue) throw UsageFailure(name + " takes no value");
      value = word.substr(equals + 1);
    } else if (option->takesValue) {
      if (i + 1 == words.size()) throw UsageFailure(word + " needs a value");
      value = words[++i];
    }
    if (!result.options.emplace(name, std::move(value)).second) {
      throw UsageFailure(name + " given twice");
    }
  }
  return result;
}

std::optional<int> countOption(std::string_view text, int least) {
  if (!allDigits(text) || text.size() > 6) return std::nullopt;
  const int value = static_cast<int>(leadingDigits(text).value);
  if (value < least) return std::nullopt;
  return value;
}

}  // namespace pellora::pooltool
