// Reading typed numbers and string values.

#include "terminal/keyboard/typed_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/case_names.h"

namespace pellora {
namespace {

using Status = TypedNumber::Status;

struct NumberCase {
  std::string line;
  Status status;
  float value = 0;
};

class NumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTable, Reads) {
  const TypedNumber number = readTypedNumber(GetParam().line);
  EXPECT_EQ(number.status, GetParam().status) << "«" << GetParam().line << "»";
  if (GetParam().status == Status::Ok) {
    EXPECT_EQ(number.value, GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NumberTable,
    ::testing::Values(NumberCase{"", Status::Ok, 0}, NumberCase{"   ", Status::Ok, 0},
                      NumberCase{"-", Status::Ok, 0}, NumberCase{".", Status::Ok, 0},
                      NumberCase{"  7  ", Status::Ok, 7}, NumberCase{"1 2", Status::Ok, 12},
                      NumberCase{"3.0", Status::Ok, 3}, NumberCase{"-3", Status::Ok, -3},
                      NumberCase{"+ 4", Status::Ok, 4}, NumberCase{".5", Status::Ok, 0.5f},
                      NumberCase{"\t9\n", Status::Ok, 9}, NumberCase{"1\r2", Status::Ok, 12},
                      NumberCase{"&H1", Status::Ok, 1}, NumberCase{"&HFFFF", Status::Ok, -1},
                      NumberCase{"&hff", Status::Ok, 255}, NumberCase{"&H8000", Status::Ok, -32768},
                      NumberCase{"&O17", Status::Ok, 15}, NumberCase{"&17", Status::Ok, 15},
                      NumberCase{"1.5D2", Status::Ok, 150}, NumberCase{"2e-1", Status::Ok, 0.2f},
                      NumberCase{"1 E 2", Status::Ok, 100}, NumberCase{"5%", Status::Ok, 5},
                      NumberCase{"5# ", Status::Ok, 5}, NumberCase{"1E-50", Status::Ok, 0},
                      NumberCase{"0.1", Status::Ok, 0.1f},
                      NumberCase{"16777217", Status::Ok, 16777216},  // rounded to single
                      NumberCase{"abc", Status::Bad}, NumberCase{"1,2", Status::Bad},
                      NumberCase{"12x", Status::Bad}, NumberCase{"1 x", Status::Bad},
                      NumberCase{"1.2.3", Status::Bad}, NumberCase{"5%%", Status::Bad},
                      NumberCase{"&H1G", Status::Bad}, NumberCase{"&8", Status::Bad},
                      NumberCase{"1E39", Status::Error}, NumberCase{"-1E39", Status::Error},
                      NumberCase{std::string(60, '9'), Status::Error},
                      NumberCase{"&H10000", Status::Error}),
    testing::namedByText(&NumberCase::line));

TEST(ReadTypedNumber, OverflowIsTheError) {
  EXPECT_EQ(readTypedNumber("1E39").error, ErrorKind::Overflow);
  EXPECT_EQ(readTypedNumber("3.4E38").value, 3.4e38f);
}

struct StringCase {
  std::string line;
  std::optional<std::string> value;
};

class StringTable : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringTable, Reads) {
  EXPECT_EQ(readTypedString(GetParam().line), GetParam().value) << "«" << GetParam().line << "»";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StringTable,
    ::testing::Values(StringCase{"  b  ", "b"}, StringCase{"", ""}, StringCase{"Ab c", "Ab c"},
                      StringCase{"b,c", std::nullopt}, StringCase{"b,", std::nullopt},
                      StringCase{"\"a,b\"", "a,b"}, StringCase{" \" a \"  ", " a "},
                      StringCase{"\"open", "open"}, StringCase{"\"a\" x", std::nullopt},
                      StringCase{"\"a\",", std::nullopt}, StringCase{"a\"b", "a\"b"}),
    testing::namedByText(&StringCase::line));

}  // namespace
}  // namespace pellora
