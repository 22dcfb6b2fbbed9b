#include "ground/print_items.h"

#include <string>

#include "ground/number_text.h"
#include "ground/print_rules.h"

namespace pellora {

void PrintSink::putItemLine(std::string_view text, const std::source_location& where) {
  item_rules::applyFitRule(*this, text.size(), where);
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

void PrintSink::putItems(std::span<const PrintItem> items) {
  item_rules::printItems(*this, items);
}

void printString(PrintSink& sink, std::string_view text, Separator separator,
                 std::source_location where) {
  item_rules::printItem(sink, text, separator, where);
}

void writeEmptyLine(PrintSink& sink, std::source_location where) {
  printString(sink, "", Separator::EndOfStatement, where);
}

void printNumber(PrintSink& sink, float value, Separator separator, std::source_location where) {
  item_rules::printItem(sink, numberText(value) + " ", separator, where);
}

void advanceToColumn(PrintSink& sink, std::int16_t column, std::source_location where) {
  item_rules::advanceToColumn(sink, column, where);
}

}  // namespace pellora
