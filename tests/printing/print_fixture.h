#pragma once
// Runs the program through main menu option 3 to a print choice, with both printer ports as
// pipes in the test's directory, and collects what reached the chosen destination.

#include <string>
#include <string_view>
#include <vector>

#include "fifo_port.h"
#include "support/program_run.h"

namespace pellora::testing {

inline constexpr TimeReading kMidnight{0, 0, 0, 0};

// Every line followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);
// Splits at CR LF; a last piece without a line end is kept.
std::vector<std::string> splitLines(std::string_view bytes);

// A key line: the id, a comma, " - ", a comma, the key letter.
std::string keyLine(std::string_view id, std::string_view letter);

struct PrintRun {
  ProgramResult result;
  std::string lpt1;      // what reached LPT1
  std::string lpt2;      // what reached LPT2
  std::string examFile;  // the exam file of the run's time, "" when there is none
};

struct PrintRunOptions {
  std::string choice = {};  // typed at the print menu
  TimeReading time = kMidnight;
  std::size_t lpt1Limit = FifoPort::kNoLimit;  // LPT1 takes this many bytes, then refuses
  std::string lpt1Path = {};                   // instead of a pipe, when not empty
};

// tech.txt holds `pool`; the keys are option 3, the choice, and a key for the error stop's wait.
PrintRun printFromTech(const TempDir& dir, const std::string& pool, const PrintRunOptions& options);

}  // namespace pellora::testing
