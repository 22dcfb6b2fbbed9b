// Wires the real machine into the program: the terminal, the clock, the printer ports.

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/io/clock.h"
#include "devices/spooler/system_spooler.h"
#include "devices/system/standard_descriptors.h"
#include "devices/system/system_calls.h"
#include "pool/figure_file.h"
#include "pool/history_place.h"
#include "practice/command_line.h"
#include "practice/run_state.h"
#include "terminal/keyboard/tty_terminal.h"
#include "terminal/picture/terminal_replies.h"

namespace {

// Long enough for a terminal across a network to answer, short enough not to be noticed at the
// start when one answers nothing.
constexpr std::chrono::milliseconds kPictureAnswerWait{200};

void writeStandardOutput(std::string_view bytes) {
  // A failure is passed over: there is nowhere left to report it to.
  [[maybe_unused]] const int ignored = pellora::writeAll(STDOUT_FILENO, bytes);
}

std::string usage(bool withSpooler) {
  const std::string spoolerNote =
      withSpooler ? ""
                  : "This build has no print spooler (libcups): the ports are device paths only.\n";
  return std::string(pellora::kSynopsis) +
         "\n"
         "A study program for the US amateur radio licence examinations (the FCC\n"
         "question pools of elements 2, 3 and 4). Start it in the directory that holds\n"
         "the pool files: it draws an 80 x 25 colour screen and offers practice runs,\n"
         "practice exams and printed exams.\n"
         "\n"
         "Options:\n"
         "  --plain     lines of text in place of the screen, read a line at a time in\n"
         "              the terminal's own line mode: for a screen reader or a braille\n"
         "              display (also PELLORA_PLAIN=1, and always with TERM=dumb)\n"
         "  --shuffle   show each question's answers in a new order every time it is\n"
         "              shown, on the screen and in a printed exam and its key (also\n"
         "              PELLORA_SHUFFLE=1). An answer that names others (\"All these\n"
         "              choices are correct\", \"Both A and B are correct\") keeps its\n"
         "              letter; the history keeps the pool's letters.\n"
         "  -h, --help  this text, on standard output\n"
         "  --version   the version\n"
         "\n"
         "Files, in the current directory (letter case does not matter):\n"
         "  tech.txt, GENERAL.txt, extra.txt  the pools of elements 2, 3 and 4 (read)\n"
         "  PELLORA.LOG                       one record per practice run (appended)\n"
         "  PQhhmmss.TXT                      a printed exam written to a file (created)\n"
         "  figures/T-1.png                   a figure a question cites, shown beside\n"
         "                                    the screen where the terminal can (read)\n"
         "Every answer is appended to the answer history: $PELLORA_HISTORY, else\n"
         "$XDG_STATE_HOME/pellora/history.tsv, else ~/.local/state/pellora/history.tsv.\n"
         "Printer ports, chosen in the environment:\n"
         "  PELLORA_LPT1  where option 1 of the print menu prints: the name of a printer\n"
         "                queue (lpstat -e lists them) or a device path beginning with /.\n"
         "                Unset: " +
         PELLORA_LPT1_DEVICE +
         (withSpooler ? " when it exists, otherwise the default printer.\n" : ".\n") +
         "  PELLORA_LPT2  the same for option 2. Unset: " + PELLORA_LPT2_DEVICE + ".\n" +
         spoolerNote +
         "\n"
         "More in the manual page: man pellora\n";
}

// The answer to --help or --version, which must reach standard output whole: an answer lost (a
// full disk, a closed output) is a failure, with its reason on standard error.
int answer(std::string_view text) {
  int error = pellora::writeAll(STDOUT_FILENO, text);
  if (error == 0) error = pellora::closeStandardOutput();
  if (error == 0) return 0;
  const std::string why =
      error == pellora::kNothingTaken ? "nothing was written" : std::strerror(error);
  [[maybe_unused]] const int ignored =
      pellora::writeAll(STDERR_FILENO, "pellora: cannot write to standard output: " + why + "\n");
  return 1;
}

// The Linux console shows neither kitty graphics nor sixel, and would print the kitty query as
// text: it is not asked.
bool mayShowPictures() {
  return pellora::mayAskForPictures(std::getenv("TERM"));
}

// Lines of text in place of the screen: asked for (--plain, PELLORA_PLAIN), or the only way on a
// terminal that cannot move its cursor (TERM=dumb: Emacs' shell buffer, some editors and
// readers).
bool plainTextWanted(const pellora::CommandLine& line) {
  const char* wanted = std::getenv("PELLORA_PLAIN");
  const char* term = std::getenv("TERM");
  return line.plain || (wanted != nullptr && *wanted != '\0' && std::string_view(wanted) != "0") ||
         (term != nullptr && std::string_view(term) == "dumb");
}

// The port routes from the environment; LPT1 falls back on the default printer, the port that
// a user with one printer means.
pellora::PrinterPaths printerPorts(pellora::Spooler* spooler) {
  pellora::PrinterPaths ports{
      pellora::portRouteFor(std::getenv("PELLORA_LPT1"), PELLORA_LPT1_DEVICE,
                            pellora::SpoolerFallback::DefaultQueue),
      pellora::portRouteFor(std::getenv("PELLORA_LPT2"), PELLORA_LPT2_DEVICE,
                            pellora::SpoolerFallback::None)};
  ports.spooler = spooler;
  return ports;
}

// --shuffle, or PELLORA_SHUFFLE=1 in the environment (any other value leaves the pool's order).
pellora::ProgramOptions programOptions(const pellora::CommandLine& line) {
  const char* shuffle = std::getenv("PELLORA_SHUFFLE");
  return {line.shuffleAnswers || (shuffle != nullptr && std::string_view(shuffle) == "1")};
}

// SIGTERM and SIGHUP held off during a print job ended the program through its stop; now that
// the terminal is given back, the process ends by that signal, as it does at any other moment.
void endBySignal(int signal) {
  if (signal != SIGTERM && signal != SIGHUP) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

int main(int argc, char** argv) {
  pellora::keepStandardDescriptorsTaken();
  const std::unique_ptr<pellora::Spooler> spooler = pellora::systemSpooler();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const pellora::CommandLine line = pellora::readCommandLine(arguments);
  // A command line that cannot be followed, --help and --version: answered without the terminal.
  if (line.unknown) {
    [[maybe_unused]] const int ignored =
        pellora::writeAll(STDERR_FILENO, pellora::usageErrorText(*line.unknown));
    return pellora::kUsageError;
  }
  if (line.answer == pellora::CommandLine::Answer::Help) return answer(usage(spooler != nullptr));
  if (line.answer == pellora::CommandLine::Answer::Version) {
    return answer("pellora " PELLORA_VERSION "\n");
  }
  const bool plain = plainTextWanted(line);
  const pellora::TtySetup setup = pellora::detectTty(plain);
  pellora::SystemClock clock;
  pellora::ProgramExit ending;
  int endSignal = 0;
  std::vector<std::string> figuresLeftOut;
  // The pools, the log and the figures are in the current directory.
  pellora::HistoryFile history = pellora::historyFileFor(pellora::historyPathOfEnvironment(), ".");
  {
    pellora::TtyTerminal terminal(setup);
    // Pools and their figures are in the current directory; without a figures folder there is
    // nothing to show, and a start need not wait for the terminal's answers. Only a terminal that
    // types the keys and shows the screen can answer.
    if (!plain && setup.inputIsTerminal && setup.outputFd >= 0 && mayShowPictures() &&
        pellora::hasFigureFolder(".")) {
      terminal.askForPictures(
          kPictureAnswerWait,
          !pellora::underMultiplexer(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY")));
    }
    pellora::ConsoleIo io(terminal,
                          plain ? pellora::Presentation::PlainText : pellora::Presentation::Screen);
    pellora::Platform platform{io,
                               clock,
                               printerPorts(spooler.get()),
                               {setup.inputIsTerminal, setup.outputIsTerminal, writeStandardOutput},
                               std::move(history),
                               programOptions(line)};
    ending = pellora::runProgram(platform);
    history = std::move(platform.history);
    figuresLeftOut = io.pictures.leftOut();
    endSignal = terminal.endSignal();
  }  // the terminal is given back here
  // A failure is passed over: there is nowhere left to report it to.
  for (const std::string& lines : {ending.errorLine, ending.warnings}) {
    [[maybe_unused]] const int ignored = pellora::writeAll(STDERR_FILENO, lines);
  }
  if (const std::string warning = pellora::historyWarning(history); !warning.empty()) {
    [[maybe_unused]] const int ignored = pellora::writeAll(STDERR_FILENO, warning);
  }
  for (const std::string& figure : figuresLeftOut) {
    [[maybe_unused]] const int ignored =
        pellora::writeAll(STDERR_FILENO, "pellora: warning: figure " + figure + "\n");
  }
  endBySignal(endSignal);
  return ending.status;
}
