// Printed exams through a print spooler of the test's own: the job holds the bytes a printer
// port receives, the queue's troubles keep the port's messages, and an exam cut short is
// cancelled.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "devices/spooler/system_spooler.h"
#include "devices/spooler_runs/private_spooler.h"
#include "devices/spooler_runs/suite_spooler.h"
#include "printing/fifo_port.h"
#include "support/grid_text.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::FifoPort;
using testing::NewJob;
using testing::PrivateSpooler;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::sixGroupPool;
using testing::spooler;
using testing::TempDir;
using testing::UsingSpooler;

struct Print {
  std::vector<std::pair<std::string, std::string>> files = {};  // beside the pool: name, bytes
  std::string choice = {};                                      // typed at the print menu
  PrinterPaths printers = {};                                   // the spooler is filled in
  int signalOnHold = 0;  // a signal as soon as the job holds them off
  std::string pool = sixGroupPool();
};

ProgramResult printExam(const Print& print) {
  TempDir dir;
  dir.write("tech.txt", print.pool);
  for (const auto& [name, bytes] : print.files) {
    std::filesystem::create_directories((dir.path() / name).parent_path());
    dir.write(name, bytes);
  }
  const std::unique_ptr<Spooler> system = systemSpooler();
  ProgramScript script;
  script.keys = "3\r" + print.choice + "\rx";  // "x" answers the error stop's key wait
  script.keyChunk = 1;
  script.printers = print.printers;
  script.printers.spooler = system.get();
  script.signalOnHold = print.signalOnHold;
  return runScripted(dir.path(), script);
}

// What the same exam (same pool, same clock) sends to a printer device.
std::string deviceBytes(const std::string& choice, const Print& print = {}) {
  TempDir dir;
  FifoPort lpt1(dir.path() / "lpt1");
  FifoPort lpt2(dir.path() / "lpt2");
  Print toDevices = print;
  toDevices.choice = choice;
  toDevices.printers = {lpt1.path(), lpt2.path()};
  const ProgramResult result = printExam(toDevices);
  EXPECT_EQ(result.status, 0);
  return choice == "1" ? lpt1.bytes() : lpt2.bytes();
}

PortRoute queue(const std::string& name) {
  return PortRoute("", name);
}

struct PortCase {
  std::string choice;
  PrinterPaths printers;
  std::string queue;  // where the job goes
};

void PrintTo(const PortCase& c, std::ostream* out) {
  *out << "LPT" << c.choice << " to " << c.queue;
}

class ThroughTheSpooler : public ::testing::TestWithParam<PortCase> {};

TEST_P(ThroughTheSpooler, TheJobIsWhatTheDeviceReceives) {
  const std::string expected = deviceBytes(GetParam().choice);
  ASSERT_NE(expected.find("Answer key"), std::string::npos);
  UsingSpooler using_(spooler().socket());
  const NewJob job(GetParam().queue);
  const ProgramResult result =
      printExam({.choice = GetParam().choice, .printers = GetParam().printers});
  EXPECT_EQ(result.status, 0) << testing::screenText(result.finalScreen);
  EXPECT_FALSE(result.endingHeld);
  EXPECT_EQ(job.printed(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, ThroughTheSpooler,
    ::testing::Values(
        // LPT1 with its form feeds, LPT2 without, each to the queue its variable names.
        PortCase{"1", {queue("Lpt1Queue"), queue("Lpt2Queue")}, "Lpt1Queue"},
        PortCase{"2", {queue("Lpt1Queue"), queue("Lpt2Queue")}, "Lpt2Queue"},
        // LPT1 unset on a machine without its device: the default printer.
        PortCase{"1", {PortRoute("/nonexistent/lp0", ""), queue("Lpt2Queue")}, "Home"}),
    [](const auto& test) { return "Lpt" + test.param.choice + "To" + test.param.queue; });

TEST(SpoolerPort, TheUsersOwnDefaultComesBeforeTheServers) {
  const std::string expected = deviceBytes("1");
  UsingSpooler using_(spooler().socket());
  UsingSpooler::setUsersDefault("Mine");
  const NewJob job("Mine");
  const ProgramResult result =
      printExam({.choice = "1", .printers = {PortRoute("/nonexistent/lp0", ""), ""}});
  UsingSpooler::setUsersDefault("");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(job.printed(), expected);
}

// The stop's message line, right after "Please wait", as for a missing port.
void expectStopAfterPleaseWait(const ProgramResult& result, const std::string& message) {
  const Console& screen = result.finalScreen;
  EXPECT_EQ(testing::rowTextTrimmed(screen, 19),
            std::string(26, ' ') + "Printing Exam. Please wait....")
      << testing::screenText(screen);
  EXPECT_EQ(testing::rowTextTrimmed(screen, 21).rfind(message + " in module PELLORAB at ", 0), 0u)
      << testing::screenText(screen);
  EXPECT_EQ(result.status, 1);
}

struct RefusalCase {
  std::string queue;
  std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.queue << ": " << c.message;
}

class QueueTrouble : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(QueueTrouble, StopsWithThePortsMessageAndPrintsNothing) {
  UsingSpooler using_(spooler().socket());
  const ProgramResult result =
      printExam({.choice = "1", .printers = {queue(GetParam().queue), ""}});
  expectStopAfterPleaseWait(result, GetParam().message);
  EXPECT_TRUE(spooler().settledJobs(GetParam().queue).empty());
}

INSTANTIATE_TEST_SUITE_P(Queues, QueueTrouble,
                         ::testing::Values(RefusalCase{"Stopped", "Device timeout"},
                                           RefusalCase{"Rejecting", "Device timeout"},
                                           RefusalCase{"NoPaper", "Out of paper"},
                                           RefusalCase{"PaperNeeded", "Out of paper"},
                                           RefusalCase{"Denied", "Device I/O error"},
                                           RefusalCase{"NoSuchQueue", "Device unavailable"}),
                         [](const auto& test) { return test.param.queue; });

TEST(SpoolerPort, NoSpoolerToReachIsDeviceUnavailable) {
  TempDir nowhere;
  UsingSpooler using_((nowhere.path() / "no-socket").string());
  const std::string socket = (nowhere.path() / "no-socket").string();
  for (const auto& [lpt1, port] :
       {std::pair{queue("Lpt1Queue"), "LPT1 (queue Lpt1Queue)"},
        std::pair{PortRoute("/nonexistent/lp0", ""), "LPT1 (the default printer)"}}) {
    const ProgramResult result = printExam({.choice = "1", .printers = {lpt1, ""}});
    expectStopAfterPleaseWait(result, "Device unavailable");
    EXPECT_EQ(result.standardError, "pellora: " + std::string(port) +
                                        ": Device unavailable: the print spooler at " + socket +
                                        " cannot be reached\n");
  }
}

TEST(SpoolerPort, NoDefaultDestinationIsDeviceUnavailable) {
  PrivateSpooler bare({{.name = "NotTheDefault"}});
  UsingSpooler using_(bare.socket());
  expectStopAfterPleaseWait(
      printExam({.choice = "1", .printers = {PortRoute("/nonexistent/lp0", ""), ""}}),
      "Device unavailable");
  EXPECT_TRUE(bare.settledJobs("NotTheDefault").empty());
}

TEST(SpoolerPort, WithoutTheSpoolerAQueueIsDeviceUnavailable) {
  TempDir dir;
  dir.write("tech.txt", sixGroupPool());
  ProgramScript script;
  script.keys = "3\r1\rx";
  script.printers = {queue("Lpt1Queue"), ""};  // and no spooler given
  expectStopAfterPleaseWait(runScripted(dir.path(), script), "Device unavailable");
}

// A spooler that stops taking bytes part-way is a printer off line: "Device timeout" once it has
// taken nothing for the printer timeout, and the job is cancelled; never bytes dropped and the
// rest sent on, to print an exam short.
TEST(SpoolerPort, ASpoolerThatStopsTakingBytesIsATimeoutAndPrintsNothing) {
  UsingSpooler using_(spooler().socket());
  const NewJob job("CutShort");
  const std::unique_ptr<Spooler> system = systemSpooler();
  std::vector<std::string> notes;
  constexpr auto kTimeout = std::chrono::milliseconds(300);
  JobStart started =
      system->startJob({.queue = "CutShort",
                        .title = "Pellora element 2 exam",
                        .timeout = kTimeout,
                        .stopWaiting = {},
                        .port = "LPT1",
                        .note = [&notes](std::string line) { notes.push_back(line); }});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SpoolerJob>>(started));
  std::unique_ptr<SpoolerJob>& printing = std::get<std::unique_ptr<SpoolerJob>>(started);
  const std::string block(64 * 1024, 'x');
  spooler().pause();
  std::optional<SpoolerFailure> failure;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto lastWrite = std::chrono::steady_clock::now();
  while (!failure && std::chrono::steady_clock::now() < giveUp) {
    lastWrite = std::chrono::steady_clock::now();
    failure = printing->write(block);
  }
  ASSERT_TRUE(failure);
  // The write that failed waited the printer timeout, not much more.
  EXPECT_LT(std::chrono::steady_clock::now() - lastWrite, kTimeout + std::chrono::seconds(1));
  EXPECT_EQ(failure->kind, ErrorKind::DeviceTimeout);
  EXPECT_EQ(failure->why, "the print spooler did not answer within 300 ms");
  EXPECT_EQ(printing->write("more")->kind, ErrorKind::DeviceTimeout);  // and so on, once given up
  // The cancel cannot get through to a spooler that does not answer: the job is named, and its
  // end comes soon all the same.
  const auto cancelStart = std::chrono::steady_clock::now();
  printing.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - cancelStart, std::chrono::seconds(1));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("pellora: LPT1 (queue CutShort): job CutShort-"), std::string::npos)
      << notes[0];
  EXPECT_NE(notes[0].find("`cancel CutShort-"), std::string::npos) << notes[0];
  spooler().resume();
  EXPECT_TRUE(job.neverPrinted());
}

struct CutCase {
  std::string name;
  std::string pool;
  int signal;
  int status;
};

// The pool ends inside the answers of its third question: the error stop after two questions.
std::string poolCutInTheThirdQuestion() {
  const std::string whole = sixGroupPool();
  std::size_t at = 0;
  for (int line = 0; line < 2 * 11 + 1 + 1 + 2; ++line) at = whole.find("\r\n", at) + 2;
  return whole.substr(0, at);
}

void PrintTo(const CutCase& c, std::ostream* out) {
  *out << c.name;
}

class CutShort : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutShort, TheJobIsCancelledAndNothingIsPrinted) {
  UsingSpooler using_(spooler().socket());
  const NewJob job("CutShort");
  const ProgramResult result = printExam({.choice = "1",
                                          .printers = {queue("CutShort"), ""},
                                          .signalOnHold = GetParam().signal,
                                          .pool = GetParam().pool});
  EXPECT_EQ(result.status, GetParam().status) << testing::screenText(result.finalScreen);
  EXPECT_FALSE(result.endingHeld);
  // A signal that is there before the job starts keeps it from starting at all.
  EXPECT_TRUE(GetParam().signal != 0 ? job.neverPrinted() : job.cancelled());
}

INSTANTIATE_TEST_SUITE_P(Ways, CutShort,
                         ::testing::Values(CutCase{"ErrorStop", poolCutInTheThirdQuestion(), 0, 1},
                                           CutCase{"Sigterm", sixGroupPool(), SIGTERM, 0},
                                           CutCase{"Sighup", sixGroupPool(), SIGHUP, 0}),
                         [](const auto& test) { return test.param.name; });

// Six questions of one each, so that every one is printed: T-2 cited twice, T-1, T-3 without a
// picture, and a noise figure that cites none.
std::string figurePool() {
  const char* texts[] = {
      "Which part of figure T-2 is the antenna?",
      "What is a low noise figure of 2 dB worth?",
      "In Figure T-1, which component is the fuse?",
      "Which figure T-2 component stores charge?",
      "What does figure T-3 show?",
      "Which band is the widest?",
  };
  std::vector<std::string> lines;
  char letter = 'A';
  for (const char* text : texts) {
    const std::string id = std::string("T1") + letter++ + "01";
    lines.push_back(id.substr(0, 3) + " [    1]");
    lines.push_back(id + "|A " + text);
    for (const char* answer : {"One", "Two", "Three", "Four"}) lines.push_back(answer);
  }
  return testing::poolBytes(lines);
}

// Pictures of one pixel each, told apart by their colour.
const std::string kRedPicture(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00"
    "\x90\x77\x53\xde\x00\x00\x00\x0cIDAT\x78\xda\x63\x38\x21\x27\x07\x00\x02\xb6\x01\x05\x0a"
    "\x5b\xa6\x06\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    69);
const std::string kBluePicture(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00"
    "\x90\x77\x53\xde\x00\x00\x00\x0cIDAT\x78\xda\x63\x90\x93\x3b\x01\x00\x01\x62\x01\x05\x2f"
    "\xe6\x70\x8d\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    69);

// The figures' own files: the folder and the names in other letter cases than the citations.
const std::vector<std::pair<std::string, std::string>> kFigureFiles = {
    {"Figures/t-2.png", kBluePicture}, {"Figures/T-1.PNG", kRedPicture}};

// The figures' files are no part of what a device gets.
std::string figureExamText() {
  const std::string text = deviceBytes("1", {.files = kFigureFiles, .pool = figurePool()});
  EXPECT_EQ(text, deviceBytes("1", {.pool = figurePool()}));
  EXPECT_EQ(text.find("\x89PNG"), std::string::npos);
  return text;
}

ProgramResult printFigureExam(const std::string& queueName,
                              const std::vector<std::pair<std::string, std::string>>& files) {
  return printExam(
      {.files = files, .choice = "1", .printers = {queue(queueName), ""}, .pool = figurePool()});
}

// T-3 has no picture: the exam goes without it, and says so once the terminal is given back.
const std::string kNoT3 =
    "pellora: figures/T-3.png: No such file or directory: figure T-3 left out of the printed "
    "exam\n";

TEST(SpoolerPort, TheFiguresFollowTheKeyEachOnAPageOfItsOwn) {
  const std::string text = figureExamText();
  UsingSpooler using_(spooler().socket());
  const NewJob job("Figures");
  const ProgramResult result = printFigureExam("Figures", kFigureFiles);
  EXPECT_EQ(result.status, 0) << testing::screenText(result.finalScreen);
  // In the order the exam first cites them.
  EXPECT_EQ(job.printed(), text + kBluePicture + kRedPicture);
  EXPECT_EQ(result.standardError, kNoT3);
}

// A figure file that went since the pool was imported, one far too large to be a picture, and
// one whose picture would be far too large once decoded: each is named, and the exam prints
// without it.
TEST(SpoolerPort, AFigurePastTheBoundOrMissingIsLeftOutWithAWord) {
  const std::string text = figureExamText();
  UsingSpooler using_(spooler().socket());
  const NewJob job("Figures");
  TempDir dir;
  dir.write("tech.txt", figurePool());
  std::filesystem::create_directories(dir.path() / "figures");
  // The header of a PNG of 8192 x 8192 pixels, and nothing after it.
  dir.write("figures/T-1.png", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x20\x00"
                                           "\x00\x00\x20\x00\x08\x02\x00\x00\x00\x00\x00\x00\x00",
                                           33));
  // A sparse file: its size costs no room on the disk.
  dir.write("figures/T-2.png", "");
  std::filesystem::resize_file(dir.path() / "figures/T-2.png", std::uintmax_t{3} << 30);
  const std::unique_ptr<Spooler> system = systemSpooler();
  ProgramScript script;
  script.keys = "3\r1\rx";
  script.printers = {queue("Figures"), ""};
  script.printers.spooler = system.get();
  const ProgramResult result = runScripted(dir.path(), script);
  EXPECT_EQ(result.status, 0) << testing::screenText(result.finalScreen);
  EXPECT_EQ(job.printed(), text);
  EXPECT_EQ(result.standardError,
            "pellora: figures/T-2.png: 3221225472 bytes, past the 16777216 bytes (16 MB) of a "
            "figure: figure T-2 left out of the printed exam\n"
            "pellora: figures/T-1.png: 8192 x 8192 pixels, past the 16777216 pixels (4096 x 4096) "
            "of a figure: figure T-1 left out of the printed exam\n" +
                kNoT3);
}

struct TextOnlyCase {
  std::string queue;
  std::string why;
};

void PrintTo(const TextOnlyCase& c, std::ostream* out) {
  *out << c.queue;
}

class TextOnlyQueue : public ::testing::TestWithParam<TextOnlyCase> {};

// A queue that would print a picture's bytes as text (a raw queue), or that takes nothing but raw
// bytes: the exam alone, with a word of why.
TEST_P(TextOnlyQueue, GetsTheExamWithoutItsFigures) {
  const std::string text = figureExamText();
  UsingSpooler using_(spooler().socket());
  const NewJob job(GetParam().queue);
  const ProgramResult result = printFigureExam(GetParam().queue, kFigureFiles);
  EXPECT_EQ(result.status, 0) << testing::screenText(result.finalScreen);
  EXPECT_EQ(job.printed(), text);
  EXPECT_EQ(result.standardError, kNoT3 + "pellora: LPT1 (queue " + GetParam().queue +
                                      "): the figures were left out: " + GetParam().why + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Queues, TextOnlyQueue,
    ::testing::Values(TextOnlyCase{"RawFigures", "a raw queue prints a picture's bytes as text"},
                      TextOnlyCase{"OctetOnly", "the queue does not turn PNG images into pages"}),
    [](const auto& test) { return test.param.queue; });

}  // namespace
}  // namespace pellora
