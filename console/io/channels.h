#pragma once
// Numbered channels on disk files and printer ports.

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "console/screen/print_items.h"

namespace pellora {

enum class ChannelMode { Read, Write, Append };

// How long a printer may take to accept a byte before it counts as off line. A printer that is
// printing takes its next byte within a second or two, and ten seconds are as long as a user
// waits on "Please wait" before wondering.
inline constexpr std::chrono::milliseconds kPrinterTimeout = std::chrono::seconds(10);
// How long an open for writing waits while another run holds the same file (another run's log
// record takes a moment); after that, another program holds it.
inline constexpr std::chrono::milliseconds kLockTimeout = std::chrono::seconds(5);

// Where the printer ports are on this machine.
struct PrinterPaths {
  std::string lpt1;
  std::string lpt2;
  std::chrono::milliseconds timeout = kPrinterTimeout;
};

inline constexpr int kPoolChannel = 2;  // later the log channel
inline constexpr int kExamChannel = 3;

// Brings the screen up to date with what has been written to it: run before every wait that is
// not a key wait (a printer, a lock), and every few tenths of a second of a long read, so that
// the screen never lags behind the program.
struct ScreenUpdate {
  std::function<void()> show;
  std::chrono::steady_clock::time_point lastShown{};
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

struct Channel;  // defined in channel.h

class ChannelTable {
 public:
  explicit ChannelTable(PrinterPaths printers);
  ~ChannelTable();  // closes what is still open, without raising
  ChannelTable(const ChannelTable&) = delete;
  ChannelTable& operator=(const ChannelTable&) = delete;

  const PrinterPaths printers;
  std::chrono::milliseconds lockTimeout = kLockTimeout;
  ScreenUpdate screen;
  std::array<std::unique_ptr<Channel>, 256> open;  // index = channel number; 0 unused
};

// A channel open for writing as a print sink. It owns nothing: it finds its channel in the table
// at each write, so a channel closed meanwhile (a full disk) is never written through.
class ChannelSink final : public PrintSink {
 public:
  ChannelSink(ChannelTable& table, int number) : table_(table), number_(number) {}
  std::uint8_t column() const override;
  int lineWidth() const override;

 private:
  void putByte(std::uint8_t code, const std::source_location& where) override;
  void putBytes(std::string_view bytes, const std::source_location& where) override;
  void putLineEnd(const std::source_location& where) override { putBytes("\r\n", where); }
  Channel& channel(const std::source_location& where) const;

  ChannelTable& table_;
  int number_;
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
// Passes over the next line as the line read would take it, without keeping its text.
void skipLine(ChannelTable& table, int number,
              std::source_location where = std::source_location::current());
// The sink of a channel open for writing; each write through it reports a failure at the place
// of that write.
ChannelSink channelSink(ChannelTable& table, int number,
                        std::source_location where = std::source_location::current());
void closeChannel(ChannelTable& table, int number,
                  std::source_location where = std::source_location::current());
void closeAllChannels(ChannelTable& table,
                      std::source_location where = std::source_location::current());

}  // namespace pellora
