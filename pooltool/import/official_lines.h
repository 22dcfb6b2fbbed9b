#pragma once
// The lines of an official pool release, each converted to the PC character set and sorted by
// what it looks like.

#include <string>
#include <string_view>
#include <vector>

#include "pooltool/import/text_encoding.h"

namespace pellora::pooltool {

enum class LineKind {
  Blank,
  Separator,      // "~~" after each question
  QuestionStart,  // "T1A01 (C) [97.1]"
  Withdrawn,      // "G1C08 Question Deleted (section not renumbered)"
  Subelement,     // "SUBELEMENT T1 - STATION RULES [2 Exam Questions - 2 Groups]"
  Heading,        // "T1A Purpose and permissible use ..." or "T1A - ..."
  Answer,         // "A. ..." to "D. ..."
  PageNumber,     // "12" or "Page 12 of 40", left by a conversion from PDF
  Text,
};

struct OfficialLine {
  int number = 0;  // line number in the release; the pieces of a line split by a form feed share it
  std::string text;  // code page 437, blanks collapsed, trimmed
  std::vector<Unmapped> unmapped;
  LineKind kind = LineKind::Blank;
  std::string id;        // question id, group id or subelement id
  std::string key;       // QuestionStart: what stands in the parentheses
  char letter = 0;       // Answer: A to D
  char gluedLetter = 0;  // Text: starts "A." to "D." with no blank after it, which may be an answer
  std::string rest;      // Answer and glued letter: its text; Heading and Subelement: the text
                         // after the id
};

std::vector<OfficialLine> readOfficialLines(std::string_view bytes, SourceEncoding encoding);

// Sorts one converted, trimmed line; fills kind, id, key, letter and rest.
void classify(OfficialLine& line);

}  // namespace pellora::pooltool
