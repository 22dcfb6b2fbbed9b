#pragma once
// The commands of pellora-pool, one row each: its name, its command line, what --help says of
// it and the function that runs it. A command is added by a row here and a file of its own.

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pooltool/command_line.h"
#include "pooltool/commands.h"
#include "pooltool/figure_display.h"
#include "pooltool/output_style.h"
#include "pooltool/user_state.h"

namespace pellora::pooltool {

struct Command {
  std::string_view name;
  // The forms of its command line, one a line, each after "pellora-pool ".
  std::string_view usage;
  // For --help: what it does, in lines of up to 70 characters.
  std::string_view about;
  // Its options, each of them also shown in `usage`: {"--log"} takes a value, {"--json", false}
  // is a flag.
  std::vector<Option> options;
  // How many names it takes, and what it says when given another count.
  std::size_t fewestNames;
  std::size_t mostNames;
  std::string_view namesWanted;
  // The tool's exit status; a failure is thrown (pooltool/failure.h).
  int (*run)(const CommandRun&);
};

std::span<const Command> commands();

// Runs the words after the program's name as pellora-pool does, and gives its exit status.
// `figures`: where the figure command shows a picture; without one it names the file.
int runTool(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
            const OutputStyle& style, const UserState& user, FigureDisplay* figures = nullptr);
// The same for this user: their history, now.
int runTool(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
            const OutputStyle& style, FigureDisplay* figures = nullptr);

}  // namespace pellora::pooltool
