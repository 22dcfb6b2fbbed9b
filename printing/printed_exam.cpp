// The printed exam: one drawn question per group, then the answer key; then the program ends.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "devices/io/channels.h"
#include "formats/figures.h"
#include "formats/pool_file.h"
#include "ground/first_seen.h"
#include "ground/print_items.h"
#include "ground/run_error.h"
#include "pool/answer_order.h"
#include "pool/figure_file.h"
#include "pool/group_scan.h"
#include "pool/record_body.h"
#include "printing/channel_lines.h"
#include "printing/exam_key.h"
#include "printing/printing.h"

namespace pellora {
namespace {

constexpr int kQuestionsPerPage = 4;  // on LPT1; the other destinations have no pages

struct PrintedExam {
  PrintDestination destination = PrintDestination::TextFile;
  int questionsOnPage = 0;
  // A place for every printed question: a pool with more than 100 groups gets a longer key,
  // never a key that stops short of the exam or writes past the end of its list.
  ExamKey key;
  // The figures the printed questions cite, each once, in the order of their first citation:
  // gathered only for an exam channel that prints pictures after the text (the print spooler).
  bool gathersFigures = false;
  std::vector<std::string> figures;
  RecordLayout layout;  // room for the lines of a question as printed, kept from record to record
};

void noteFigures(PrintedExam& exam, const QuestionRecord& record) {
  for (std::string& figure : citedFigures(questionText(record.questionLine))) {
    appendIfNew(exam.figures, std::move(figure));
  }
}

void warnLeftOut(ChannelTable& channels, const std::filesystem::path& file, std::string_view why,
                 std::string_view figure) {
  channels.warnings.push_back("pellora: " + file.string() + ": " + std::string(why) + ": figure " +
                              std::string(figure) + " left out of the printed exam\n");
}

// Why the picture in `file` is none to print, by the bound of every figure (its bytes, and the
// pixels its header gives, which the spooler would decode); "" when it may go.
std::string pictureFault(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return error.message();
  if (std::string fault = figureBytesFault(size); !fault.empty()) return fault;
  std::ifstream in(file, std::ios::binary);
  std::array<char, 64> head{};
  in.read(head.data(), head.size());
  const std::optional<FigurePixels> pixels =
      pngHeaderSize({head.data(), static_cast<std::size_t>(in.gcount())});
  // One that cannot be read at all is named when it is sent.
  if (!pixels) return in.gcount() > 0 ? "not a PNG picture" : "";
  return figurePixelsFault(*pixels);
}

// After the key, the picture of every cited figure that the pool has beside it, each on a page
// of its own. A figure without a file, or with one past the bound of a figure, is left out with
// a word once the terminal is given back: the exam's text still names it.
void addFigurePictures(ChannelTable& channels, const PrintedExam& exam, std::string_view poolFile) {
  for (const std::string& figure : exam.figures) {
    std::optional<std::filesystem::path> file = figureFile(poolFile, figure);
    if (!file) {
      warnLeftOut(channels, figurePlace(poolFile, figure), "No such file or directory", figure);
    } else if (const std::string fault = pictureFault(*file); !fault.empty()) {
      warnLeftOut(channels, *file, fault, figure);
    } else {
      addPicture(channels, kExamChannel, std::move(*file));
    }
  }
}

ChannelSink examSink(ChannelTable& channels) {
  return channelSink(channels, kExamChannel);
}

void writeFormFeedLine(PrintSink& sink,
                       std::source_location where = std::source_location::current()) {
  printString(sink, "\x0c", Separator::EndOfStatement, where);
}

void printQuestion(ChannelTable& channels, PrintedExam& exam, const QuestionRecord& record,
                   const AnswerOrder& order) {
  ChannelSink sink = examSink(channels);
  // The count is looked at before it moves on: a look just after would wait for the move.
  if (exam.questionsOnPage == kQuestionsPerPage && exam.destination == PrintDestination::Lpt1) {
    writeFormFeedLine(sink);
    exam.questionsOnPage = 0;
  }
  ++exam.questionsOnPage;
  const std::string_view id = questionId(record.questionLine);
  exam.key.add(id, shownLetter(order, keyLetter(record.questionLine)));
  if (exam.gathersFigures) noteFigures(exam, record);

  // The whole question goes to the channel at once.
  exam.layout.items.clear();
  exam.layout.items.push_back(lineItem(id));
  layOutRecordBody(record, exam.layout, order);
  sink.writeItems(exam.layout.items);
}

// The drawn records wait in a batch and are printed together. Between two reads of the pool the
// system's own work pushes the printing code out of the processor's caches: a batch pays for
// that once, not once a group. Each record is still read whole before any of it is printed, and
// the exam's bytes are the same as when each is printed at once.
struct DrawnBatch {
  std::array<QuestionRecord, 32> records;
  std::size_t held = 0;
};

// The answers of each in the pool's order, or shuffled from `answerOrder`, record by record.
void printBatch(ChannelTable& channels, PrintedExam& exam, DrawnBatch& batch,
                OrderGenerator* answerOrder) {
  for (std::size_t held = 0; held < batch.held; ++held) {
    const QuestionRecord& record = batch.records[held];
    const AnswerOrder order = answerOrder == nullptr
                                  ? kPoolOrder
                                  : shuffledOrder(answerMoves(record.answers), *answerOrder);
    printQuestion(channels, exam, record, order);
  }
  batch.held = 0;
}

// Both channels stay open: the end of the program closes them and writes out what is left.
void printAnswerKey(ChannelTable& channels, const PrintedExam& exam) {
  ChannelSink sink = examSink(channels);
  const bool pages = exam.destination == PrintDestination::Lpt1;
  if (pages) writeFormFeedLine(sink);
  printString(sink, "Answer key", Separator::EndOfStatement);
  writeEmptyLine(sink);
  exam.key.forEach([&sink](std::string_view id, std::string_view keyLetter) {
    const PrintItem line[] = {
        {id, Separator::Comma, 0, std::source_location::current()},
        {" - ", Separator::Comma, 0, std::source_location::current()},
        {keyLetter, Separator::EndOfStatement, 0, std::source_location::current()},
    };
    sink.writeItems(line);
  });
  if (pages) writeFormFeedLine(sink);
}

}  // namespace

void printExam(ChannelTable& channels, RandomGenerator& random, PrintDestination destination,
               std::string_view poolFile, OrderGenerator* answerOrder) {
  PrintedExam exam;
  exam.destination = destination;
  exam.gathersFigures = takesPictures(channels, kExamChannel);
  // A pool read that fails is reported here, where the printed exam reads its pool.
  ChannelLineSource pool(channels, kPoolChannel);
  DrawnBatch batch;
  for (;;) {
    GroupDraw draw;
    try {
      draw = drawFromNextGroup(pool, random, batch.records[batch.held]);
    } catch (...) {
      // What was drawn before the failure is printed, as it would have been at once.
      printBatch(channels, exam, batch, answerOrder);
      throw;
    }
    if (draw == GroupDraw::PoolEnd) break;
    if (draw == GroupDraw::Question && ++batch.held == batch.records.size()) {
      printBatch(channels, exam, batch, answerOrder);
    }
  }
  printBatch(channels, exam, batch, answerOrder);
  printAnswerKey(channels, exam);
  addFigurePictures(channels, exam, poolFile);
}

}  // namespace pellora
