// The table of commands: --help shows every row, after a command that command's, and a command
// line a command cannot take is said with that command's usage.

#include "pooltool/command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pooltool/exit_status.h"
#include "pooltool/fixture.h"

namespace pellora::pooltool {
namespace {

using Output = testing::ToolOutput;
using testing::contains;

Output tool(const std::vector<std::string>& words) {
  return testing::runToolOn(words);
}

TEST(CommandTable, HelpShowsEveryFormAndLineOfEveryCommand) {
  const Output help = tool({"--help"});
  EXPECT_EQ(help.status, kDone);
  EXPECT_TRUE(help.out.starts_with("usage: pellora-pool import "));
  for (const Command& command : commands()) {
    std::istringstream forms{std::string(command.usage)};
    for (std::string form; std::getline(forms, form);) {
      EXPECT_TRUE(contains(help.out, "pellora-pool " + form + "\n")) << form;
    }
    std::string lead(command.name);
    lead.resize(10, ' ');
    EXPECT_TRUE(contains(help.out, "\n" + lead)) << command.name;
  }
  EXPECT_TRUE(contains(help.out,
                       "\n       pellora-pool [COMMAND] --help\n"
                       "       pellora-pool --version\n\n"))
      << help.out;
}

// Read in an 80-column terminal, a longer line would wrap in the middle of a word.
TEST(CommandTable, EveryLineOfTheHelpFitsAnEightyColumnTerminal) {
  std::vector<std::vector<std::string>> asked = {{"--help"}};
  for (const Command& command : commands()) asked.push_back({std::string(command.name), "-h"});
  for (const std::vector<std::string>& words : asked) {
    std::istringstream lines{tool(words).out};
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LT(line.size(), 80u) << line;
    }
  }
}

TEST(CommandTable, HelpAfterACommandShowsThatCommandsForms) {
  for (const Command& command : commands()) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{std::string(command.name), "--help"},
          {std::string(command.name), "a", "-h", "b"}}) {
      const Output help = tool(words);
      EXPECT_EQ(help.status, kDone) << command.name;
      EXPECT_EQ(help.err, "") << command.name;
      EXPECT_TRUE(help.out.starts_with("usage: pellora-pool " + std::string(command.name) + " "))
          << help.out;
      std::istringstream forms{std::string(command.usage)};
      for (std::string form; std::getline(forms, form);) {
        EXPECT_TRUE(contains(help.out, "pellora-pool " + form + "\n")) << form;
      }
      std::string lead(command.name);
      lead.resize(10, ' ');
      EXPECT_TRUE(contains(help.out, "\n\n" + lead)) << help.out;
    }
  }
}

struct Refused {
  std::vector<std::string> words;
  std::string err;
};

TEST(CommandTable, AnUnknownCommandIsNamedThenTheHelpOnStandardError) {
  const Refused cases[] = {
      {{}, ""},
      {{"chek", "tech.txt"}, "pellora-pool: no command 'chek'\n"},
      {{"bogus"}, "pellora-pool: no command 'bogus'\n"},
      {{"-x", "check"}, "pellora-pool: unknown option -x\n"},
  };
  for (const Refused& c : cases) {
    const Output result = tool(c.words);
    EXPECT_EQ(result.status, kTrouble);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err + tool({"--help"}).out);
  }
}

TEST(CommandTable, ACommandLineACommandCannotTakeIsSaidWithItsUsage) {
  const Refused cases[] = {
      {{"check"}, "pellora-pool: check takes one pool file\nusage: pellora-pool check POOL\n"},
      {{"check", "a", "b"},
       "pellora-pool: check takes one pool file\nusage: pellora-pool check POOL\n"},
      {{"import", "a"},
       "pellora-pool: import takes a release and an output file\n"
       "usage: pellora-pool import [--figures DIR] RELEASE.pdf|RELEASE.txt OUT\n"},
      {{"progress", "--runs", "2"},
       "pellora-pool: unknown option --runs\nusage: pellora-pool progress [--json] "
       "[--color=WHEN] [--log FILE] [DIR]\n"},
      {{"review", "--log"},
       "pellora-pool: --log needs a value\n"
       "usage: pellora-pool review [--runs N] [--log FILE] [DIR]\n"},
      {{"drill", "pool.txt"},
       "pellora-pool: drill takes a pool and an output directory\n"
       "usage: pellora-pool drill [--runs N] [--min K] [--log FILE] POOL OUTDIR\n"
       "       pellora-pool drill --groups LIST POOL OUTDIR\n"
       "       pellora-pool drill --skip N POOL OUTDIR\n"
       "       pellora-pool drill --due [--limit N] POOL OUTDIR\n"
       "       pellora-pool drill --unseen [--limit N] POOL OUTDIR\n"
       "       pellora-pool drill --changed POOL OUTDIR\n"},
  };
  for (const Refused& c : cases) {
    const Output result = tool(c.words);
    EXPECT_EQ(result.status, kTrouble) << c.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(CommandTable, AFailureIsOneLineWithItsStatus) {
  const Output result = tool({"check", "/nonexistent/pool.txt"});
  EXPECT_EQ(result.status, kTrouble);
  EXPECT_EQ(result.err,
            "pellora-pool: cannot read /nonexistent/pool.txt: No such file or directory\n");
}

}  // namespace
}  // namespace pellora::pooltool
