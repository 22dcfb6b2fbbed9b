#pragma once
// The scan of the exam run and the printed exam: one question drawn at random from each group.

#include <string>
#include <string_view>

#include "ground/random.h"
#include "pool/question_record.h"

namespace pellora {

// `header` is a GroupHeader and `source` stands just after it. Passes over the records before
// the drawn place and reads the line at that place into `picked`: the drawn record's
// QuestionLine when the pool keeps its layout, whatever line stands there when it does not.
// `picked` may hold the header itself: the header is used up before the line is read.
void pickFromGroup(std::string_view header, PoolLineSource& source, RandomGenerator& random,
                   std::string& picked);

enum class GroupDraw {
  PoolEnd,     // no GroupHeader is left
  NoQuestion,  // the draw landed on a line that is no QuestionLine
  Question,    // the drawn record is in `drawn`
};

// One step of the scan: passes over the lines up to the next GroupHeader and draws one of its
// questions. The drawn record is read whole into `drawn`, so that it is read before anything of
// it is written.
GroupDraw drawFromNextGroup(PoolLineSource& source, RandomGenerator& random, QuestionRecord& drawn);

}  // namespace pellora
