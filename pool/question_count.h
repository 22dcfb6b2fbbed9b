#pragma once
// How many questions a run will ask, told before it asks the first ("Question 3 of 35").

#include "pool/question_record.h"

namespace pellora {

// Every QuestionLine the practice scan reaches: the four lines after each are its answers,
// whatever they hold, as the run takes them.
int practiceQuestionCount(PoolLineSource& source);
// Every group of the exam scan, one question each. A group whose draw lands on a line that is
// no QuestionLine gives none, which only a pool that breaks the layout has: the count is then
// one too many.
int examQuestionCount(PoolLineSource& source);

}  // namespace pellora
