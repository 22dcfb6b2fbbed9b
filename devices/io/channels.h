#pragma once
// Numbered channels on disk files and printer ports.

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devices/spooler/printer_routes.h"
#include "formats/text_file.h"
#include "ground/print_items.h"

namespace pellora {

enum class ChannelMode { Read, Write, Append };

// How long a printer may take to accept a byte before it counts as off line. A printer that is
// printing takes its next byte within a second or two, and ten seconds are as long as a user
// waits on "Please wait" before wondering.
inline constexpr std::chrono::milliseconds kPrinterTimeout = std::chrono::seconds(10);
// How long an open for writing waits while another run holds the same file (another run's log
// record takes a moment); after that, another program holds it.
inline constexpr std::chrono::milliseconds kLockTimeout = std::chrono::seconds(5);

class Spooler;  // devices/spooler/spooler.h

// Where the printer ports go on this machine.
struct PrinterPaths {
  PortRoute lpt1;
  PortRoute lpt2;
  std::chrono::milliseconds timeout = kPrinterTimeout;
  Spooler* spooler = nullptr;  // the system's print spooler; nullptr where it is not built in
};

inline constexpr int kPoolChannel = 2;  // later the log channel
inline constexpr int kExamChannel = 3;

// Brings the screen up to date with what has been written to it: run before every wait that is
// not a key wait (a printer, a lock), and every few tenths of a second of a long read, so that
// the screen never lags behind the program.
struct ScreenUpdate {
  std::function<void()> show;
  std::chrono::steady_clock::time_point lastShown{};
  // Where the end of the last key wait is kept, if anywhere: the screen was shown whole until
  // then, so the work after a key counts from it and does not show the screen again at once.
  const std::chrono::steady_clock::time_point* keyWaitEnd = nullptr;
  void now();
  // Counts a piece of long work; shows once the last showing is a few tenths of a second ago.
  void during() {
    if (++pieces_ % kPiecesPerLook == 0) lookAtTheClock();
  }

 private:
  static constexpr unsigned kPiecesPerLook = 16;
  void lookAtTheClock();
  unsigned pieces_ = 0;
};

struct Channel;      // defined in channel.h
struct FileFailure;  // defined in file_errors.h

class ChannelTable {
 public:
  explicit ChannelTable(PrinterPaths printers);
  ~ChannelTable();  // closes what is still open, without raising
  ChannelTable(const ChannelTable&) = delete;
  ChannelTable& operator=(const ChannelTable&) = delete;

  const PrinterPaths printers;
  std::chrono::milliseconds lockTimeout = kLockTimeout;
  ScreenUpdate screen;
  // The signal that asked the program to end (SIGINT from outside), or 0: a wait for a printer
  // or a lock ends as soon as it is there, as the key wait does.
  std::function<int()> endSignal;
  // Asked while a wait on a printer lasts, from its start, with what it waits for ("Waiting for
  // LPT1 (/dev/lp0): the printer takes nothing."), and with "" once the wait is over: the screen
  // says why after a second, and is as it was after. Left empty, nothing is shown.
  std::function<void(std::string_view)> duringWait;
  // While a job on the print spooler is open, SIGTERM and SIGHUP are held off (true): they are
  // noted as endSignal instead of ending the program at once, so that the job is cancelled
  // first. Left empty, nothing is held.
  std::function<void(bool)> holdEndingSignals;
  // What a job on the print spooler is called in its queue.
  std::string jobTitle = "Pellora exam";
  // Lines for standard error, said once the terminal is given back: what a printed exam left out
  // (a figure, all figures on a queue that cannot print them), a job that could not be cancelled.
  std::vector<std::string> warnings;
  std::array<std::unique_ptr<Channel>, 256> open;  // index = channel number; 0 unused
};

// A channel open for writing as a print sink. It owns nothing: it finds its channel in the table
// at each write, so a channel closed meanwhile (a full disk) is never written through. Its line
// width is the channel's when the sink is made: a port's or a file's, which no write changes.
class ChannelSink final : public PrintSink {
 public:
  ChannelSink(ChannelTable& table, int number);
  std::uint8_t column() const override;
  int lineWidth() const override;

 private:
  void putByte(std::uint8_t code, const std::source_location& where) override;
  void putBytes(std::string_view bytes, const std::source_location& where) override;
  void putLineEnd(const std::source_location& where) override { putBytes(kLineEnd, where); }
  void putLine(std::string_view bytes, const std::source_location& where) override;
  void putItemLine(std::string_view text, const std::source_location& where) override;
  void putBlanks(int count, const std::source_location& where) override;
  // A disk file takes a run of items with its channel found once, at the first item.
  void putItems(std::span<const PrintItem> items) override;
  Channel& channel(const std::source_location& where) const;
  class DiskWriter;
  // What does not fit in what is left of the buffer of a disk file: the blocks it fills are
  // written out.
  void putBytesApart(Channel& target, std::string_view bytes, const std::source_location& where);
  [[gnu::noinline]] void sendBytesToPort(Channel& target, std::string_view bytes,
                                         const std::source_location& where);
  [[noreturn, gnu::noinline]] void failWriting(Channel& target, const FileFailure& failed,
                                               const std::source_location& where);

  ChannelTable& table_;
  int number_;
  int width_;
};

void openChannel(ChannelTable& table, std::string_view name, int number, ChannelMode mode,
                 std::source_location where = std::source_location::current());
bool atEndOfFile(ChannelTable& table, int number,
                 std::source_location where = std::source_location::current());
std::string readLine(ChannelTable& table, int number,
                     std::source_location where = std::source_location::current());
// The same line read into `out`, whose room is kept for the next line.
void readLineInto(ChannelTable& table, int number, std::string& out,
                  std::source_location where = std::source_location::current());
// The next lines, one into each of `out`: a record's lines in one call.
void readLinesInto(ChannelTable& table, int number, std::span<std::string> out,
                   std::source_location where = std::source_location::current());
// Passes over the next `count` lines as the line read would take them, without keeping their
// text.
void skipLines(ChannelTable& table, int number, int count,
               std::source_location where = std::source_location::current());
// Passes over lines up to the first that `test` holds for, and reads that one into `out`; false,
// every line passed over, when the data ends first. Most lines are told apart by their first
// characters before they are read.
bool readLineThat(ChannelTable& table, int number, LineStartTest test, std::string& out,
                  std::source_location where = std::source_location::current());
// The sink of a channel open for writing; each write through it reports a failure at the place
// of that write.
ChannelSink channelSink(ChannelTable& table, int number,
                        std::source_location where = std::source_location::current());
void closeChannel(ChannelTable& table, int number,
                  std::source_location where = std::source_location::current());
void closeAllChannels(ChannelTable& table,
                      std::source_location where = std::source_location::current());
// A run that ends part-way (an error stop, a break, a signal) cancels its jobs on the print
// spooler before the channels are closed, so that no half exam is printed. A device keeps what
// it was sent, as a port does.
void cancelPrintJobs(ChannelTable& table);
// Whether the channel prints pictures after its text: a port on the print spooler does. A
// device and a file take the text alone.
bool takesPictures(const ChannelTable& table, int number);
// A picture (a PNG file) to print after the text of such a channel, on a page of its own; it is
// sent at the close. Nothing happens on any other channel.
void addPicture(ChannelTable& table, int number, std::filesystem::path picture);

}  // namespace pellora
