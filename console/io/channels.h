#pragma once
// Numbered channels on disk files and printer ports.

#include <array>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "console/screen/print_items.h"

namespace pellora {

enum class ChannelMode { Read, Write, Append };

// Where the printer ports are on this machine.
struct PrinterPaths {
  std::string lpt1;
  std::string lpt2;
};

inline constexpr int kPoolChannel = 2;  // later the log channel
inline constexpr int kExamChannel = 3;

struct Channel;  // defined in channels.cpp

class ChannelTable {
 public:
  explicit ChannelTable(PrinterPaths printers);
  ~ChannelTable();  // closes what is still open, without raising
  ChannelTable(const ChannelTable&) = delete;
  ChannelTable& operator=(const ChannelTable&) = delete;

  const PrinterPaths printers;
  std::array<std::unique_ptr<Channel>, 256> open;  // index = channel number; 0 unused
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
// The channel's print sink; lives as long as the channel is open. A failure while writing through
// it is reported at `where`.
PrintSink& channelSink(ChannelTable& table, int number,
                       std::source_location where = std::source_location::current());
void closeChannel(ChannelTable& table, int number,
                  std::source_location where = std::source_location::current());
void closeAllChannels(ChannelTable& table,
                      std::source_location where = std::source_location::current());

}  // namespace pellora
