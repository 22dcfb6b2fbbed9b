#pragma once
// How a pool differs from the one before it, question by question: added, withdrawn, moved (the
// same question, answers and key under another id), reworded (some of its text or its key
// changed), or unchanged. Questions are paired by their text first, ids second, so that a pool
// renumbered throughout is still seen as the same questions.

#include <string>
#include <vector>

#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

// A reworded question keeps at least this share of its words: of the distinct words of its
// question and answers, old and new together, this many are in both.
inline constexpr double kRewordedShare = 0.5;

struct MovedQuestion {
  std::string from;
  std::string to;
};

struct RewordedQuestion {
  std::string id;
  std::string from;                // the id it had, where it moved too; empty where it did not
  std::vector<std::string> parts;  // "question", "A" to "D", "key", in that order
};

struct PoolDiff {
  // Each list in the order of the new pool, but the withdrawn ids in the order of the old one.
  std::vector<std::string> added;
  std::vector<std::string> withdrawn;
  std::vector<MovedQuestion> moved;
  std::vector<RewordedQuestion> reworded;
  std::vector<std::string> unchanged;
  // Every subelement of the new pool in its order, then those only the old one has.
  std::vector<std::string> subelements;
};

struct SubelementChanges {
  std::string subelement;  // "T1"
  int added = 0;
  int withdrawn = 0;
  int moved = 0;
  int reworded = 0;
  int unchanged = 0;
};

PoolDiff diffPools(const StudyPool& before, const StudyPool& after);

// The share of words that two records keep, 0 to 1, as kRewordedShare is measured.
double sharedWords(const QuestionRecord& a, const QuestionRecord& b);

// The counts of each subelement of `diff.subelements`, a question counted where it stands in the
// new pool, a withdrawn one where it stood.
std::vector<SubelementChanges> bySubelement(const PoolDiff& diff);

// "2 added, 1 withdrawn, 4 moved, 2 reworded, 380 unchanged"
std::string diffSummary(const PoolDiff& diff);

// Whether the two pools hold the same questions under the same ids.
bool sameQuestions(const PoolDiff& diff);

}  // namespace pellora::pooltool
