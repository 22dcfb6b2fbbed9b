// pellora-pool figure NAME [DIR]: one figure of the pool in DIR, as large as the terminal shows
// it, or the line that names its file.

#include <filesystem>
#include <string>

#include "formats/figures.h"
#include "ground/characters.h"
#include "pool/figure_file.h"
#include "pooltool/commands.h"
#include "pooltool/exit_status.h"
#include "pooltool/failure.h"
#include "pooltool/figure_display.h"

namespace pellora::pooltool {

int runFigure(const CommandRun& run) {
  std::string name = run.args.names.front();
  // Typed as the questions cite it, or in small letters.
  for (char& c : name) c = upperCase(c);
  if (!isFigureName(name)) {
    throw UsageFailure("'" + run.args.names.front() +
                       "' is no figure name (a letter, the subelement if any, a dash and a "
                       "number: T-1, G7-1)");
  }
  const std::filesystem::path directory = run.args.names.size() > 1 ? run.args.names[1] : ".";
  const auto file = figureFileIn(directory, name);
  if (!file) {
    throw Failure("no picture of figure " + name + ": " +
                  figurePlaceIn(directory, name).generic_string() + " is not there");
  }
  const std::string line = figureLine(name, file->lexically_normal());
  if (run.figures == nullptr || !run.figures->show(line, *file)) run.out << line << '\n';
  return kDone;
}

}  // namespace pellora::pooltool
