// The printed exam: one drawn question per group, then the answer key; then the program ends.

#include <array>
#include <deque>
#include <source_location>
#include <string>
#include <string_view>

#include "console/io/channels.h"
#include "console/screen/print_items.h"
#include "console/screen/run_error.h"
#include "pool/channel_lines.h"
#include "pool/group_scan.h"
#include "pool/pool_line.h"
#include "pool/record_body.h"
#include "printing/printing.h"

namespace pellora {
namespace {

constexpr int kQuestionsPerPage = 4;  // on LPT1; the other destinations have no pages

// Small and of fixed size: the key holds one for every printed question.
struct ExamKeyEntry {
  std::array<char, 5> id{};
  char keyLetter = ' ';
  bool hasKeyLetter = false;  // none when the question line ends at its "|"

  std::string_view idText() const { return {id.data(), id.size()}; }
  std::string_view keyLetterText() const {
    return hasKeyLetter ? std::string_view(&keyLetter, 1) : std::string_view();
  }
};

// The current line is a QuestionLine, so it holds all five characters of the id.
ExamKeyEntry keyEntryOf(std::string_view line) {
  ExamKeyEntry entry;
  questionId(line).copy(entry.id.data(), entry.id.size());
  const std::string letter = keyLetter(line);
  entry.hasKeyLetter = !letter.empty();
  if (entry.hasKeyLetter) entry.keyLetter = letter.front();
  return entry;
}

struct PrintedExam {
  PrintDestination destination;
  int questionsOnPage = 0;
  // A place for every printed question: a pool with more than 100 groups gets a longer key,
  // never a key that stops short of the exam or writes past the end of its list. A deque grows
  // in small blocks, without copying or doubling what it holds.
  std::deque<ExamKeyEntry> key;
};

ChannelSink examSink(ChannelTable& channels) {
  return channelSink(channels, kExamChannel);
}

void writeFormFeedLine(PrintSink& sink,
                       std::source_location where = std::source_location::current()) {
  printString(sink, "\x0c", Separator::EndOfStatement, where);
}

void printQuestion(ChannelTable& channels, PrintedExam& exam, const QuestionRecord& record) {
  ChannelSink sink = examSink(channels);
  ++exam.questionsOnPage;
  if (exam.questionsOnPage == kQuestionsPerPage + 1 && exam.destination == PrintDestination::Lpt1) {
    writeFormFeedLine(sink);
    exam.questionsOnPage = 1;
  }
  exam.key.push_back(keyEntryOf(record.questionLine));

  printString(sink, exam.key.back().idText(), Separator::EndOfStatement);
  writeRecordBody(record, sink);
}

// Both channels stay open: the end of the program closes them and writes out what is left.
[[noreturn]] void printAnswerKey(ChannelTable& channels, const PrintedExam& exam) {
  ChannelSink sink = examSink(channels);
  const bool pages = exam.destination == PrintDestination::Lpt1;
  if (pages) writeFormFeedLine(sink);
  printString(sink, "Answer key", Separator::EndOfStatement);
  writeEmptyLine(sink);
  for (const ExamKeyEntry& entry : exam.key) {
    printString(sink, entry.idText(), Separator::Comma);
    printString(sink, " - ", Separator::Comma);
    printString(sink, entry.keyLetterText(), Separator::EndOfStatement);
  }
  if (pages) writeFormFeedLine(sink);
  throw ProgramEnd{};
}

}  // namespace

void printExam(ChannelTable& channels, RandomGenerator& random, PrintDestination destination) {
  PrintedExam exam{destination, 0, {}};
  // A pool read that fails is reported here, where the printed exam reads its pool.
  ChannelLineSource pool(channels, kPoolChannel);
  QuestionRecord drawn;
  while (!pool.atEnd()) {
    if (scanToNextDrawn(pool, random, drawn)) printQuestion(channels, exam, drawn);
  }
  printAnswerKey(channels, exam);
}

}  // namespace pellora
