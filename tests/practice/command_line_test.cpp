// The command line: which answer it asks for, and the first argument that is no option.

#include "practice/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {
namespace {

using Answer = CommandLine::Answer;

struct CommandLineCase {
  std::vector<std::string_view> arguments;
  Answer answer;
  std::optional<std::string> unknown;
  bool shuffle = false;
};

class ReadCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ReadCommandLine, TakesOurOptionsAndNamesTheFirstOtherArgument) {
  const CommandLineCase& expected = GetParam();
  const CommandLine line = readCommandLine(expected.arguments);
  EXPECT_EQ(line.answer, expected.answer);
  EXPECT_EQ(line.unknown, expected.unknown);
  EXPECT_EQ(line.shuffleAnswers, expected.shuffle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCommandLine,
    ::testing::Values(CommandLineCase{{}, Answer::None, std::nullopt},
                      CommandLineCase{{"-h"}, Answer::Help, std::nullopt},
                      CommandLineCase{{"--help"}, Answer::Help, std::nullopt},
                      CommandLineCase{{"--version"}, Answer::Version, std::nullopt},
                      // The first of the two answers given is the one given.
                      CommandLineCase{{"--version", "-h"}, Answer::Version, std::nullopt},
                      CommandLineCase{{"-h", "--version"}, Answer::Help, std::nullopt},
                      CommandLineCase{{"--no-such-option"}, Answer::None, "--no-such-option"},
                      // A near miss is no option; nor is a word, an empty one included.
                      CommandLineCase{{"-help"}, Answer::None, "-help"},
                      CommandLineCase{{"--HELP"}, Answer::None, "--HELP"},
                      CommandLineCase{{"--help", "tech.txt", "-x"}, Answer::Help, "tech.txt"},
                      CommandLineCase{{""}, Answer::None, ""},
                      CommandLineCase{{"--shuffle"}, Answer::None, std::nullopt, true},
                      CommandLineCase{{"--help", "--shuffle"}, Answer::Help, std::nullopt, true},
                      CommandLineCase{{"-shuffle"}, Answer::None, "-shuffle"}));

TEST(UsageError, NamesTheArgumentThenHowTheProgramIsCalled) {
  EXPECT_EQ(usageErrorText("--bogus"),
            "pellora: unknown option --bogus\n" + std::string(kSynopsis));
  EXPECT_EQ(usageErrorText("tech.txt"),
            "pellora: unexpected argument tech.txt\n" + std::string(kSynopsis));
  EXPECT_TRUE(kSynopsis.starts_with("Usage: pellora"));
}

}  // namespace
}  // namespace pellora
