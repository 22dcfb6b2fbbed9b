#include "support/case_names.h"

#include <array>
#include <cstdio>
#include <utility>

#include "charset/utf8.h"

namespace pellora::testing {
namespace {

// Words for the characters of typed text and terminal input; the two-byte introducers of key
// sequences first, so that they read as one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 34> kWords{{
    {"\x1b[", "Csi"},  {"\x1bO", "Ss3"},      {" ", "Blank"},  {"\t", "Tab"},
    {"\r", "Cr"},      {"\n", "Lf"},          {"\x1b", "Esc"}, {std::string_view("\0", 1), "Nul"},
    {"-", "Minus"},    {"+", "Plus"},         {".", "Point"},  {",", "Comma"},
    {";", "Semi"},     {":", "Colon"},        {"&", "Amp"},    {"!", "Bang"},
    {"?", "Question"}, {"%", "Percent"},      {"\"", "Quote"}, {"'", "Apostrophe"},
    {"[", "Bracket"},  {"]", "CloseBracket"}, {"<", "Less"},   {">", "Greater"},
    {"(", "Paren"},    {")", "CloseParen"},   {"~", "Tilde"},  {"^", "Caret"},
    {"|", "Bar"},      {"#", "Hash"},         {"$", "Dollar"}, {"*", "Star"},
    {"/", "Slash"},    {"=", "Equals"},
}};

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string hex(unsigned value, int width) {
  std::array<char, 16> digits{};
  std::snprintf(digits.data(), digits.size(), "%0*X", width, value);
  return digits.data();
}

// The word for the character at the front of `text`, and how many bytes it takes.
std::pair<std::string, std::size_t> wordAt(std::string_view text) {
  for (const auto& [spelled, word] : kWords) {
    if (text.starts_with(spelled)) return {std::string(word), spelled.size()};
  }
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead >= 0x80) {
    const Utf8Char decoded = decodeUtf8(text);
    if (decoded.valid)
      return {"U" + hex(static_cast<unsigned>(decoded.codePoint), 4), decoded.length};
  }
  return {"x" + hex(lead, 2), 1};
}

}  // namespace

std::string textCaseName(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  while (!text.empty()) {
    if (!name.empty()) name += '_';
    std::size_t taken = 0;
    while (taken < text.size() && isLetterOrDigit(text[taken])) ++taken;
    if (taken > 0) {
      name.append(text.substr(0, taken));
    } else {
      const auto [word, length] = wordAt(text);
      name += word;
      taken = length;
    }
    text.remove_prefix(taken);
  }
  return name;
}

}  // namespace pellora::testing
