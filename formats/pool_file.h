#pragma once
// The pool file, a text file (its lines end in CR LF, a Ctrl-Z ends its data). Each line is one
// of these kinds, told apart by single character positions (counted from 1):
//   group header        "[" in position 5, the number of its questions in positions 9-10;
//   question line       the id in positions 1-5, "|" in position 6, the key letter in position
//                       7, the question text from position 9;
//   answer line         each of the four lines after a question line, A to D: the answer's text
//                       alone, taken as it comes;
//   subelement heading  "SUBELEMENT T1 - title", before the first header of its groups;
//   anything else       passed over.
// A question line and its four answers are a record of five lines. The records of a group follow
// its header at once, one after the other, as many as its size says, at most 99.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "formats/text_file.h"

namespace pellora {

inline constexpr std::size_t kHeaderMarkPosition = 5;
inline constexpr char kHeaderMark = '[';
inline constexpr std::size_t kSizePosition = 9;  // the group size is positions 9-10
inline constexpr std::size_t kSizeLength = 2;
inline constexpr int kMostQuestionsInGroup = 99;  // the largest size of two digits

inline constexpr std::size_t kQuestionMarkPosition = 6;
inline constexpr char kQuestionMark = '|';
inline constexpr std::size_t kIdLength = 5;
inline constexpr std::size_t kKeyLetterPosition = 7;
inline constexpr std::size_t kTextPosition = 9;

inline constexpr int kAnswersPerQuestion = 4;
inline constexpr int kLinesPerRecord = 1 + kAnswersPerQuestion;

// --- Reading ---

bool isGroupHeader(std::string_view line);   // character 5 is "["
bool isQuestionLine(std::string_view line);  // character 6 is "|"

// The same two tests, for the scans that tell lines apart before reading them.
inline constexpr LineStartTest kGroupHeaderStart{kHeaderMarkPosition, kHeaderMark};
inline constexpr LineStartTest kQuestionLineStart{kQuestionMarkPosition, kQuestionMark};

// Fields of a question line; the id and the key letter as views of `line`.
std::string_view questionId(std::string_view line);  // characters 1-5
std::string_view keyLetter(std::string_view line);   // character 7, empty when the line ends first
std::string questionText(std::string_view line);     // characters 9 on

// A question id names its group by its first three characters ("T1A" of "T1A01") and its
// subelement by its first two ("T1"); a group id names its subelement alike.
std::string groupIdOf(std::string_view questionId);
std::string subelementOf(std::string_view id);

// The group size of a group header: positions 9-10 by the number-from-text rule (0 without
// digits).
float groupSize(std::string_view line);
// Whether positions 9-10 hold a digit at all: a header without one has no size.
bool hasGroupSize(std::string_view line);
// The group's id: positions 1-4 without their blanks.
std::string groupId(std::string_view header);
// The group's heading: the text after the "]" that closes the size, or after position 10 where
// no "]" follows the mark; without blanks around it.
std::string groupHeading(std::string_view header);

// What keeps a text from standing as an answer line: the runs take an answer as it comes, but
// an empty one shows nothing, and the scans that pass over it test their marks in it.
enum class AnswerFault {
  None,
  Empty,
  HeaderMark,    // "[" in position 5: the exam scan takes it for a group header
  QuestionMark,  // "|" in position 6: the practice scan takes it for a question
};
AnswerFault answerFault(std::string_view answer);

struct SubelementHeading {
  std::string id;     // "T1": a letter and a digit
  std::string title;  // what follows the id and its dash; may be empty
};
// "SUBELEMENT T1 - title", or, as a pool edited by hand may have it, "T1 - title"; the dash may
// be left out. Nothing for any other line.
std::optional<SubelementHeading> readSubelementHeading(std::string_view line);

// --- Writing: each line without its line end ---

// The header of group `groupId` ("T1A") with `size` questions (at most 99) and its heading.
std::string groupHeaderLine(std::string_view groupId, int size, std::string_view heading);
// `header` with `size` (at most 99) in positions 9-10 and the rest of it as it was.
std::string withGroupSize(std::string header, int size);
std::string questionLine(std::string_view id, std::string_view key, std::string_view text);
// The heading in the one form the study commands read back.
std::string subelementHeadingLine(std::string_view id, std::string_view title);

// Appends `line` and its line end to the pool text `pool`.
void appendLine(std::string& pool, std::string_view line);
// Appends a whole record: its question line, then its answers A to D.
void appendRecord(std::string& pool, std::string_view questionLine,
                  const std::array<std::string, kAnswersPerQuestion>& answers);

}  // namespace pellora
