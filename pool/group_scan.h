#pragma once
// The scan of the exam run and the printed exam: one question drawn at random from each group.

#include <string>
#include <string_view>

#include "console/io/random.h"
#include "pool/question_record.h"

namespace pellora {

// `header` is a GroupHeader and `source` stands just after it. Passes over the records before
// the drawn place and reads the line at that place into `picked`: the drawn record's
// QuestionLine when the pool keeps its layout, whatever line stands there when it does not.
// `picked` may hold the header itself: the header is used up before the line is read.
void pickFromGroup(std::string_view header, PoolLineSource& source, RandomGenerator& random,
                   std::string& picked);

// One step of the scan: reads the next line, and at a GroupHeader draws one of its questions.
// True when the draw lands on a QuestionLine; its whole record is then read into `drawn`, so
// that it is read before anything of it is written. Every other line is passed over.
bool scanToNextDrawn(PoolLineSource& source, RandomGenerator& random, QuestionRecord& drawn);

}  // namespace pellora
