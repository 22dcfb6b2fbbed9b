#pragma once
// How print items are laid out on any sink: the screen and every channel write through these.

#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

namespace pellora {

inline constexpr int kUnlimitedWidth = 255;

// What follows a print item.
enum class Separator { Semicolon, Comma, EndOfStatement };

// A print item laid out before it is written: the advance to its column, if it has one, then the
// item and what its separator writes. Its text is a view: what it shows outlives the writing.
struct PrintItem {
  std::string_view text;
  Separator separator = Separator::EndOfStatement;
  std::int16_t column = 0;     // from 1; 0 writes the item where the line stands
  std::source_location where;  // the statement that laid it out, where a failed write is reported
};

// An item that ends its statement, from `column` (0: where the line stands).
inline PrintItem lineItem(std::string_view text, std::int16_t column = 0,
                          std::source_location where = std::source_location::current()) {
  return {text, Separator::EndOfStatement, column, where};
}

// What print items are written to. The screen is one sink, every channel open for writing another.
// Each write carries the place of the statement that wrote, where a failing write (a full disk, a
// printer off line) is reported.
class PrintSink {
 public:
  virtual ~PrintSink() = default;
  // Columns already used on the current line, counted from 0 (an 8-bit count).
  virtual std::uint8_t column() const = 0;
  // Columns per line, 1-255; 255 means the line has no limit.
  virtual int lineWidth() const = 0;
  void writeByte(std::uint8_t code, std::source_location where = std::source_location::current()) {
    putByte(code, where);
  }
  // The bytes in order, as that many writeByte calls would write them.
  void writeBytes(std::string_view bytes,
                  std::source_location where = std::source_location::current()) {
    putBytes(bytes, where);
  }
  void endLine(std::source_location where = std::source_location::current()) { putLineEnd(where); }
  // A print item that ends its statement: the fit rule, then the item with its line end.
  void writeItemLine(std::string_view text,
                     std::source_location where = std::source_location::current()) {
    putItemLine(text, where);
  }
  // `count` blanks, as that many writeByte(32) calls would write them; none for 0 or less.
  void writeBlanks(int count, std::source_location where = std::source_location::current()) {
    if (count > 0) putBlanks(count, where);
  }
  // The items in order, as advanceToColumn and printString would write them one by one.
  void writeItems(std::span<const PrintItem> items) {
    if (!items.empty()) putItems(items);
  }

 protected:
  virtual void putByte(std::uint8_t code, const std::source_location& where) = 0;
  // Byte by byte unless the sink takes a run at once.
  virtual void putBytes(std::string_view bytes, const std::source_location& where);
  virtual void putLineEnd(const std::source_location& where) = 0;
  // The two calls apart unless the sink takes a whole line at once: most items end a line.
  virtual void putLine(std::string_view bytes, const std::source_location& where);
  // The fit rule by column() and lineWidth(), then putLine, unless the sink knows at once that
  // the item fits.
  virtual void putItemLine(std::string_view text, const std::source_location& where);
  // Runs of blanks through putBytes unless the sink takes blanks its own way.
  virtual void putBlanks(int count, const std::source_location& where);
  // One item at a time unless the sink takes a run of them its own way.
  virtual void putItems(std::span<const PrintItem> items);
};

void printString(PrintSink& sink, std::string_view text, Separator separator,
                 std::source_location where = std::source_location::current());
// An empty line: an empty string item, ended.
void writeEmptyLine(PrintSink& sink, std::source_location where = std::source_location::current());
void printNumber(PrintSink& sink, float value, Separator separator,
                 std::source_location where = std::source_location::current());
// The column advance to 1-based column `column`.
void advanceToColumn(PrintSink& sink, std::int16_t column,
                     std::source_location where = std::source_location::current());

}  // namespace pellora
