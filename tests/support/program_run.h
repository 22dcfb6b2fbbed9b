#pragma once
// Runs the whole program in-process: scripted keys on an in-memory terminal, a fixed clock, and
// a temporary directory with real files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/io/channels.h"
#include "devices/io/clock.h"
#include "devices/system/system_calls.h"
#include "support/grid_text.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/terminal.h"

namespace pellora::testing {

// A fresh directory under the system's temporary directory, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;  // "" when the file is missing
  bool exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// `file` opened and locked whole for writing, as another program would hold it; an unopened
// descriptor when it cannot be.
FileDescriptor lockedByAnother(const std::filesystem::path& file);

// Works in `dir` until the end of the scope, then goes back.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::filesystem::path& dir);
  ~ScopedChdir();

 private:
  std::filesystem::path previous_;
};

struct ProgramScript {
  std::string keys;  // key bytes as a terminal sends them ("\r" is Enter)
  DateReading date{2001, 3, 15};
  TimeReading time{14, 22, 5, 0};
  PrinterPaths printers{"/nonexistent/lp0", "/nonexistent/lp1"};
  bool inputIsTerminal = true;
  bool outputIsTerminal = true;
  // Key bytes handed over per read: 0 all at once; 1 makes every key a key wait of its own.
  std::size_t keyChunk = 0;
  // Where the answers are appended; empty: history.tsv in the run's directory.
  std::string historyPath = {};
  // A signal (SIGTERM) that arrives as soon as a print job holds the ending signals.
  int signalOnHold = 0;
  // The terminal's size and the pictures it shows; unknown and none unless a test sets them.
  std::optional<TerminalSize> terminalSize{};
  PictureSupport pictures{};
  // Lines of text in place of the screen; the terminal shows typed lines itself when `echoes`.
  bool plain = false;
  bool echoes = false;
  std::size_t continueAtKey = std::string::npos;  // see MemoryTerminal
  bool shuffleAnswers = false;                    // as --shuffle
};

struct ProgramResult {
  int status = -1;
  Console finalScreen;
  std::vector<Console> keyWaits;  // the screen each time the program waited for a key
  std::string standardOutput;     // what went to a redirected standard output
  std::string standardError;      // what the program writes there once the terminal is given back
  std::string screenBytes;        // every byte sent to the terminal
  std::string historyWarning;     // what the program would say of its history after the run
  bool endingHeld = false;        // a print job still held the ending signals at the end
  // The bytes sent from one key wait to the next: [i] ends with the screen of keyWaits[i].
  std::vector<std::string> bytesPerWait;
};

// Runs the program in `dir` with `script`.
ProgramResult runScripted(const std::filesystem::path& dir, const ProgramScript& script);

// The bytes of a pool file: each line ends CR LF.
std::string poolBytes(const std::vector<std::string>& lines);

}  // namespace pellora::testing
