// The print items as a sink without a line limit takes them, as a disk file does.

#include "ground/print_items.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording_sink.h"

namespace pellora {
namespace {

using testing::RecordingSink;

TEST(UnlimitedSink, ZonesForKeyLine) {
  RecordingSink sink;
  printString(sink, "T1A01", Separator::Comma);
  printString(sink, " - ", Separator::Comma);
  printString(sink, "B", Separator::EndOfStatement);
  EXPECT_EQ(sink.text(), "T1A01" + std::string(9, ' ') + " - " + std::string(11, ' ') + "B\n");
}

TEST(UnlimitedSink, LongItemNeverEndsLine) {
  RecordingSink sink;
  advanceToColumn(sink, 200);
  printString(sink, std::string(100, 'x'), Separator::Comma);
  EXPECT_EQ(sink.text().find('\n'), std::string::npos);
  EXPECT_EQ(sink.column() % 14, 0);
}

TEST(UnlimitedSink, AdvanceWrapsAround255) {
  RecordingSink sink;
  advanceToColumn(sink, 258);  // 257 mod 255 = 2 blanks
  EXPECT_EQ(sink.text(), "  ");
}

}  // namespace
}  // namespace pellora
