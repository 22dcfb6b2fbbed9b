#pragma once
// How print items are laid out on any sink: the screen and every channel write through these.

#include <cstdint>
#include <string_view>

namespace pellora {

// What print items are written to. The screen is one sink, every channel open for writing another.
class PrintSink {
 public:
  virtual ~PrintSink() = default;
  // Columns already used on the current line, counted from 0 (an 8-bit count).
  virtual std::uint8_t column() const = 0;
  // Columns per line, 1-255; 255 means the line has no limit.
  virtual int lineWidth() const = 0;
  virtual void writeByte(std::uint8_t code) = 0;
  // The bytes in order, as that many writeByte calls would write them; a sink may take them at
  // once.
  virtual void writeBytes(std::string_view bytes);
  virtual void endLine() = 0;
};

inline constexpr int kUnlimitedWidth = 255;

// What follows a print item.
enum class Separator { Semicolon, Comma, EndOfStatement };

void printString(PrintSink& sink, std::string_view text, Separator separator);
void printNumber(PrintSink& sink, float value, Separator separator);
// The column advance to 1-based column `column`.
void advanceToColumn(PrintSink& sink, std::int16_t column);

}  // namespace pellora
