// The keyboard under stress in whole runs: long pastes and sequences the program does not know,
// handed over in reads of every size.

#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::rowText;
using testing::runScripted;
using testing::TempDir;

constexpr std::size_t kLineRoom = 255;

std::string twoQuestions() {
  return poolBytes({"T1A01|B First?", "a", "b", "c", "d", "T1A02|D Second?", "a", "b", "c", "d"});
}

ProgramResult run(const TempDir& dir, std::string keys, std::size_t chunk) {
  ProgramScript script;
  script.keys = std::move(keys);
  script.keyChunk = chunk;
  return runScripted(dir.path(), script);
}

class Paste : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Paste, FillsOneLineRingsForTheRestAndLeavesTheNextPromptAlone) {
  TempDir dir;
  dir.write("tech.txt", twoQuestions());
  std::string paste;
  while (paste.size() < 5000) paste += "0123456789";
  // The keys end after the paste and its Enter: the prompt that follows has nothing typed.
  const Console cut = run(dir, "1\r" + paste + "\r", GetParam()).finalScreen;
  // "Answer ? " at row 14, the line over the rows below it.
  const std::string shown = rowText(cut, 14).substr(9) + rowText(cut, 15) + rowText(cut, 16) +
                            rowText(cut, 17).substr(0, 24);
  EXPECT_EQ(shown, paste.substr(0, kLineRoom));
  EXPECT_EQ(testing::rowTextTrimmed(cut, 21), "Press Enter*Break*") << testing::screenText(cut);

  // The whole run: the miss acknowledged, D answers the second question right, Enter ends.
  const ProgramResult result = run(dir, "1\r" + paste + "\r\rD\r\r", GetParam());
  EXPECT_EQ(result.finalScreen.bells, static_cast<long>(paste.size() - kLineRoom));
  EXPECT_NE(dir.read("PELLORA.LOG")
                .find("Questions= 2   Grade= 50%   Incorrect Questions:\r\n"
                      "T1A01 \r\n"),
            std::string::npos)
      << dir.read("PELLORA.LOG");
}

INSTANTIATE_TEST_SUITE_P(ReadSizes, Paste, ::testing::Values(0, 1, 7, 4096), [](const auto& size) {
  return size.param == 0 ? std::string("AllAtOnce") : "BytesPerRead" + std::to_string(size.param);
});

struct Unknown {
  const char* name;
  const char* bytes;
};

class UnknownSequence : public ::testing::TestWithParam<std::tuple<Unknown, std::size_t>> {};

TEST_P(UnknownSequence, RingsOnceAndInsertsNothing) {
  const auto& [sequence, chunk] = GetParam();
  TempDir dir;
  dir.write("tech.txt", poolBytes({"T1A01|B First?", "a", "b", "c", "d"}));
  // Anything inserted into the answer would make it a miss.
  const ProgramResult result = run(dir, std::string("1\rB") + sequence.bytes + "\r\r", chunk);
  EXPECT_EQ(result.finalScreen.bells, 1);
  EXPECT_NE(dir.read("PELLORA.LOG").find("Questions= 1   Grade= 100%"), std::string::npos)
      << dir.read("PELLORA.LOG");
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UnknownSequence,
    ::testing::Combine(
        ::testing::Values(Unknown{"MouseX10", "\x1b[M !!"}, Unknown{"MousePress", "\x1b[<0;10;5M"},
                          Unknown{"MouseRelease", "\x1b[<0;10;5m"},
                          Unknown{"PasteStart", "\x1b[200~"}, Unknown{"PasteEnd", "\x1b[201~"},
                          Unknown{"FocusIn", "\x1b[I"}, Unknown{"CursorReport", "\x1b[12;40R"},
                          Unknown{"PrivateMode", "\x1b[?1049h"},
                          Unknown{"Intermediate", "\x1b[1 q"},
                          Unknown{"ManyParameters", "\x1b[1;2;3;4;5H"},
                          Unknown{"UnknownFinal", "\x1b[5z"}, Unknown{"UnknownTilde", "\x1b[99~"},
                          Unknown{"AltLetter", "\x1bx"}, Unknown{"Ss3Unknown", "\x1bOz"}),
        ::testing::Values(0, 1, 2, 3)),
    [](const auto& param) {
      return std::string(std::get<0>(param.param).name) + "_in_reads_of_" +
             std::to_string(std::get<1>(param.param));
    });

}  // namespace
}  // namespace pellora
