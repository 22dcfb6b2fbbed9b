#pragma once
// The one reader of pellora-pool's command lines: options, each known to its command, then the
// names of files and directories.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::pooltool {

struct Option {
  std::string_view name;  // "--log"
  bool takesValue = true;
};

struct Arguments {
  std::map<std::string, std::string, std::less<>> options;  // "--runs" -> "3"; "" for a flag
  std::vector<std::string> names;

  bool has(std::string_view option) const { return options.contains(option); }
  // The option's value, or nothing when it is not given.
  const std::string* value(std::string_view option) const;
};

// Options may stand anywhere among the names, a value in the next word or after "="
// ("--color=never"); after "--" every word is a name. An option not in
// `known`, one given twice, or one without its value is a UsageFailure.
Arguments readArguments(const std::vector<std::string>& words, std::span<const Option> known);

// A whole number of at least `least`, written in decimal digits.
std::optional<int> countOption(std::string_view text, int least);

}  // namespace pellora::pooltool
