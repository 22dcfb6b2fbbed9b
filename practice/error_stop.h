#pragma once
// The one way the program ends on an error or a break.

#include <functional>
#include <string>
#include <string_view>

#include "devices/io/channels.h"
#include "ground/run_error.h"
#include "terminal/keyboard/console_io.h"

namespace pellora {

// Standard input and output as the program found them.
struct StandardStreams {
  bool inputIsTerminal = true;
  bool outputIsTerminal = true;  // when false, writeOutput receives what the stop writes
  std::function<void(std::string_view)> writeOutput;
};

// The message line, closing all channels, and the key wait when both streams are the console.
void stopWithError(ConsoleIo& io, ChannelTable& channels, const StandardStreams& streams,
                   const RunError& error);
// The line for standard error once the terminal is given back, in the usual form, with its
// line end: "pellora: tech.txt: File not found". Where the system gave a reason, it stands in for
// the screen's message, which may hide it (permission denied shows as "Path/File access error").
std::string errorLine(const RunError& error);
// After "*Break*": closing all channels and the key wait, as after an error. There is no wait
// when a signal asked for the end.
void stopAfterBreak(ConsoleIo& io, ChannelTable& channels, const StandardStreams& streams,
                    const KeyboardBreak& reason);

}  // namespace pellora
