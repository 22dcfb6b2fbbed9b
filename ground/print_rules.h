#pragma once
// The rules that lay print items out, written once for any sink with the members of PrintSink
// (column, lineWidth, writeBytes, endLine, writeItemLine, writeBlanks): PrintSink itself, and a
// disk channel that a run of items is written to in place.

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

#include "ground/print_items.h"

namespace pellora::item_rules {

inline constexpr int kZoneWidth = 14;

// An item that does not fit on what is left of the line starts a new one. One that does not
// fit even there is written all the same.
template <typename Sink>
void applyFitRule(Sink& sink, std::size_t length, const std::source_location& where) {
  const int width = sink.lineWidth();
  if (width == kUnlimitedWidth) return;  // every item fits
  const int column = sink.column();
  if (length > static_cast<std::size_t>(width - column) && column != 0) sink.endLine(where);
}

template <typename Sink>
void nextZone(Sink& sink, const std::source_location& where) {
  const int column = sink.column();
  const int blanks = kZoneWidth - column % kZoneWidth;
  if (sink.lineWidth() == kUnlimitedWidth || column + blanks + kZoneWidth <= sink.lineWidth()) {
    sink.writeBlanks(blanks, where);
  } else if (column != 0) {
    sink.endLine(where);
  }
}

// The item, then what its separator writes; an item that ends the statement goes out with its
// line end in one write.
template <typename Sink>
void printItem(Sink& sink, std::string_view text, Separator separator,
               const std::source_location& where) {
  if (separator == Separator::EndOfStatement) {
    sink.writeItemLine(text, where);
    return;
  }
  applyFitRule(sink, text.size(), where);
  sink.writeBytes(text, where);
  if (separator == Separator::Comma) nextZone(sink, where);
}

template <typename Sink>
void advanceToColumn(Sink& sink, std::int16_t column, const std::source_location& where) {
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

template <typename Sink>
void printItems(Sink& sink, std::span<const PrintItem> items) {
  for (const PrintItem& item : items) {
    if (item.column != 0) advanceToColumn(sink, item.column, item.where);
    printItem(sink, item.text, item.separator, item.where);
  }
}

}  // namespace pellora::item_rules
