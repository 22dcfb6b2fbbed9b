#include "formats/text_file.h"

namespace pellora {
namespace {

// Where the line rules stand after a byte, as far as the next line is concerned.
enum class LineState {
  Start,    // a line has ended (or nothing came yet)
  InLine,   // text of a line
  AfterCr,  // a CR ended a line; a LF right after it belongs to that line end
  AfterLf,  // a run of line feeds, text; a CR right after it is text too
};

LineState after(LineState state, char byte) {
  switch (byte) {
    case '\r':
      return state == LineState::AfterLf ? LineState::InLine : LineState::AfterCr;
    case '\n':
      return state == LineState::AfterCr ? LineState::Start : LineState::AfterLf;
    default:
      return LineState::InLine;
  }
}

}  // namespace

std::string_view lineEndBeforeAppending(std::string_view tail, bool whole) {
  // Every byte other than CR and LF leaves the rules in a line, whatever came before it; the run
  // of line ends after the last such byte decides. A tail of line ends alone that is not the
  // whole file is taken as following text.
  const std::size_t text = tail.find_last_not_of("\r\n");
  LineState state = text != std::string_view::npos ? LineState::InLine
                    : whole                        ? LineState::Start
                                                   : LineState::InLine;
  const std::size_t from = text != std::string_view::npos ? text + 1 : 0;
  for (const char byte : tail.substr(from)) state = after(state, byte);
  switch (state) {
    case LineState::Start:
      return "";
    case LineState::AfterCr:
      return "\n";
    case LineState::InLine:
      return "\r\n";
    case LineState::AfterLf:
      return "\r\r\n";
  }
  return "\r\n";
}

std::string_view lineFeedBeforeAppending(std::string_view tail) {
  return tail.empty() || tail.ends_with('\n') ? "" : "\n";
}

}  // namespace pellora
