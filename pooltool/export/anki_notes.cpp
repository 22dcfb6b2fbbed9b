#include "pooltool/export/anki_notes.h"

#include "formats/figures.h"

namespace pellora::pooltool {

namespace {

constexpr std::string_view kLineBreak = "<br>";

std::string deckName(const Element& element) {
  return "Amateur radio element " + std::to_string(element.number) + " (" +
         std::string(element.name) + ")";
}

std::string front(const ExportQuestion& question, const std::set<std::string>& pictures) {
  std::string text = htmlEscaped(question.id);
  text += kLineBreak;
  text += htmlEscaped(question.question);
  for (const std::string& figure : question.figures) {
    if (!pictures.contains(figure)) continue;
    text += kLineBreak;
    text += "<img src=\"" + htmlEscaped(figureFileName(figure)) + "\">";
  }
  text += kLineBreak;
  for (std::size_t i = 0; i < question.answers.size(); ++i) {
    text += kLineBreak;
    text += static_cast<char>('A' + i);
    text += ") ";
    text += htmlEscaped(question.answers[i]);
  }
  return text;
}

// A key that names no answer is shown as it stands, with no text beside it.
std::string back(const ExportQuestion& question) {
  const std::string* answer = keyAnswer(question);
  return answer ? question.key + ") " + htmlEscaped(*answer) : htmlEscaped(question.key);
}

std::string tags(const ExportQuestion& question, const Element* element) {
  std::string text;
  if (element) text = "element-" + std::to_string(element->number) + ' ';
  return text + "subelement-" + htmlEscaped(question.subelement) + " group-" +
         htmlEscaped(question.group);
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string noteGuid(const Element* element, std::string_view id) {
  std::string guid = "pellora-";
  if (element) guid += "e" + std::to_string(element->number) + '-';
  return guid + std::string(id);
}

std::string ankiNotes(const std::vector<ExportQuestion>& questions, const Element* element,
                      const std::set<std::string>& pictures) {
  std::string text =
      "#separator:tab\n"
      "#html:true\n"
      "#notetype:Basic\n";
  if (element) text += "#deck:" + deckName(*element) + '\n';
  text +=
      "#columns:GUID\tFront\tBack\tTags\n"
      "#guid column:1\n"
      "#tags column:4\n";
  for (const ExportQuestion& question : questions) {
    text += htmlEscaped(noteGuid(element, question.id));
    text += '\t';
    text += front(question, pictures);
    text += '\t';
    text += back(question);
    text += '\t';
    text += tags(question, element);
    text += '\n';
  }
  return text;
}

}  // namespace pellora::pooltool
