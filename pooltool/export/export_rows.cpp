#include "pooltool/export/export_rows.h"

#include "formats/figures.h"
#include "pooltool/output_style.h"

namespace pellora::pooltool {

std::vector<ExportQuestion> exportQuestions(const StudyPool& pool) {
  OutputStyle utf8;
  utf8.utf8 = true;
  std::vector<ExportQuestion> questions;
  questions.reserve(pool.questions.size());
  for (const PoolQuestion& asked : pool.questions) {
    const std::string& line = asked.record.questionLine;
    ExportQuestion question;
    question.id = shownText(asked.id, utf8);
    question.subelement = shownText(subelementOf(asked.id), utf8);
    question.group = shownText(groupIdOf(asked.id), utf8);
    question.question = shownText(questionText(line), utf8);
    for (std::size_t i = 0; i < question.answers.size(); ++i) {
      question.answers[i] = shownText(asked.record.answers[i], utf8);
    }
    question.key = shownText(keyLetter(line), utf8);
    question.figures = citedFigures(questionText(line));
    questions.push_back(std::move(question));
  }
  return questions;
}

const std::string* keyAnswer(const ExportQuestion& question) {
  if (question.key.size() != 1 || question.key[0] < 'A' || question.key[0] > 'D') return nullptr;
  return &question.answers[static_cast<std::size_t>(question.key[0] - 'A')];
}

}  // namespace pellora::pooltool
