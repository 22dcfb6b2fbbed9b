#include "practice/error_stop.h"

#include <chrono>
#include <string>
#include <thread>

#include "terminal/keyboard/plain_text.h"

namespace pellora {
namespace {

// Module name shown in the message line.
constexpr std::string_view kModuleName = "PELLORAB";
// Keys typed in this time after the prompt appears still count as typed before it (a key held
// down, the rest of an Enter). A tenth of a second is too short to notice.
constexpr std::chrono::milliseconds kPauseBeforeWait{100};

// Standard output: the screen, or the bytes of a redirected output.
class StopOutput {
 public:
  StopOutput(ConsoleIo& io, const StandardStreams& streams) : io_(io), streams_(streams) {}
  void write(std::string_view text) {
    if (streams_.outputIsTerminal) {
      ScreenSink(io_.console).writeBytes(text);
    } else if (streams_.writeOutput) {
      streams_.writeOutput(text);
    }
  }
  void lineEnd() {
    if (streams_.outputIsTerminal) {
      screenLineEnd(io_.console);
    } else {
      write("\r\n");
    }
  }

 private:
  ConsoleIo& io_;
  const StandardStreams& streams_;
};

void closeEverything(ChannelTable& channels) {
  // The exam stopped part-way: its spooler job is cancelled, never printed half.
  cancelPrintJobs(channels);
  try {
    closeAllChannels(channels);
  } catch (const RunError&) {
    // Every channel is closed by now; the program is already ending on an earlier cause.
  }
}

constexpr std::string_view kKeyWait = "Hit any key to return to system";

// The wait for one key, only when the console is both input and output. In plain text the
// terminal hands over what is typed a line at a time: the key is the line's.
void waitForKey(ConsoleIo& io, const StandardStreams& streams) {
  if (!(streams.inputIsTerminal && streams.outputIsTerminal)) return;
  screenLineEnd(io.console);
  ScreenSink(io.console).writeBytes(kKeyWait);
  if (io.plain) sayPrompt(io, std::string(kKeyWait) + " ");
  // The prompt is shown only after the pause and the discard (readKey flushes), so a key pressed
  // once the prompt is visible is never thrown away; keys typed before it do not answer it.
  std::this_thread::sleep_for(kPauseBeforeWait);
  io.terminal.discardInput();
  io.pendingKeys.clear();
  io.decoder = KeyDecoder{};
  try {
    readKey(io);  // the key is not shown
  } catch (const KeyboardBreak&) {
    // No key will come: the program ends all the same.
  }
  screenLineEnd(io.console);
  if (io.plain) sayTyped(io, "");
}

}  // namespace

void stopWithError(ConsoleIo& io, ChannelTable& channels, const StandardStreams& streams,
                   const RunError& error) {
  const std::string message = std::string(errorInfo(error.kind).message) + " in module " +
                              std::string(kModuleName) + " at address " + locationText(error.where);
  if (io.plain) {
    // Plain text goes to standard output in every case.
    sayLine(io, message);
  } else {
    StopOutput out(io, streams);
    out.lineEnd();
    out.write(message);
    out.lineEnd();
  }
  closeEverything(channels);
  waitForKey(io, streams);
}

std::string errorLine(const RunError& error) {
  std::string line = "pellora: ";
  if (!error.subject.empty()) line += error.subject + ": ";
  line += reasonOf(error);
  return line + "\n";
}

void stopAfterBreak(ConsoleIo& io, ChannelTable& channels, const StandardStreams& streams,
                    const KeyboardBreak& reason) {
  // Ctrl-C during a wait for something else than a key: shown where the cursor stands, as at a
  // prompt.
  if (reason.signal == kBreakKey) {
    ScreenSink(io.console).writeBytes("*Break*");
    if (io.plain) sayLine(io, "*Break*");
  }
  closeEverything(channels);
  // Asked to end from outside: nobody is there to press a key. Ctrl-C on a terminal too small
  // for the screen: the prompt could not be seen, and the user asked to end.
  if (reason.signal > 0 || io.screenHidden) return;
  waitForKey(io, streams);
}

}  // namespace pellora
