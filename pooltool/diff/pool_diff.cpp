#include "pooltool/diff/pool_diff.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "formats/pool_file.h"
#include "ground/characters.h"
#include "ground/first_seen.h"
#include "pooltool/plural.h"

namespace pellora::pooltool {

namespace {

constexpr std::array<std::string_view, kAnswersPerQuestion> kAnswerNames{"A", "B", "C", "D"};

// What a question is without its id: its key, its text and its answers.
std::string contentOf(const QuestionRecord& record) {
  std::string content(keyLetter(record.questionLine));
  content += '\n';
  content += questionText(record.questionLine);
  for (const std::string& answer : record.answers) {
    content += '\n';
    content += answer;
  }
  return content;
}

// The distinct words of a record, in order: runs of letters and digits (and of the bytes above
// 127, the PC character set's letters), whatever their case.
std::vector<std::string> wordsOf(const QuestionRecord& record) {
  std::vector<std::string> words;
  const auto take = [&](std::string_view text) {
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      const char c = i < text.size() ? text[i] : ' ';
      if (isLetter(c) || isDigit(c) || static_cast<unsigned char>(c) >= 128) {
        word += lowerCase(c);
      } else if (!word.empty()) {
        words.push_back(std::move(word));
        word.clear();
      }
    }
  };
  take(questionText(record.questionLine));
  for (const std::string& answer : record.answers) take(answer);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

double shareOf(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.empty() && b.empty()) return 1;
  std::size_t both = 0;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) {
      ++both;
      ++i;
      ++j;
    } else if (a[i] < b[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return static_cast<double>(both) / static_cast<double>(a.size() + b.size() - both);
}

std::vector<std::string> changedParts(const QuestionRecord& before, const QuestionRecord& after) {
  std::vector<std::string> parts;
  if (questionText(before.questionLine) != questionText(after.questionLine)) {
    parts.emplace_back("question");
  }
  for (std::size_t i = 0; i < kAnswerNames.size(); ++i) {
    if (before.answers[i] != after.answers[i]) parts.emplace_back(kAnswerNames[i]);
  }
  if (keyLetter(before.questionLine) != keyLetter(after.questionLine)) parts.emplace_back("key");
  return parts;
}

// A question of the old pool paired with one of the new, or with none (-1).
struct Pairing {
  std::vector<int> oldOf;      // per new question
  std::vector<int> newOf;      // per old question
  std::vector<bool> reworded;  // per new question: paired by its words, not its whole text

  bool newPaired(std::size_t n) const { return oldOf[n] >= 0; }
  bool oldPaired(std::size_t o) const { return newOf[o] >= 0; }
  void pairUp(std::size_t o, std::size_t n, bool byWords = false) {
    oldOf[n] = static_cast<int>(o);
    newOf[o] = static_cast<int>(n);
    reworded[n] = byWords;
  }
};

// The same text under the same id, then under another id (the first of the old pool's left).
void pairSameTexts(const StudyPool& before, const StudyPool& after, Pairing& pairing) {
  std::vector<std::string> oldContent;
  std::unordered_map<std::string, std::vector<std::size_t>> oldByContent;
  for (std::size_t o = 0; o < before.questions.size(); ++o) {
    oldContent.push_back(contentOf(before.questions[o].record));
    oldByContent[oldContent.back()].push_back(o);
  }
  std::vector<std::string> newContent;
  for (std::size_t n = 0; n < after.questions.size(); ++n) {
    newContent.push_back(contentOf(after.questions[n].record));
    const PoolQuestion* same = before.find(after.questions[n].id);
    if (!same) continue;
    const auto o = static_cast<std::size_t>(same - before.questions.data());
    if (!pairing.oldPaired(o) && oldContent[o] == newContent[n]) pairing.pairUp(o, n);
  }
  for (std::size_t n = 0; n < after.questions.size(); ++n) {
    if (pairing.newPaired(n)) continue;
    const auto found = oldByContent.find(newContent[n]);
    if (found == oldByContent.end()) continue;
    for (const std::size_t o : found->second) {
      if (pairing.oldPaired(o)) continue;
      pairing.pairUp(o, n);
      break;
    }
  }
}

struct ClosePair {
  double share;
  bool sameId;
  std::size_t n;
  std::size_t o;
};

// Of the questions left, those whose words keep kRewordedShare: the closest pair first, the
// same id first among pairs as close, then in the order of the new pool.
void pairCloseWords(const StudyPool& before, const StudyPool& after, Pairing& pairing) {
  std::vector<std::size_t> leftOld;
  std::vector<std::vector<std::string>> oldWords;
  for (std::size_t o = 0; o < before.questions.size(); ++o) {
    if (pairing.oldPaired(o)) continue;
    leftOld.push_back(o);
    oldWords.push_back(wordsOf(before.questions[o].record));
  }
  std::vector<ClosePair> close;
  for (std::size_t n = 0; n < after.questions.size(); ++n) {
    if (pairing.newPaired(n)) continue;
    const std::vector<std::string> words = wordsOf(after.questions[n].record);
    for (std::size_t i = 0; i < leftOld.size(); ++i) {
      const double share = shareOf(oldWords[i], words);
      if (share < kRewordedShare) continue;
      close.push_back(
          {share, before.questions[leftOld[i]].id == after.questions[n].id, n, leftOld[i]});
    }
  }
  std::sort(close.begin(), close.end(), [](const ClosePair& a, const ClosePair& b) {
    return std::tie(b.share, b.sameId, a.n, a.o) < std::tie(a.share, a.sameId, b.n, b.o);
  });
  for (const ClosePair& c : close) {
    if (!pairing.newPaired(c.n) && !pairing.oldPaired(c.o)) pairing.pairUp(c.o, c.n, true);
  }
}

Pairing pairQuestions(const StudyPool& before, const StudyPool& after) {
  Pairing pairing{std::vector<int>(after.questions.size(), -1),
                  std::vector<int>(before.questions.size(), -1),
                  std::vector<bool>(after.questions.size(), false)};
  pairSameTexts(before, after, pairing);
  pairCloseWords(before, after, pairing);
  return pairing;
}

void addSubelement(std::vector<std::string>& subelements, const std::string& id) {
  appendIfNew(subelements, subelementOf(id));
}

}  // namespace

double sharedWords(const QuestionRecord& a, const QuestionRecord& b) {
  return shareOf(wordsOf(a), wordsOf(b));
}

PoolDiff diffPools(const StudyPool& before, const StudyPool& after) {
  const Pairing pairing = pairQuestions(before, after);
  PoolDiff diff;
  for (std::size_t n = 0; n < after.questions.size(); ++n) {
    const PoolQuestion& question = after.questions[n];
    addSubelement(diff.subelements, question.id);
    const int o = pairing.oldOf[n];
    if (o < 0) {
      diff.added.push_back(question.id);
      continue;
    }
    const PoolQuestion& was = before.questions[static_cast<std::size_t>(o)];
    if (pairing.reworded[n]) {
      diff.reworded.push_back({question.id, was.id == question.id ? "" : was.id,
                               changedParts(was.record, question.record)});
    } else if (was.id != question.id) {
      diff.moved.push_back({was.id, question.id});
    } else {
      diff.unchanged.push_back(question.id);
    }
  }
  for (std::size_t o = 0; o < before.questions.size(); ++o) {
    if (pairing.newOf[o] >= 0) continue;
    diff.withdrawn.push_back(before.questions[o].id);
    addSubelement(diff.subelements, before.questions[o].id);
  }
  return diff;
}

std::vector<SubelementChanges> bySubelement(const PoolDiff& diff) {
  std::map<std::string, SubelementChanges> counts;
  for (const std::string& id : diff.added) ++counts[subelementOf(id)].added;
  for (const std::string& id : diff.withdrawn) ++counts[subelementOf(id)].withdrawn;
  for (const MovedQuestion& moved : diff.moved) ++counts[subelementOf(moved.to)].moved;
  for (const RewordedQuestion& reworded : diff.reworded) {
    ++counts[subelementOf(reworded.id)].reworded;
  }
  for (const std::string& id : diff.unchanged) ++counts[subelementOf(id)].unchanged;
  std::vector<SubelementChanges> changes;
  for (const std::string& subelement : diff.subelements) {
    SubelementChanges one = counts[subelement];
    one.subelement = subelement;
    changes.push_back(one);
  }
  return changes;
}

std::string diffSummary(const PoolDiff& diff) {
  return std::to_string(diff.added.size()) + " added, " + std::to_string(diff.withdrawn.size()) +
         " withdrawn, " + std::to_string(diff.moved.size()) + " moved, " +
         std::to_string(diff.reworded.size()) + " reworded, " +
         std::to_string(diff.unchanged.size()) + " unchanged";
}

bool sameQuestions(const PoolDiff& diff) {
  return diff.added.empty() && diff.withdrawn.empty() && diff.moved.empty() &&
         diff.reworded.empty();
}

}  // namespace pellora::pooltool
