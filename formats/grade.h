#pragma once
// The grade of a run and its pass mark: what the summary shows, the log record holds and the
// study commands check a record against.

namespace pellora {

inline constexpr float kPassMark = 74;

// The grade of a run that asked `asked` questions and missed `wrong`: the integer part of
// 100 - wrong * 100 / asked, held as a stored number. `asked` is more than 0.
float gradeOf(float asked, float wrong);
bool isPassingGrade(float grade);
// The most misses of an exam of `length` questions whose grade still passes.
int mostMissesToPass(int length);

}  // namespace pellora
