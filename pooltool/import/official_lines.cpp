/*
 * Cuts the release's text into lines at line ends and page breaks, turns each line into code page
 * 437 with its blanks collapsed, and gives it a kind. The readers are tried in a fixed order and
 * the first that accepts the line decides, filling in its id, key, letter or rest as it does.
 * Kinds come from the line alone, without regard to its neighbours; only a page break changes one
 * afterwards, when a footer is blanked.
 */
#include "pooltool/import/official_lines.h"

#include "pooltool/text_scan.h"

namespace pellora::pooltool {

namespace {

// Leading spaces go because nothing is in the output yet, and a run leaves one, so a single
// pop_back trims the end. The readers below count on this: they step over one space at most.
std::string collapseBlanks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A page number as the last line of a page is the page's footer, even inside a question.
void dropPageFooter(std::vector<OfficialLine>& lines) {
  // The footer is blanked, not erased, so the other lines keep their places. The walk passes over
  // blank lines and stops at the first other one, so a number higher up the page stays.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->kind == LineKind::Blank) continue;
    if (line->kind == LineKind::PageNumber) {
      line->kind = LineKind::Blank;
      line->text.clear();
    }
    return;
  }
}

bool isSeparator(std::string_view text) {
  return text.size() >= 2 && text.find_first_not_of('~') == std::string_view::npos;
}

// "T1A01 (C) [97.1]": the id, the key in parentheses, and a rule reference in brackets or none.
bool readQuestionStart(std::string_view text, OfficialLine& line) {
  if (!startsWithQuestionId(text)) return false;
  std::size_t at = 5;
  if (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size() || text[at] != '(') return false;
  const std::size_t close = text.find(')', at + 1);
  if (close == std::string_view::npos) return false;
  std::size_t end = close + 1;
  if (end < text.size() && text[end] == ' ') ++end;
  if (end < text.size() && (text[end] != '[' || text.back() != ']' || text.size() - end < 2)) {
    return false;
  }
  // Filled in only after every check has passed, so a refused line reaches the next reader
  // untouched. In "T1A01 (C) [97.1]" the parentheses stand at 6 and 8 and the bracket at 10,
  // giving the key "C". The key's letter is not checked here.
  line.id = std::string(text.substr(0, 5));
  line.key = trimmed(std::string(text.substr(at + 1, close - at - 1)));
  return true;
}

bool readWithdrawn(std::string_view text, OfficialLine& line) {
  if (!startsWithQuestionId(text) || (text.size() > 5 && isWordCharacter(text[5]))) return false;
  if (findWord(text, "deleted", 5) == std::string_view::npos &&
      findWord(text, "withdrawn", 5) == std::string_view::npos) {
    return false;
  }
  line.id = std::string(text.substr(0, 5));
  return true;
}

bool readSubelement(std::string_view text, OfficialLine& line) {
  constexpr std::string_view word = "subelement";
  if (!startsWithNoCase(text, word)) return false;
  std::size_t at = word.size();
  if (at < text.size() && isWordCharacter(text[at])) return false;
  if (at < text.size() && text[at] == ' ') ++at;
  // The id is optional: "SUBELEMENT T1 - RULES" gives "T1" and "RULES", while without an id the
  // title starts right after the word.
  if (at + 1 < text.size() && isLetter(text[at]) && isDigit(text[at + 1])) {
    line.id = std::string(text.substr(at, 2));
    at += 2;
  }
  // The title: what follows, after the marks that stand between it and the id.
  const std::size_t title = text.find_first_not_of(" :.-", at);
  if (title != std::string_view::npos) line.rest = std::string(text.substr(title));
  return true;
}

// "T1A Purpose ...", "T1A - Purpose ..." or "T1A" alone.
bool readHeading(std::string_view text, OfficialLine& line) {
  if (text.size() < 3 || !isUpper(text[0]) || !isDigit(text[1]) || !isUpper(text[2])) {
    return false;
  }
  constexpr std::string_view marks = " :.-";
  // A mark or the line's end must follow the third character, which keeps "T1A01" from passing as
  // the heading "T1A".
  if (text.size() > 3 && marks.find(text[3]) == std::string_view::npos) return false;
  line.id = std::string(text.substr(0, 3));
  const std::size_t rest = text.find_first_not_of(marks, 3);
  if (rest != std::string_view::npos) line.rest = std::string(text.substr(rest));
  return true;
}

bool readAnswer(std::string_view text, OfficialLine& line) {
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'D' || (text[1] != '.' && text[1] != ')')) {
    return false;
  }
  if (text.size() > 2 && text[2] != ' ') {
    // "D.A spotting network": the letter glued to its text. Whether that is an answer depends
    // on the letter the question expects next; "A.C. power" is an abbreviation, never one.
    if (text[1] == '.' && !(text.size() > 3 && isLetter(text[2]) && text[3] == '.')) {
      // Noted although the reader refuses the line: it ends up as Text, with the letter and the
      // remaining text kept for whoever knows which answer is due.
      line.gluedLetter = text[0];
      line.rest = std::string(text.substr(2));
    }
    return false;
  }
  line.letter = text[0];
  if (text.size() > 3) line.rest = std::string(text.substr(3));
  return true;
}

// Takes "12", "Page 12", "12 of 40" and "Page 12 of 40"; anything left over, as in "12 volts",
// refuses the line.
bool isPageNumber(std::string_view text) {
  if (startsWithNoCase(text, "page ")) text.remove_prefix(5);
  const auto digits = [&text] {
    std::size_t count = 0;
    while (count < text.size() && isDigit(text[count])) ++count;
    text.remove_prefix(count);
    return count > 0;
  };
  if (!digits()) return false;
  if (text.empty()) return true;
  if (!startsWithNoCase(text, " of ")) return false;
  text.remove_prefix(4);
  return digits() && text.empty();
}

}  // namespace

void classify(OfficialLine& line) {
  const std::string_view text = line.text;
  if (text.empty()) {
    line.kind = LineKind::Blank;
  } else if (isSeparator(text)) {
    // Question starts must be tried before withdrawn ones, as both begin with an id: "T1A01 (C)
    // deleted" fails the first for want of a bracket and is then taken as withdrawn.
    line.kind = LineKind::Separator;
  } else if (readQuestionStart(text, line)) {
    line.kind = LineKind::QuestionStart;
  } else if (readWithdrawn(text, line)) {
    line.kind = LineKind::Withdrawn;
  } else if (readSubelement(text, line)) {
    line.kind = LineKind::Subelement;
  } else if (readHeading(text, line)) {
    line.kind = LineKind::Heading;
  } else if (readAnswer(text, line)) {
    line.kind = LineKind::Answer;
  } else if (isPageNumber(text)) {
    line.kind = LineKind::PageNumber;
  } else {
    line.kind = LineKind::Text;
  }
}

std::vector<OfficialLine> readOfficialLines(std::string_view bytes, SourceEncoding encoding) {
  std::vector<OfficialLine> lines;
  int number = 1;
  std::size_t start = 0;
  const auto addPiece = [&](std::size_t end) {
    Cp437Line converted = toCp437(bytes.substr(start, end - start), encoding);
    OfficialLine line;
    line.number = number;
    line.text = collapseBlanks(converted.text);
    line.unmapped = std::move(converted.unmapped);
    classify(line);
    lines.push_back(std::move(line));
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\f') {
      // A page break: what follows starts a new line, though an editor shows it on this one.
      addPiece(i);
      start = i + 1;
      // Runs after the piece before the break is added, since the footer may be that very piece,
      // as in "7\f".
      dropPageFooter(lines);
    } else if (c == '\n' || c == '\r') {
      addPiece(i);
      // CR LF counts as one line end; without this step each would add a blank line and raise the
      // number twice.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = i + 1;
      ++number;
    }
  }
  // Takes a last line that has no line end; text that ends with one gets no extra blank line.
  if (start < bytes.size()) addPiece(bytes.size());
  return lines;
}

}  // namespace pellora::pooltool
