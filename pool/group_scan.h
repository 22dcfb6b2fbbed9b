#pragma once
// The scan of the exam run and the printed exam: one question drawn at random from each group.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/pool_file.h"
#include "ground/numbers.h"
#include "ground/random.h"
#include "pool/question_record.h"

namespace pellora {

// Both below take a PoolLineSource, or one of its final kinds (the printed exam's channel), whose
// reads are then called directly rather than through the interface: the scan returns through
// fewer frames after each read of the pool.

// `header` is a GroupHeader and `source` stands just after it. Passes over the records before
// the drawn place and reads the line at that place into `picked`: the drawn record's
// QuestionLine when the pool keeps its layout, whatever line stands there when it does not.
// `picked` may hold the header itself: the header is used up before the line is read.
template <typename Source>
void pickFromGroup(std::string_view header, Source& source, RandomGenerator& random,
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

enum class GroupDraw {
  PoolEnd,     // no GroupHeader is left
  NoQuestion,  // the draw landed on a line that is no QuestionLine
  Question,    // the drawn record is in `drawn`
};

// One step of the scan: passes over the lines up to the next GroupHeader and draws one of its
// questions. The drawn record is read whole into `drawn`, so that it is read before anything of
// it is written.
template <typename Source>
GroupDraw drawFromNextGroup(Source& source, RandomGenerator& random, QuestionRecord& drawn) {
  // The header goes into the room the record already has, and so does the drawn line.
  if (!source.readLineThat(kGroupHeaderStart, drawn.questionLine)) return GroupDraw::PoolEnd;
  pickFromGroup(drawn.questionLine, source, random, drawn.questionLine);
  // A pick that lands off a QuestionLine gives this group no question.
  if (!isQuestionLine(drawn.questionLine)) return GroupDraw::NoQuestion;
  readAnswers(source, drawn);
  return GroupDraw::Question;
}

}  // namespace pellora
