#include "terminal/keyboard/wait_notice.h"

#include "terminal/keyboard/plain_text.h"

namespace pellora {
namespace {

// Black on light grey: apart from whatever the screen shows in its colours.
constexpr std::uint8_t kNoticeAttribute = 0x70;

}  // namespace

WaitNotice::~WaitNotice() {
  if (!covered_) return;
  io_.console.grid[kScreenRows - 1] = *covered_;
  flushScreen(io_);
}

void WaitNotice::during() {
  const auto now = std::chrono::steady_clock::now();
  if (!since_) since_ = now;
  if (covered_ || now - *since_ < kWaitNoticeAfter) return;
  auto& row = io_.console.grid[kScreenRows - 1];
  covered_ = row;
  for (std::size_t column = 0; column < row.size(); ++column) {
    const char code = column < text_.size() ? text_[column] : ' ';
    row[column] = Cell{static_cast<std::uint8_t>(code), kNoticeAttribute};
  }
  // Plain text has no bottom row: the line is said once, and stands.
  if (io_.plain) sayLine(io_, text_);
  flushScreen(io_);
}

}  // namespace pellora
