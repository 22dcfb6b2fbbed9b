#include "pool/group_scan.h"

#include <cstdint>

#include "console/io/numbers.h"
#include "pool/pool_line.h"

namespace pellora {

void pickFromGroup(std::string_view header, PoolLineSource& source, RandomGenerator& random,
                   std::string& picked) {
  const float size = groupSize(header);
  const float draw = drawRandom(random);
  // The product is exact in double; rounding it to float first could move the place up by one.
  const std::int16_t place =
      roundToInt16(integerPart(static_cast<double>(draw) * static_cast<double>(size)) + 1);
  // The place is at most 99 (a two-digit size), so the skip stays well inside 16 bits.
  const auto skip = static_cast<std::int16_t>(kLinesPerRecord * place - kLinesPerRecord);
  for (int line = 0; line < skip; ++line) source.skip();
  source.readInto(picked);
}

bool scanToNextDrawn(PoolLineSource& source, RandomGenerator& random, QuestionRecord& drawn) {
  // The line read keeps the record's room when it is not a header.
  source.readInto(drawn.questionLine);
  if (!isGroupHeader(drawn.questionLine)) return false;
  // The drawn line goes into the room the record already has.
  pickFromGroup(drawn.questionLine, source, random, drawn.questionLine);
  // A pick that lands off a QuestionLine gives this group no question.
  if (!isQuestionLine(drawn.questionLine)) return false;
  readAnswers(source, drawn);
  return true;
}

}  // namespace pellora
