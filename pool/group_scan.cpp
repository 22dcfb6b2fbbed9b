#include "pool/group_scan.h"

#include <cstdint>

#include "formats/pool_file.h"
#include "ground/numbers.h"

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
  source.skipLines(skip);
  source.readInto(picked);
}

GroupDraw drawFromNextGroup(PoolLineSource& source, RandomGenerator& random,
                            QuestionRecord& drawn) {
  // The header goes into the room the record already has, and so does the drawn line.
  if (!source.readLineThat(kGroupHeaderStart, drawn.questionLine)) return GroupDraw::PoolEnd;
  pickFromGroup(drawn.questionLine, source, random, drawn.questionLine);
  // A pick that lands off a QuestionLine gives this group no question.
  if (!isQuestionLine(drawn.questionLine)) return GroupDraw::NoQuestion;
  readAnswers(source, drawn);
  return GroupDraw::Question;
}

}  // namespace pellora
