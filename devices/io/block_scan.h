#pragma once
// The scan of a block as it is read: where its control bytes are and where its lines end, and the
// lines passed over by their places alone where the block's only control bytes are CR LF pairs.

#include <cstddef>
#include <optional>

#include "devices/io/channel.h"
#include "formats/text_file.h"

namespace pellora {

// How a block read is scanned: sixteen bytes at a time, or thirty-two where the processor has
// AVX2. Both give the same bits.
enum class ControlScan { Narrow, Wide };
// The widest scan this processor has.
ControlScan bestControlScan();
// Sets `controls` and the list of paired lines for the `filled` bytes in the buffer; the bits past
// them are clear. A scan the processor lacks is done narrow.
void markControls(Channel& channel, ControlScan scan);

// The three below start at `next`, the start of a line, and look only at the lines in the list:
// plain text up to a CR LF pair, which the line rules would end at that pair too. Any other line
// is left to the line rules.

// The first listed line end at or after `next`; the count of the list when none is.
inline std::size_t pairedLineFromNext(Channel& channel) {
  std::size_t line = channel.pairedCursor;
  while (line < channel.pairedLines && channel.pairedLineEnds[line] < channel.next) ++line;
  channel.pairedCursor = line;
  return line;
}

// The place of the CR that ends the line from `next`, when it is such a line; `next` is then
// after its CR LF. Inline: every line read of a pool starts here.
inline std::optional<std::size_t> takeListedLine(Channel& channel) {
  if (channel.endOfData) return std::nullopt;
  const std::size_t line = pairedLineFromNext(channel);
  if (line == channel.pairedLines) return std::nullopt;
  const std::size_t end = channel.pairedLineEnds[line];
  channel.next = end + kLineEnd.size();
  channel.pairedCursor = line + 1;
  return end;
}
// Passes over up to `most` such lines; how many.
int passOverPairedLines(Channel& channel, int most);
// Passes over such lines up to the first whose start passes `test`; true, and `next` at that
// line, when one does.
bool findPairedLineThat(Channel& channel, LineStartTest test);

}  // namespace pellora
