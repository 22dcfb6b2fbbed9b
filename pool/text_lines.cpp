#include "pool/text_lines.h"

#include "ground/run_error.h"

namespace pellora {

void TextLineSource::readInto(std::string& line) {
  if (!lines_.readInto(line)) raise(ErrorKind::InputPastEndOfFile);
}

void TextLineSource::skipLines(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) readInto(line);
}

bool TextLineSource::readLineThat(LineStartTest test, std::string& line) {
  while (lines_.readInto(line)) {
    if (test.holds(line)) return true;
  }
  return false;
}

}  // namespace pellora
