#pragma once
// The command line of the program: its options, read from a table.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pellora {

// How the program is called: the first lines of --help and of every usage error.
inline constexpr std::string_view kSynopsis =
    "Usage: pellora [--plain] [--shuffle]\n"
    "       pellora -h | --help | --version\n";

// The exit status of a command line that cannot be followed, as pellora-pool's.
inline constexpr int kUsageError = 2;

// What the command line asks for.
struct CommandLine {
  enum class Answer { None, Help, Version };
  Answer answer = Answer::None;        // of --help and --version the one given first
  bool plain = false;                  // lines of text in place of the screen
  std::optional<std::string> unknown;  // the first argument that is no option
  bool shuffleAnswers = false;         // --shuffle
};

// The arguments after the program's name.
CommandLine readCommandLine(std::span<const std::string_view> arguments);

// What standard error is told of an argument that is no option: the reason and the synopsis.
std::string usageErrorText(std::string_view argument);

}  // namespace pellora
