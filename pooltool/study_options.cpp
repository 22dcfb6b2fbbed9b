#include "pooltool/study_options.h"

#include <algorithm>

#include "pooltool/exit_status.h"

namespace pellora::pooltool {

StudyArguments readStudyArguments(const std::vector<std::string>& args,
                                  const std::vector<std::string_view>& known) {
  StudyArguments result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.starts_with("--")) {
      result.names.push_back(arg);
      continue;
    }
    if (std::find(known.begin(), known.end(), arg) == known.end()) {
      result.error = "unknown option " + arg;
      return result;
    }
    if (i + 1 == args.size()) {
      result.error = arg + " needs a value";
      return result;
    }
    if (!result.options.emplace(arg, args[++i]).second) {
      result.error = arg + " given twice";
      return result;
    }
  }
  return result;
}

const std::string* optionValue(const StudyArguments& arguments, std::string_view name) {
  const auto found = arguments.options.find(name);
  return found == arguments.options.end() ? nullptr : &found->second;
}

int usageError(std::ostream& err, std::string_view what, std::string_view usage) {
  err << "pellora-pool: " << what << '\n' << usage;
  return kTrouble;
}

std::optional<int> countOption(std::string_view text, int least) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < least) return std::nullopt;
  return value;
}

}  // namespace pellora::pooltool
