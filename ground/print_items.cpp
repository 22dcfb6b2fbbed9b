#include "ground/print_items.h"

#include <string>

#include "ground/number_text.h"

namespace pellora {
namespace {

constexpr int kZoneWidth = 14;

bool unlimited(const PrintSink& sink) {
  return sink.lineWidth() == kUnlimitedWidth;
}

// An item that does not fit on what is left of the line starts a new one. One that does not
// fit even there is written all the same.
void applyFitRule(PrintSink& sink, std::size_t length, const std::source_location& where) {
  const int width = sink.lineWidth();
  if (width == kUnlimitedWidth) return;  // every item fits
  const int column = sink.column();
  if (length > static_cast<std::size_t>(width - column) && column != 0) sink.endLine(where);
}

void nextZone(PrintSink& sink, const std::source_location& where) {
  const int column = sink.column();
  const int blanks = kZoneWidth - column % kZoneWidth;
  if (unlimited(sink) || column + blanks + kZoneWidth <= sink.lineWidth()) {
    sink.writeBlanks(blanks, where);
  } else if (column != 0) {
    sink.endLine(where);
  }
}

// The item, then what its separator writes; an item that ends the statement goes out with its
// line end in one write.
void printItem(PrintSink& sink, std::string_view text, Separator separator,
               const std::source_location& where) {
  if (separator == Separator::EndOfStatement) {
    sink.writeItemLine(text, where);
    return;
  }
  applyFitRule(sink, text.size(), where);
  sink.writeBytes(text, where);
  if (separator == Separator::Comma) nextZone(sink, where);
}

}  // namespace

void PrintSink::putItemLine(std::string_view text, const std::source_location& where) {
  applyFitRule(*this, text.size(), where);
  putLine(text, where);
}

void PrintSink::putBlanks(int count, const std::source_location& where) {
  constexpr std::string_view kBlanks = "                                ";
  for (; count > 0; count -= static_cast<int>(kBlanks.size())) {
    putBytes(kBlanks.substr(0, static_cast<std::size_t>(count)), where);
  }
}

void PrintSink::putBytes(std::string_view bytes, const std::source_location& where) {
  for (char byte : bytes) putByte(static_cast<std::uint8_t>(byte), where);
}

void PrintSink::putLine(std::string_view bytes, const std::source_location& where) {
  putBytes(bytes, where);
  putLineEnd(where);
}

void printString(PrintSink& sink, std::string_view text, Separator separator,
                 std::source_location where) {
  printItem(sink, text, separator, where);
}

void writeEmptyLine(PrintSink& sink, std::source_location where) {
  printString(sink, "", Separator::EndOfStatement, where);
}

void printNumber(PrintSink& sink, float value, Separator separator, std::source_location where) {
  printItem(sink, numberText(value) + " ", separator, where);
}

void advanceToColumn(PrintSink& sink, std::int16_t column, std::source_location where) {
  int target = column - 1;
  if (target < 0) target = 0;
  // The unlimited width counts as 255 here too, so advances wrap around at 255.
  target %= sink.lineWidth();
  const int current = sink.column();
  if (current > target) {
    sink.endLine(where);
    sink.writeBlanks(target, where);
  } else {
    sink.writeBlanks(target - current, where);
  }
}

}  // namespace pellora
