// Line reading from a disk file: the lines read until the end-of-file test is true are exactly the
// lines the reading rules give for the bytes, and a read past the end is refused. The pool tool's
// reading of bytes held whole gives the same lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devices/io/channels.h"
#include "formats/line_rules.h"
#include "fuzz_check.h"
#include "ground/run_error.h"
#include "support/program_run.h"

namespace {

using pellora::fuzz::require;

constexpr char kCtrlZ = 26;
constexpr int kChannel = 1;

// The rules on their own, written plainly: the data ends before the first Ctrl-Z; a CR ends a
// line and takes one LF after it; a LF outside a line end stays in the text with the LFs after it
// and one CR after those; NUL bytes vanish; the last line needs no line end.
std::vector<std::string> expectedLines(std::string_view bytes) {
  const std::string_view data = bytes.substr(0, bytes.find(kCtrlZ));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < data.size()) {
    std::string text;
    while (at < data.size()) {
      const char byte = data[at++];
      if (byte == '\r') {
        if (at < data.size() && data[at] == '\n') ++at;
        break;
      }
      if (byte == '\n') {
        text += '\n';
        while (at < data.size() && data[at] == '\n') text += data[at++];
        if (at < data.size() && data[at] == '\r') text += data[at++];
      } else if (byte != '\0') {
        text += byte;
      }
    }
    lines.push_back(text);
  }
  return lines;
}

// The files live in a directory of their own, which is the working directory of the whole run.
const pellora::testing::TempDir& workDir() {
  static const pellora::testing::TempDir dir;
  static const pellora::testing::ScopedChdir inDir(dir.path());
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  workDir().write("INPUT.TXT", bytes);

  pellora::ChannelTable table({});
  pellora::openChannel(table, "input.txt", kChannel, pellora::ChannelMode::Read);
  std::vector<std::string> lines;
  while (!pellora::atEndOfFile(table, kChannel)) {
    lines.push_back(pellora::readLine(table, kChannel));
    require(lines.size() <= size, "every line takes at least one byte");
  }
  require(lines == expectedLines(bytes), "the lines are those of the reading rules");
  pellora::TextLines held(bytes);
  std::vector<std::string> heldLines;
  for (std::string line; held.readInto(line);) heldLines.push_back(line);
  require(heldLines == lines, "bytes held whole give the same lines");

  bool refused = false;
  try {
    pellora::readLine(table, kChannel);
  } catch (const pellora::RunError& error) {
    refused = error.kind == pellora::ErrorKind::InputPastEndOfFile;
  }
  require(refused, "a read past the end is \"Input past end of file\"");
  require(pellora::atEndOfFile(table, kChannel), "the end stays the end");
  pellora::closeChannel(table, kChannel);
  return 0;
}
