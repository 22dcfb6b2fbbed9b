// Conversion of release text to the PC character set.

#include "pooltool/import/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace pellora::pooltool {
namespace {

struct FormCase {
  const char* utf8;
  const char* cp437;
};

class Utf8Form : public ::testing::TestWithParam<FormCase> {};

TEST_P(Utf8Form, BecomesItsPcByteOrStandIn) {
  const Cp437Line line = toCp437(GetParam().utf8, SourceEncoding::Utf8);
  EXPECT_EQ(line.text, GetParam().cp437);
  EXPECT_TRUE(line.unmapped.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Form,
    ::testing::Values(FormCase{"plain ASCII [1] |x|", "plain ASCII [1] |x|"},
                      FormCase{"\u2018a\u2019 \u201cb\u201d", "'a' \"b\""},
                      FormCase{"a\u2013b\u2014c\u2212d", "a-b-c-d"},
                      FormCase{"wait\u2026", "wait..."}, FormCase{"caf\u00e9", "caf\x82"},
                      FormCase{"25\u00b0", "25\xf8"},
                      FormCase{"5 \u00b5A",
                               "5 \xe6"
                               "A"},
                      FormCase{"5 \u03bcA",
                               "5 \xe6"
                               "A"},
                      FormCase{"2 k\u03a9", "2 k\xea"}, FormCase{"2 k\u2126", "2 k\xea"},
                      FormCase{"\u00b1 1", "\xf1 1"}, FormCase{"m\u00b2", "m\xfd"},
                      FormCase{"a\u00a0b\tc", "a b c"}, FormCase{"\ufeffab\u00adc", "abc"},
                      FormCase{"a\x1a"
                               "b\x01",
                               "ab"}),
    pellora::testing::namedByText(&FormCase::utf8));

TEST(Utf8Form, CharacterWithoutPcFormIsAQuestionMarkAndNamed) {
  const Cp437Line line = toCp437("\u03bb = c / f", SourceEncoding::Utf8);
  EXPECT_EQ(line.text, "? = c / f");
  ASSERT_EQ(line.unmapped.size(), 1u);
  EXPECT_EQ(line.unmapped[0].codePoint, U'\u03bb');
  EXPECT_EQ(line.unmapped[0].utf8, "\u03bb");
}

TEST(Encoding, ValidUtf8AndAsciiAreUtf8) {
  EXPECT_EQ(detectEncoding("plain"), SourceEncoding::Utf8);
  EXPECT_EQ(detectEncoding("caf\u00e9 \u201cq\u201d"), SourceEncoding::Utf8);
}

TEST(Encoding, InvalidUtf8IsReadAsWindows1252) {
  const std::string saved = "\x93quoted\x94 caf\xe9 \x96 end\x85";
  ASSERT_EQ(detectEncoding(saved), SourceEncoding::Windows1252);
  EXPECT_EQ(toCp437(saved, SourceEncoding::Windows1252).text, "\"quoted\" caf\x82 - end...");
}

TEST(Encoding, OverlongAndSurrogateSequencesAreNotUtf8) {
  EXPECT_EQ(detectEncoding("\xc0\xaf"), SourceEncoding::Windows1252);
  EXPECT_EQ(detectEncoding("\xed\xa0\x80"), SourceEncoding::Windows1252);
  EXPECT_EQ(detectEncoding("\xe2\x80"), SourceEncoding::Windows1252);  // cut short
}

}  // namespace
}  // namespace pellora::pooltool
