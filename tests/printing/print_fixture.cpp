#include "print_fixture.h"

#include <memory>

#include "devices/io/clock.h"
#include "fifo_port.h"
#include "printing/printing.h"
#include "support/fixed_clock.h"

namespace pellora::testing {

std::string joinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::vector<std::string> splitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    lines.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

std::string keyLine(std::string_view id, std::string_view letter) {
  // The id in columns 1-5, " - " in 15-17, the letter in 29.
  std::string line(id);
  line.append(9, ' ').append(" - ").append(11, ' ').append(letter);
  return line;
}

PrintRun printFromTech(const TempDir& dir, const std::string& pool,
                       const PrintRunOptions& options) {
  dir.write("tech.txt", pool);
  FifoPort lpt1(dir.path() / "lpt1", options.lpt1Limit);
  FifoPort lpt2(dir.path() / "lpt2");
  ProgramScript script;
  script.keys = "3\r" + options.choice + "\rx";
  script.time = options.time;
  script.keyChunk = 1;  // every key a key wait of its own
  script.printers = {options.lpt1Path.empty() ? lpt1.path() : options.lpt1Path, lpt2.path()};
  PrintRun run;
  run.result = runScripted(dir.path(), script);
  run.lpt1 = lpt1.bytes();
  run.lpt2 = lpt2.bytes();
  FixedClock clock(script.date, script.time);
  run.examFile = dir.read(examFileName(timeText(clock)));
  return run;
}

}  // namespace pellora::testing
