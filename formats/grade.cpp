#include "formats/grade.h"

#include "ground/numbers.h"

namespace pellora {

float gradeOf(float asked, float wrong) {
  const double quotient = divide(static_cast<double>(wrong) * 100, static_cast<double>(asked));
  return storeNumber(integerPart(100 - quotient));
}

bool isPassingGrade(float grade) {
  return grade >= kPassMark;
}

int mostMissesToPass(int length) {
  if (length <= 0) return 0;
  int misses = 0;
  while (misses < length &&
         isPassingGrade(gradeOf(static_cast<float>(length), static_cast<float>(misses + 1)))) {
    ++misses;
  }
  return misses;
}

}  // namespace pellora
