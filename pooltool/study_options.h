#pragma once
// The command line of the study commands: options that each take a value, then file names.

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::pooltool {

struct StudyArguments {
  std::map<std::string, std::string, std::less<>> options;  // "--runs" -> "3"
  std::vector<std::string> names;
  std::string error;  // empty when the command line could be read
};

StudyArguments readStudyArguments(const std::vector<std::string>& args,
                                  const std::vector<std::string_view>& known);

// The option's value, or nothing when it is not given.
const std::string* optionValue(const StudyArguments& arguments, std::string_view name);

// Says what is wrong with the command line, then the usage; gives the tool's trouble status.
int usageError(std::ostream& err, std::string_view what, std::string_view usage);

// A whole number of at least `least`, written in decimal digits.
std::optional<int> countOption(std::string_view text, int least);

}  // namespace pellora::pooltool
