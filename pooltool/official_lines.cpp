/*
 * Splits the bytes of a release into numbered lines and gives each a kind that tells what part it
 * plays. readOfficialLines cuts at line ends and form feeds, has each piece converted, squeezes
 * its blanks and passes it to classify, which fills in the kind and the fields that go with it. A
 * form feed also makes dropPageFooter look back over the lines so far, which works only because
 * they already have their kinds.
 */
#include "pooltool/official_lines.h"

#include <regex>

namespace pellora::pooltool {

namespace {

// Blanks at the ends go and inner runs shrink to one, so "  A.   5 " becomes "A. 5". The patterns
// in classify count on this: they start at the first character and mostly allow a single blank.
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

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A page number as the last line of a page is the page's footer, even inside a question.
void dropPageFooter(std::vector<OfficialLine>& lines) {
  // The last line that is not blank decides, so a number higher up the page stays as it is.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->kind == LineKind::Blank) continue;
    if (line->kind == LineKind::PageNumber) {
      line->kind = LineKind::Blank;
      line->text.clear();
    }
    return;
  }
}

}  // namespace

// The first pattern that fits wins, so the order of the tests is part of the rules. Fields that a
// kind does not use are left untouched.
void classify(OfficialLine& line) {
  static const std::regex separator(R"(^~{2,}$)");
  static const std::regex question(R"(^([A-Z][0-9][A-Z][0-9]{2}) ?\(([^)]*)\) ?(\[.*\])?$)");
  // Searched for, not matched whole, so words may follow "deleted" or "withdrawn".
  static const std::regex withdrawn(R"(^([A-Z][0-9][A-Z][0-9]{2})\b.*\b(deleted|withdrawn)\b)",
                                    std::regex::icase);
  static const std::regex subelement(R"(^SUBELEMENT\b ?([A-Z][0-9])?)", std::regex::icase);
  // "T1A - Title" gives the id "T1A" and the rest "Title"; "T1A01" does not fit, as a separator or
  // the end must follow the third character.
  static const std::regex heading(R"(^([A-Z][0-9][A-Z])(?:$|[ :.-]+(.*)$))");
  static const std::regex answer(R"(^([A-D])[.)](?: (.*))?$)");
  // A bare number in running text fits as well; its place at the end of a page is what makes it a
  // footer.
  static const std::regex pageNumber(R"(^(?:page )?[0-9]+(?: of [0-9]+)?$)", std::regex::icase);

  const std::string& text = line.text;
  std::smatch match;
  if (text.empty()) {
    line.kind = LineKind::Blank;
  } else if (std::regex_match(text, separator)) {
    line.kind = LineKind::Separator;
  } else if (std::regex_match(text, match, question)) {
    line.kind = LineKind::QuestionStart;
    line.id = match[1].str();
    line.key = trimmed(match[2].str());
  } else if (std::regex_search(text, match, withdrawn)) {
    line.kind = LineKind::Withdrawn;
    line.id = match[1].str();
  } else if (std::regex_search(text, match, subelement)) {
    line.kind = LineKind::Subelement;
    line.id = match[1].str();
  } else if (std::regex_match(text, match, heading)) {
    line.kind = LineKind::Heading;
    line.id = match[1].str();
    line.rest = match[2].str();
  } else if (std::regex_match(text, match, answer)) {
    line.kind = LineKind::Answer;
    line.letter = match[1].str()[0];
    line.rest = match[2].str();
  } else if (std::regex_match(text, pageNumber)) {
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
      // Comes after addPiece, so that text directly in front of the form feed counts as the page's
      // last line.
      dropPageFooter(lines);
    } else if (c == '\n' || c == '\r') {
      addPiece(i);
      // "\r\n" is one line end; without the skip the line numbers would run ahead of an editor's.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = i + 1;
      ++number;
    }
  }
  // A last line without a line end still counts, while a file that ends with one gains no empty
  // line.
  if (start < bytes.size()) addPiece(bytes.size());
  return lines;
}

}  // namespace pellora::pooltool
