// The key decoder, from a table of byte strings and the keys they give.

#include "terminal/keyboard/keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/key_values.h"

namespace pellora {
namespace {

using testing::ch;
using testing::fn;
using testing::named;

const Key kUnknown = named(KeyName::Unknown);

std::vector<Key> decode(KeyDecoder& decoder, std::string_view bytes) {
  std::vector<Key> keys;
  for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte), keys);
  return keys;
}

std::vector<Key> decode(std::string_view bytes) {
  KeyDecoder decoder;
  return decode(decoder, bytes);
}

struct DecodeCase {
  std::string bytes;
  std::vector<Key> keys;
};

// Failures show the bytes, with control and high bytes escaped.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  for (char byte : c.bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code >= 0x7f) {
      *os << "\\x" << std::hex << static_cast<int>(code) << std::dec;
    } else {
      *os << byte;
    }
  }
}

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, GivesTheKeysAndNothingPending) {
  KeyDecoder decoder;
  EXPECT_EQ(decode(decoder, GetParam().bytes), GetParam().keys);
  EXPECT_FALSE(decoder.pending());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeTable,
    ::testing::Values(
        // Single bytes.
        DecodeCase{"aZ~ ", {ch('a'), ch('Z'), ch('~'), ch(' ')}},
        DecodeCase{"\r", {named(KeyName::Enter)}},
        DecodeCase{"\x08\x7f", {named(KeyName::Backspace), named(KeyName::Backspace)}},
        DecodeCase{std::string("\x03\x09\x0a\x00", 4), {ch(3), ch(9), ch(10), ch(0)}},
        // UTF-8 into code page 437; what the code page cannot show is unknown.
        DecodeCase{"\xc3\xa9", {ch(130)}}, DecodeCase{"\xc3\xa9x", {ch(130), ch('x')}},
        DecodeCase{"\xe2\x82\xac", {kUnknown}},    // the euro sign
        DecodeCase{"\xe2\x98\xba", {kUnknown}},    // a glyph of a control code
        DecodeCase{"\xc0\xa9", {kUnknown}},        // overlong
        DecodeCase{"\x80", {kUnknown}},            // stray continuation
        DecodeCase{"\xc3x", {kUnknown, ch('x')}},  // cut short
        DecodeCase{"\xed\xa0\x80", {kUnknown}},    // a surrogate
        // Arrows, Home and End in every spelling.
        DecodeCase{"\x1b[A\x1b[B\x1b[C\x1b[D",
                   {named(KeyName::Up), named(KeyName::Down), named(KeyName::Right),
                    named(KeyName::Left)}},
        DecodeCase{"\x1bOA\x1bOD", {named(KeyName::Up), named(KeyName::Left)}},
        DecodeCase{"\x1b[H\x1b[1~\x1b[7~\x1bOH",
                   {named(KeyName::Home), named(KeyName::Home), named(KeyName::Home),
                    named(KeyName::Home)}},
        DecodeCase{
            "\x1b[F\x1b[4~\x1b[8~\x1bOF",
            {named(KeyName::End), named(KeyName::End), named(KeyName::End), named(KeyName::End)}},
        DecodeCase{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
                   {named(KeyName::Insert), named(KeyName::Delete), named(KeyName::PageUp),
                    named(KeyName::PageDown)}},
        // Function keys.
        DecodeCase{"\x1bOP\x1bOQ\x1bOR\x1bOS", {fn(1), fn(2), fn(3), fn(4)}},
        DecodeCase{"\x1b[11~\x1b[14~", {fn(1), fn(4)}},
        DecodeCase{"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
                   {fn(5), fn(6), fn(7), fn(8), fn(9), fn(10), fn(11), fn(12)}},
        DecodeCase{"\x1b[[A\x1b[[E", {fn(1), fn(5)}},  // the Linux console
        // Modifiers: the parameter minus 1 is Shift 1, Alt 2, Ctrl 4.
        DecodeCase{"\x1b[1;5D\x1b[1;5C", {named(KeyName::CtrlLeft), named(KeyName::CtrlRight)}},
        DecodeCase{"\x1b[1;5F\x1b[4;5~\x1b[8;5~",
                   {named(KeyName::CtrlEnd), named(KeyName::CtrlEnd), named(KeyName::CtrlEnd)}},
        DecodeCase{"\x1b[1;2D\x1b[1;6C", {named(KeyName::Left), named(KeyName::CtrlRight)}},
        DecodeCase{"\x1b[1;3D\x1b[1;5A\x1b[3;5~", {kUnknown, kUnknown, kUnknown}},
        DecodeCase{"\x1bOd\x1bOc\x1b[8^",  // rxvt
                   {named(KeyName::CtrlLeft), named(KeyName::CtrlRight), named(KeyName::CtrlEnd)}},
        // Whatever the program does not know is one unknown key and nothing typed.
        DecodeCase{"\x1b[M !!", {kUnknown}},                             // X10 mouse report
        DecodeCase{"\x1b[<0;12;5M\x1b[<0;12;5m", {kUnknown, kUnknown}},  // SGR mouse
        DecodeCase{"\x1b[200~hi\x1b[201~", {kUnknown, ch('h'), ch('i'), kUnknown}},
        DecodeCase{"\x1b[99~\x1b[Z", {kUnknown, kUnknown}},
        // The terminal's answers to the picture queries give no key at all.
        DecodeCase{"\x1b[?1;2c1\x1b_Gi=31;OK\x1b\\\r", {ch('1'), named(KeyName::Enter)}},
        DecodeCase{"\x1b[6;20;10t\x1b[4;800;1300tq\x1b[?2;0;1000;1000S", {ch('q')}},
        DecodeCase{"\x1b[?63;1;2;4;6;9;15;16;22;28;29;33;36;38c", {}},  // longer than a key
        DecodeCase{"\x1b_x\x1b[6;5~", {kUnknown, ch('x'), kUnknown}},   // Alt with '_'
        DecodeCase{"\x1b"
                   "a\x1bx",
                   {kUnknown, kUnknown}},                  // Alt with a letter
        DecodeCase{"\x1b\xc3\xa9z", {kUnknown, ch('z')}},  // Alt with a non-ASCII letter
        DecodeCase{"\x1b[1\rq", {kUnknown, named(KeyName::Enter), ch('q')}},  // broken off
        DecodeCase{"\x1b\x1b[A", {named(KeyName::Escape), named(KeyName::Up)}}),
    testing::namedByText(&DecodeCase::bytes));

TEST(KeyDecoder, ALoneEscIsDecidedBySilenceOnly) {
  KeyDecoder decoder;
  EXPECT_TRUE(decode(decoder, "\x1b").empty());
  EXPECT_TRUE(decoder.pending());
  std::vector<Key> keys;
  decoder.timeout(keys);
  EXPECT_EQ(keys, std::vector<Key>{named(KeyName::Escape)});
  EXPECT_FALSE(decoder.pending());
  decoder.timeout(keys);  // nothing pending: nothing more
  EXPECT_EQ(keys.size(), 1u);
}

TEST(KeyDecoder, SilenceInsideASequenceGivesOneUnknownKey) {
  KeyDecoder decoder;
  decode(decoder, "\x1b[1;");
  std::vector<Key> keys;
  decoder.timeout(keys);
  EXPECT_EQ(keys, std::vector<Key>{kUnknown});
  EXPECT_EQ(decode(decoder, "5D"), (std::vector<Key>{ch('5'), ch('D')}));
}

TEST(KeyDecoder, ASequenceSplitAcrossFeedsIsOneKey) {
  const std::string bytes = "\x1b[1;5D\x1bOP\xc3\xa9";
  const std::vector<Key> whole = decode(bytes);
  for (std::size_t split = 1; split < bytes.size(); ++split) {
    KeyDecoder decoder;
    std::vector<Key> keys = decode(decoder, bytes.substr(0, split));
    const std::vector<Key> rest = decode(decoder, bytes.substr(split));
    keys.insert(keys.end(), rest.begin(), rest.end());
    EXPECT_EQ(keys, whole) << "split at " << split;
  }
  EXPECT_EQ(whole, (std::vector<Key>{named(KeyName::CtrlLeft), fn(1), ch(130)}));
}

// An answer split anywhere is no key, and the keys around it stay; one that can only be an
// answer waits for its end beyond the Esc timeout, silence drops it, and a byte that cannot
// go on with it is a key of its own.
TEST(KeyDecoder, AnAnswerInPartsIsNoKeyWhenever) {
  const std::string bytes = "a\x1b[?62;4;22c\x1b_Gi=31;OK\x1b\\\x1b[6;20;10tb";
  for (std::size_t split = 1; split < bytes.size(); ++split) {
    KeyDecoder decoder;
    std::vector<Key> keys = decode(decoder, bytes.substr(0, split));
    const std::vector<Key> rest = decode(decoder, bytes.substr(split));
    keys.insert(keys.end(), rest.begin(), rest.end());
    EXPECT_EQ(keys, (std::vector<Key>{ch('a'), ch('b')})) << "split at " << split;
  }
  KeyDecoder decoder;
  EXPECT_TRUE(decode(decoder, "\x1b[?62").empty());
  EXPECT_TRUE(decoder.holdsReply());
  EXPECT_TRUE(decode(decoder, ";4;22c").empty());
  EXPECT_FALSE(decoder.pending());
  for (const char* begun : {"\x1b", "\x1b[", "\x1b[6;5", "\x1b_"}) {
    decode(decoder, begun);
    EXPECT_TRUE(decoder.pending()) << begun + 1;
    EXPECT_FALSE(decoder.holdsReply()) << begun + 1;  // a key begins so too
    std::vector<Key> keys;
    decoder.timeout(keys);
  }
  std::vector<Key> keys = decode(decoder, "\x1b_Gi=31;O");
  decoder.timeout(keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(decode(decoder, "\x1b[?62;4\r1"), (std::vector<Key>{named(KeyName::Enter), ch('1')}));
}

TEST(KeyDecoder, AnEndlessSequenceIsCutOff) {
  KeyDecoder decoder;
  std::vector<Key> keys = decode(decoder, "\x1b[" + std::string(200, '1'));
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), kUnknown);
  EXPECT_LT(keys.size(), 200u);  // the rest is typed: bounded, never stuck
}

}  // namespace
}  // namespace pellora
