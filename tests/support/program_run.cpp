#include "support/program_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "practice/run_state.h"
#include "support/fixed_clock.h"
#include "support/memory_terminal.h"

namespace pellora::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

FileDescriptor lockedByAnother(const std::filesystem::path& file) {
  FileDescriptor other(::open(file.c_str(), O_RDWR));
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (::fcntl(other.get(), F_OFD_SETLK, &whole) != 0) return FileDescriptor();
  return other;
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::exists(std::string_view name) const {
  return std::filesystem::exists(path_ / name);
}

ScopedChdir::ScopedChdir(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ScopedChdir::~ScopedChdir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

ProgramResult runScripted(const std::filesystem::path& dir, const ProgramScript& script) {
  ScopedChdir inDir(dir);
  MemoryTerminal terminal(script.keys);
  terminal.chunk = script.keyChunk;
  terminal.signalOnHold = script.signalOnHold;
  terminal.terminalSize = script.terminalSize;
  terminal.pictures = script.pictures;
  terminal.echoes = script.echoes;
  terminal.continueAtKey = script.continueAtKey;
  ConsoleIo io(terminal, script.plain ? Presentation::PlainText : Presentation::Screen);
  terminal.console = &io.console;
  FixedClock clock(script.date, script.time);
  ProgramResult result;
  Platform platform{
      io,
      clock,
      script.printers,
      {script.inputIsTerminal, script.outputIsTerminal,
       [&](std::string_view bytes) { result.standardOutput.append(bytes); }},
      historyFileFor(
          script.historyPath.empty() ? (dir / "history.tsv").string() : script.historyPath, "."),
      {script.shuffleAnswers}};
  const ProgramExit ending = runProgram(platform);
  result.status = ending.status;
  result.standardError = ending.errorLine + ending.warnings;
  result.historyWarning = historyWarning(platform.history);
  result.finalScreen = io.console;
  result.keyWaits = std::move(terminal.keyWaits);
  result.screenBytes = terminal.screenBytes;
  result.endingHeld = terminal.endingHeld;
  std::size_t from = 0;
  for (const std::size_t upTo : terminal.keyWaitBytes) {
    result.bytesPerWait.push_back(result.screenBytes.substr(from, upTo - from));
    from = upTo;
  }
  return result;
}

std::string poolBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace pellora::testing
