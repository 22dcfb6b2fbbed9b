#include "pooltool/command_table.h"

#include <algorithm>

#include "pooltool/commands.h"
#include "pooltool/exit_status.h"
#include "pooltool/failure.h"

namespace pellora::pooltool {

namespace {

constexpr std::size_t kAboutIndent = 10;

const std::vector<Command> kCommands = {
    {"import",
     "import [--figures DIR] RELEASE.pdf|RELEASE.txt OUT",
     "turns an official question pool release, as published in PDF or as\n"
     "text, into a pool file; --figures DIR writes the figures of a PDF\n"
     "release into DIR as PNG",
     {{"--figures"}},
     2,
     2,
     "import takes a release and an output file",
     runImport},
    {"check",
     "check POOL",
     "checks a pool file against the layout rules and prints one line per\n"
     "problem",
     {},
     1,
     1,
     "check takes one pool file",
     runCheck},
    {"diff",
     "diff [--json] OLD NEW",
     "says which questions a pool (or release) NEW adds, withdraws, moves\n"
     "and rewords against OLD, per subelement too; --json prints them as\n"
     "JSON",
     {{"--json", false}},
     2,
     2,
     "diff takes two pools or releases",
     runDiff},
    {"progress",
     "progress [--json] [--color=WHEN] [--log FILE] [DIR]",
     "shows how the runs in the log went, what the answer history says of\n"
     "each pool, and the chance to pass the next exam; --json prints the\n"
     "figures as JSON; --color=WHEN is auto, always or never, for the chart",
     {{"--log"}, {"--json", false}, {"--color"}},
     0,
     1,
     "progress takes one directory",
     runProgress},
    {"review",
     "review [--runs N] [--log FILE] [DIR]",
     "prints the questions missed in the last runs with their correct\n"
     "answers",
     {{"--runs"}, {"--log"}},
     0,
     1,
     "review takes one directory",
     runReview},
    {"drill",
     "drill [--runs N] [--min K] [--log FILE] POOL OUTDIR\n"
     "drill --groups LIST POOL OUTDIR\n"
     "drill --skip N POOL OUTDIR\n"
     "drill --due [--limit N] POOL OUTDIR\n"
     "drill --unseen [--limit N] POOL OUTDIR\n"
     "drill --changed POOL OUTDIR",
     "writes a pool of chosen questions (by default those missed; --due\n"
     "those the schedule has due, --unseen those never answered, --changed\n"
     "those whose text changed since they were answered) to OUTDIR",
     {{"--runs"},
      {"--min"},
      {"--groups"},
      {"--skip"},
      {"--log"},
      {"--due", false},
      {"--unseen", false},
      {"--changed", false},
      {"--limit"}},
     2,
     2,
     "drill takes a pool and an output directory",
     runDrill},
    {"figure",
     "figure NAME [DIR]",
     "shows the picture of figure NAME (T-1) of the pool in DIR as large as\n"
     "the terminal allows it (kitty graphics, sixel or text art), or names\n"
     "its file",
     {},
     1,
     2,
     "figure takes a figure name and one directory",
     runFigure},
    {"export",
     "export --anki POOL [OUT]\n"
     "export --csv POOL [OUT]",
     "writes a pool as notes that Anki imports as they are, with the\n"
     "pictures of its figures beside them, or as a CSV table; to standard\n"
     "output without OUT",
     {{"--anki", false}, {"--csv", false}},
     1,
     2,
     "export takes a pool and, if you like, an output file",
     runExport},
};

// Each line of `text` after the lead of its place: `first` for the first line, `next` after.
std::string ledLines(std::string_view text, std::string_view first, std::string_view next) {
  std::string lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines += lines.empty() ? first : next;
    lines += text.substr(at, end - at);
    lines += '\n';
    at = end + 1;
  }
  return lines;
}

std::string usageOf(const Command& command, bool first) {
  return ledLines(command.usage, first ? "usage: pellora-pool " : "       pellora-pool ",
                  "       pellora-pool ");
}

std::string aboutOf(const Command& command) {
  std::string lead(command.name);
  lead.resize(kAboutIndent, ' ');
  return ledLines(command.about, lead, std::string(kAboutIndent, ' '));
}

// Every command's usage, then a line on each.
std::string helpText() {
  std::string text;
  for (const Command& command : kCommands) text += usageOf(command, text.empty());
  // The two ways to ask the tool itself, as its manual page lists them.
  text += "       pellora-pool [COMMAND] --help\n       pellora-pool --version\n\n";
  for (const Command& command : kCommands) text += aboutOf(command);
  return text;
}

bool asksForHelp(const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& word) { return word == "--help" || word == "-h"; });
}

int runCommand(const Command& command, const std::vector<std::string>& words, std::ostream& out,
               std::ostream& err, const OutputStyle& style, const UserState& user,
               FigureDisplay* figures) {
  // «pellora-pool drill --help» is how a user asks what drill takes: the help of that command.
  if (asksForHelp(words)) {
    out << usageOf(command, true) << '\n' << aboutOf(command);
    return kDone;
  }
  try {
    const Arguments args = readArguments(words, command.options);
    if (args.names.size() < command.fewestNames || args.names.size() > command.mostNames) {
      throw UsageFailure(std::string(command.namesWanted));
    }
    return command.run({args, out, err, style, user, figures});
  } catch (const UsageFailure& failure) {
    err << "pellora-pool: " << failure.what() << '\n' << usageOf(command, true);
    return kTrouble;
  } catch (const Failure& failure) {
    err << "pellora-pool: " << failure.what() << '\n';
    return failure.status;
  }
}

}  // namespace

std::span<const Command> commands() {
  return kCommands;
}

int runTool(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
            const OutputStyle& style, FigureDisplay* figures) {
  const UserState user = thisUsersState();
  if (!user.historyRefused.empty()) {
    err << "pellora-pool: warning: the answer history is left out: " << user.historyRefused
        << ", which pellora only reads\n";
  }
  return runTool(words, out, err, style, user, figures);
}

int runTool(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
            const OutputStyle& style, const UserState& user, FigureDisplay* figures) {
  const std::string_view first = words.empty() ? "" : std::string_view(words.front());
  if (first == "--help" || first == "-h") {
    out << helpText();
    return kDone;
  }
  if (first == "--version") {
    out << "pellora-pool " << PELLORA_VERSION << '\n';
    return kDone;
  }
  const auto command = std::find_if(kCommands.begin(), kCommands.end(),
                                    [&](const Command& c) { return c.name == first; });
  if (command == kCommands.end()) {
    // What was not understood is named first, so that a typing slip is seen at once.
    if (first.starts_with("-")) {
      err << "pellora-pool: unknown option " << first << '\n';
    } else if (!first.empty()) {
      err << "pellora-pool: no command '" << first << "'\n";
    }
    err << helpText();
    return kTrouble;
  }
  return runCommand(*command, std::vector<std::string>(words.begin() + 1, words.end()), out, err,
                    style, user, figures);
}

}  // namespace pellora::pooltool
