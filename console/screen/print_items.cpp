#include "console/screen/print_items.h"

#include <string>

#include "console/screen/number_text.h"

namespace pellora {
namespace {

constexpr int kZoneWidth = 14;

bool unlimited(const PrintSink& sink) {
  return sink.lineWidth() == kUnlimitedWidth;
}

// An item that does not fit on what is left of the line starts a new one. One that does not
// fit even there is written all the same.
void applyFitRule(PrintSink& sink, std::size_t length) {
  const int column = sink.column();
  const bool fits =
      unlimited(sink) || length <= static_cast<std::size_t>(sink.lineWidth() - column);
  if (!fits && column != 0) sink.endLine();
}

void writeBlanks(PrintSink& sink, int count) {
  constexpr std::string_view kBlanks = "                                ";
  for (; count > 0; count -= static_cast<int>(kBlanks.size())) {
    sink.writeBytes(kBlanks.substr(0, static_cast<std::size_t>(count)));
  }
}

void nextZone(PrintSink& sink) {
  const int column = sink.column();
  const int blanks = kZoneWidth - column % kZoneWidth;
  if (unlimited(sink) || column + blanks + kZoneWidth <= sink.lineWidth()) {
    writeBlanks(sink, blanks);
  } else if (column != 0) {
    sink.endLine();
  }
}

void applySeparator(PrintSink& sink, Separator separator) {
  switch (separator) {
    case Separator::Semicolon:
      break;
    case Separator::Comma:
      nextZone(sink);
      break;
    case Separator::EndOfStatement:
      sink.endLine();
      break;
  }
}

void printItem(PrintSink& sink, std::string_view text, Separator separator) {
  applyFitRule(sink, text.size());
  sink.writeBytes(text);
  applySeparator(sink, separator);
}

}  // namespace

void PrintSink::writeBytes(std::string_view bytes) {
  for (char byte : bytes) writeByte(static_cast<std::uint8_t>(byte));
}

void printString(PrintSink& sink, std::string_view text, Separator separator) {
  printItem(sink, text, separator);
}

void printNumber(PrintSink& sink, float value, Separator separator) {
  printItem(sink, numberText(value) + " ", separator);
}

void advanceToColumn(PrintSink& sink, std::int16_t column) {
  int target = column - 1;
  if (target < 0) target = 0;
  // The unlimited width counts as 255 here too, so advances wrap around at 255.
  target %= sink.lineWidth();
  const int current = sink.column();
  if (current > target) {
    sink.endLine();
    writeBlanks(sink, target);
  } else {
    writeBlanks(sink, target - current);
  }
}

}  // namespace pellora
