// The answer history's line: its fingerprint, its writer and parser, its time and its place.

#include "formats/answer_history.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace pellora {
namespace {

TEST(AnswerHistory, FingerprintIsFnv1aOverTheRecordsLinesEachEndedByALineFeed) {
  const std::array<std::string, 4> answers{"A receiver licence", "An operator licence",
                                           "A business permit", "Nothing at all"};
  // FNV-1a 32 from 0x811c9dc5 by xor then times 16777619, byte by byte, over
  // "T1A01|B Which of these is needed to transmit?\nA receiver licence\n...Nothing at all\n".
  EXPECT_EQ(questionFingerprint("T1A01|B Which of these is needed to transmit?", answers),
            0xcae7da92u);
  // One changed byte of an answer is another fingerprint.
  std::array<std::string, 4> erratum = answers;
  erratum[3] = "Nothing at alL";
  EXPECT_NE(questionFingerprint("T1A01|B Which of these is needed to transmit?", erratum),
            0xcae7da92u);
  // The content's fingerprint leaves the id out: the same under another id, another when the
  // key or an answer changes, and the whole line's hash of what follows the id.
  const std::uint32_t content =
      contentFingerprint("T1A01|B Which of these is needed to transmit?", answers);
  EXPECT_EQ(content, questionFingerprint("|B Which of these is needed to transmit?", answers));
  EXPECT_EQ(contentFingerprint("T7C12|B Which of these is needed to transmit?", answers), content);
  EXPECT_NE(contentFingerprint("T1A01|C Which of these is needed to transmit?", answers), content);
  EXPECT_NE(contentFingerprint("T1A01|B Which of these is needed to transmit?", erratum), content);
  EXPECT_NE(content, questionFingerprint("T1A01|B Which of these is needed to transmit?", answers));
}

TEST(AnswerHistory, ALineIsSevenFieldsSeparatedByTabsEndedByALineFeed) {
  HistoryAnswer answer{"2026-12-22T14:22:05", "T1A01",       "C",        "B",
                       0x0ae7da92u,           RunKind::Exam, 0x00c0ffeeu};
  EXPECT_EQ(historyLine(answer), "2026-12-22T14:22:05\tT1A01\tC\tB\t0ae7da92\texam\t00c0ffee\n");
  answer.answer = "A\tB";
  answer.kind = RunKind::All;
  answer.content.reset();  // as before the content had a fingerprint
  EXPECT_EQ(historyLine(answer), "2026-12-22T14:22:05\tT1A01\tA B\tB\t0ae7da92\tall\n");
}

TEST(AnswerHistory, TheParserReadsWhatTheWriterWrites) {
  const std::vector<HistoryAnswer> answers = {
      {"2026-12-22T14:22:05", "T1A01", "C", "B", 0xcae7da92u, RunKind::Exam},
      {"2027-01-02T00:00:00", "E9H11", "CA", "D", 0, RunKind::All},
      {"2027-01-02T23:59:59", "G1A01", "", "b", 0xffffffffu, RunKind::All},
      {"2027-01-03T08:00:00", "G1A02", "A", "A", 0x12345678u, RunKind::All, 0u},
      {"2027-01-03T08:00:01", "E1A01", "B", "C", 0x12345678u, RunKind::Exam, 0x9abcdef0u},
  };
  for (const HistoryAnswer& answer : answers) {
    std::string line = historyLine(answer);
    line.pop_back();
    const auto read = readHistoryLine(line);
    ASSERT_TRUE(read) << line;
    EXPECT_EQ(read->time, answer.time);
    EXPECT_EQ(read->id, answer.id);
    EXPECT_EQ(read->answer, answer.answer);
    EXPECT_EQ(read->key, answer.key);
    EXPECT_EQ(read->fingerprint, answer.fingerprint);
    EXPECT_EQ(read->kind, answer.kind);
    EXPECT_EQ(read->content, answer.content);
  }
}

TEST(AnswerHistory, LinesOfAnotherShapeAreNotAnswers) {
  for (const char* line : {
           "",
           "2026-12-22T14:22:05\tT1A01\tC\tB\tcae7da92",               // five fields
           "2026-12-22T14:22:05\tT1A01\tC\tB\tcae7da92\texam\textra",  // a seventh not hex
           "2026-12-22T14:22:05\tT1A01\tC\tB\tcae7da92\texam\t",       // an empty seventh
           "2026-12-22T14:22:05\tT1A01\tC\tB\tcae7da92\texam\t0000000a\t0000000b",  // eight
           "2026-12-22T14:22:05\tT1A01\tC\tB\tcae7da92\texam\t0000000A",  // upper-case hex
           "2026-12-22 14:22:05\tT1A01\tC\tB\tcae7da92\texam",            // no T
           "12-22-2026T14:22:05\tT1A01\tC\tB\tcae7da92\texam",
           "2026-12-22T14:22:05\t\tC\tB\tcae7da92\texam",       // no id
           "2026-12-22T14:22:05\tT1A01\tC\tB\tCAE7DA92\texam",  // upper-case hex
           "2026-12-22T14:22:05\tT1A01\tC\tB\tcae7da9\texam",   // seven digits
           "2026-12-22T14:22:05\tT1A01\tC\tB\tcae7da92\tdrill",
           "2026-12-22T14:22:05\tT1A01\tC\tB\tcae7da92\texam\r",
       }) {
    EXPECT_FALSE(readHistoryLine(line)) << line;
  }
}

TEST(AnswerHistory, TimeIsDaysSince1970WithTheTimeOfDayAsTheFraction) {
  EXPECT_DOUBLE_EQ(historyDays("1970-01-01T00:00:00"), 0);
  // One whole day plus 12 of 24 hours gives 1.5.
  EXPECT_DOUBLE_EQ(historyDays("1970-01-02T12:00:00"), 1.5);
  // 2000-03-01: 30 years of 365 days, 7 leap days (1972 ... 1996), then January and the 29 days
  // of February 2000.
  EXPECT_DOUBLE_EQ(historyDays("2000-03-01T06:00:00"), 30 * 365 + 7 + 31 + 29 + 0.25);
  // The arguments run from year to second, and single digits are padded: month 3 becomes 03.
  EXPECT_EQ(historyTime(2026, 3, 5, 9, 7, 2), "2026-03-05T09:07:02");
}

}  // namespace
}  // namespace pellora
