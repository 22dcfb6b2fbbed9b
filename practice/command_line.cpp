#include "practice/command_line.h"

namespace pellora {
namespace {

// Each option with its names and what it sets; a new option is one more row.
struct OptionRow {
  std::string_view shortName;  // "" when it has none
  std::string_view longName;
  void (*take)(CommandLine&);
};

void ask(CommandLine& line, CommandLine::Answer answer) {
  if (line.answer == CommandLine::Answer::None) line.answer = answer;
}

constexpr OptionRow kOptionRows[] = {
    {"-h", "--help", [](CommandLine& line) { ask(line, CommandLine::Answer::Help); }},
    {"", "--version", [](CommandLine& line) { ask(line, CommandLine::Answer::Version); }},
    {"", "--plain", [](CommandLine& line) { line.plain = true; }},
    {"", "--shuffle", [](CommandLine& line) { line.shuffleAnswers = true; }},
};

const OptionRow* rowNamed(std::string_view argument) {
  for (const OptionRow& row : kOptionRows) {
    if (argument == row.longName || (!row.shortName.empty() && argument == row.shortName)) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace

CommandLine readCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  for (const std::string_view argument : arguments) {
    if (const OptionRow* row = rowNamed(argument)) {
      row->take(line);
    } else if (!line.unknown) {
      line.unknown = argument;
    }
  }
  return line;
}

std::string usageErrorText(std::string_view argument) {
  // A word of its own (the program takes no file or command) is named as such.
  const std::string_view what =
      argument.starts_with('-') ? "unknown option " : "unexpected argument ";
  std::string text = "pellora: ";
  text.append(what).append(argument).append("\n").append(kSynopsis);
  return text;
}

}  // namespace pellora
