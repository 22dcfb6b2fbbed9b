// Key decoding: single bytes, UTF-8 characters and the escape sequences of VT-style terminals.
//
// The decoder holds the bytes of an unfinished key in `partial_`. Every byte is handled the same
// way whatever read it came in, so a sequence split across reads is still one key; only
// timeout() (silence on the line) decides that an Esc stands alone.

#include "terminal/keyboard/keys.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "ground/digits.h"
#include "terminal/picture/terminal_replies.h"

namespace pellora {
namespace {

constexpr std::uint8_t kEsc = 27;
// Longer than any sequence a terminal sends for a key (mouse reports included); a stream of
// parameter bytes beyond it is given up as one unknown key.
constexpr std::size_t kMaxSequence = 32;

constexpr Key named(KeyName name, std::uint8_t code = 0) {
  return Key{name, code};
}
constexpr Key kUnknown = named(KeyName::Unknown);

// Modifier bits of the xterm parameter (value minus 1).
constexpr int kShift = 1;  // 2 is Alt
constexpr int kCtrl = 4;

// A key addressed by the final byte of CSI or SS3 ("ESC [ 1 ; 5 D", "ESC O H").
struct LetterKey {
  char final;
  Key key;
  Key withCtrl;  // Unknown when Ctrl has no meaning of its own for the key
};

constexpr std::array<LetterKey, 10> kLetterKeys{{
    {'A', named(KeyName::Up), kUnknown},
    {'B', named(KeyName::Down), kUnknown},
    {'C', named(KeyName::Right), named(KeyName::CtrlRight)},
    {'D', named(KeyName::Left), named(KeyName::CtrlLeft)},
    {'H', named(KeyName::Home), kUnknown},
    {'F', named(KeyName::End), named(KeyName::CtrlEnd)},
    {'P', named(KeyName::Function, 1), kUnknown},
    {'Q', named(KeyName::Function, 2), kUnknown},
    {'R', named(KeyName::Function, 3), kUnknown},
    {'S', named(KeyName::Function, 4), kUnknown},
}};

// A key addressed by the number of "ESC [ n ~".
struct NumberedKey {
  int number;
  Key key;
  Key withCtrl;
};

constexpr std::array<NumberedKey, 20> kNumberedKeys{{
    {1, named(KeyName::Home), kUnknown},          {2, named(KeyName::Insert), kUnknown},
    {3, named(KeyName::Delete), kUnknown},        {4, named(KeyName::End), named(KeyName::CtrlEnd)},
    {5, named(KeyName::PageUp), kUnknown},        {6, named(KeyName::PageDown), kUnknown},
    {7, named(KeyName::Home), kUnknown},          {8, named(KeyName::End), named(KeyName::CtrlEnd)},
    {11, named(KeyName::Function, 1), kUnknown},  {12, named(KeyName::Function, 2), kUnknown},
    {13, named(KeyName::Function, 3), kUnknown},  {14, named(KeyName::Function, 4), kUnknown},
    {15, named(KeyName::Function, 5), kUnknown},  {17, named(KeyName::Function, 6), kUnknown},
    {18, named(KeyName::Function, 7), kUnknown},  {19, named(KeyName::Function, 8), kUnknown},
    {20, named(KeyName::Function, 9), kUnknown},  {21, named(KeyName::Function, 10), kUnknown},
    {23, named(KeyName::Function, 11), kUnknown}, {24, named(KeyName::Function, 12), kUnknown},
}};

// SS3 finals that only some terminals send: rxvt's Ctrl-arrows and the keypad's Enter.
struct Ss3Key {
  char final;
  Key key;
};

constexpr std::array<Ss3Key, 5> kSs3Extra{{
    {'a', kUnknown},  // Ctrl-Up
    {'b', kUnknown},  // Ctrl-Down
    {'c', named(KeyName::CtrlRight)},
    {'d', named(KeyName::CtrlLeft)},
    {'M', named(KeyName::Enter)},
}};

std::string_view asText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool isFinal(std::uint8_t byte) {
  return byte >= '@' && byte <= '~';
}
bool isIntermediate(std::uint8_t byte) {
  return byte >= ' ' && byte <= '/';
}

// The key of one complete UTF-8 character: a code page 437 character or, when the code page has
// no such character (or the bytes are not proper UTF-8), Unknown.
Key utf8Key(const std::vector<std::uint8_t>& bytes) {
  const Utf8Char decoded = decodeUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (!decoded.valid) return kUnknown;
  const std::optional<std::uint8_t> code = unicodeToCp437(decoded.codePoint);
  return code ? Key{KeyName::Character, *code} : kUnknown;
}

Key singleByteKey(std::uint8_t byte) {
  if (byte == 13) return named(KeyName::Enter);
  if (byte == 8 || byte == 127) return named(KeyName::Backspace);
  // Other control codes go to the line editor as they are: its table gives them their meaning.
  return Key{KeyName::Character, byte};
}

// Past any key number or modifier there is: a larger parameter only has to stay one.
constexpr int kLargestParameter = 100000;

// The parameters of a CSI sequence, "1;5" -> {1, 5}; missing ones are 0.
struct Parameters {
  std::array<int, 4> values{};
  std::size_t count = 0;
  bool plain = true;  // only digits and ';' (no private marker such as '<' or '?')
};

Parameters parseParameters(const std::uint8_t* begin, const std::uint8_t* end) {
  Parameters parameters;
  if (begin == end) return parameters;
  parameters.count = 1;
  std::string_view text(reinterpret_cast<const char*>(begin),
                        static_cast<std::size_t>(end - begin));
  while (!text.empty()) {
    if (const DigitRun run = leadingDigits(text, kLargestParameter); run.length > 0) {
      parameters.values[parameters.count - 1] = static_cast<int>(run.value);
      text.remove_prefix(run.length);
      continue;
    }
    if (text.front() == ';') {
      if (parameters.count == parameters.values.size()) return Parameters{{}, 0, false};
      ++parameters.count;
    } else {
      parameters.plain = false;
    }
    text.remove_prefix(1);
  }
  return parameters;
}

// Applies the modifier bits: Shift is dropped, Ctrl picks the Ctrl form where the key has one,
// and anything with Alt, or Ctrl without a form of its own, means nothing to the program.
Key modified(Key key, Key withCtrl, int modifiers) {
  modifiers &= ~kShift;
  if (modifiers == 0) return key;
  if (modifiers == kCtrl) return withCtrl;
  return kUnknown;
}

// The modifier bits of an xterm parameter (1 = none, 5 = Ctrl, ...); 0 or 1 mean none.
int modifierBits(int parameter) {
  return parameter > 1 ? parameter - 1 : 0;
}

// A complete CSI sequence: ESC [ parameters intermediates final.
Key csiKey(const std::vector<std::uint8_t>& sequence) {
  const std::uint8_t* begin = sequence.data() + 2;
  const std::uint8_t* end = sequence.data() + sequence.size() - 1;
  const char final = static_cast<char>(sequence.back());
  if (std::any_of(begin, end, isIntermediate)) return kUnknown;
  const Parameters parameters = parseParameters(begin, end);
  if (!parameters.plain || parameters.count > 2) return kUnknown;
  const int modifiers = parameters.count == 2 ? modifierBits(parameters.values[1]) : 0;

  if (final == '~' || final == '^' || final == '$' || final == '@') {
    // rxvt marks Ctrl with '^', Shift with '$' and both with '@' instead of a parameter.
    int bits = modifiers;
    if (final == '^') bits |= kCtrl;
    if (final == '$') bits |= kShift;
    if (final == '@') bits |= kCtrl | kShift;
    if (parameters.count == 0) return kUnknown;
    for (const NumberedKey& numbered : kNumberedKeys) {
      if (numbered.number == parameters.values[0]) {
        return modified(numbered.key, numbered.withCtrl, bits);
      }
    }
    return kUnknown;  // bracketed paste marks (200, 201) and numbers no key has
  }
  // Letter keys carry their modifier as "1;m"; a first parameter other than 1 is not a key.
  if (parameters.count >= 1 && parameters.values[0] > 1) return kUnknown;
  for (const LetterKey& letter : kLetterKeys) {
    if (letter.final == final) return modified(letter.key, letter.withCtrl, modifiers);
  }
  return kUnknown;
}

// A complete SS3 sequence: ESC O parameters final. Some terminals put a modifier digit before
// the final ("ESC O 5 P").
Key ss3Key(const std::vector<std::uint8_t>& sequence) {
  const Parameters parameters =
      parseParameters(sequence.data() + 2, sequence.data() + sequence.size() - 1);
  if (!parameters.plain || parameters.count > 1) return kUnknown;
  const int modifiers = modifierBits(parameters.values[0]);
  const char final = static_cast<char>(sequence.back());
  for (const LetterKey& letter : kLetterKeys) {
    if (letter.final == final) return modified(letter.key, letter.withCtrl, modifiers);
  }
  for (const Ss3Key& extra : kSs3Extra) {
    if (extra.final == final && modifiers == 0) return extra.key;
  }
  return kUnknown;
}

// The Linux console's F1-F5: ESC [ [ A .. E.
Key linuxFunctionKey(std::uint8_t final) {
  if (final >= 'A' && final <= 'E') return named(KeyName::Function, final - 'A' + 1);
  return kUnknown;
}

}  // namespace

bool KeyDecoder::pending() const {
  return !partial_.empty();
}

bool KeyDecoder::holdsReply() const {
  const ReplyMatch match = matchReply(asText(partial_));
  return match.shape == ReplyMatch::Partial && !match.couldBeKey;
}

void KeyDecoder::timeout(std::vector<Key>& out) {
  if (partial_.empty()) return;
  if (holdsReply()) {
    partial_.clear();  // an answer whose end never came: nothing was typed
    return;
  }
  // Silence after a lone Esc: it was the Esc key. Anything longer that stopped half-way (Alt with
  // '[' or 'O', a cut-off character) is one key without a meaning.
  out.push_back(partial_.size() == 1 && partial_[0] == kEsc ? named(KeyName::Escape) : kUnknown);
  partial_.clear();
}

void KeyDecoder::feed(std::uint8_t byte, std::vector<Key>& out) {
  // Finishes the key in progress and starts clean for the next byte.
  const auto finish = [&](Key key) {
    out.push_back(key);
    partial_.clear();
  };

  if (partial_.empty()) {
    if (byte == kEsc) {
      partial_.push_back(byte);
    } else if (byte < 0x80) {
      out.push_back(singleByteKey(byte));
    } else if (utf8SequenceLength(byte) != 0) {
      partial_.push_back(byte);
    } else {
      out.push_back(kUnknown);  // a stray continuation byte or a byte UTF-8 never uses
    }
    return;
  }

  // A UTF-8 character in progress.
  if (partial_[0] != kEsc) {
    if (!isUtf8Continuation(byte)) {
      finish(kUnknown);  // cut short: the new byte begins something of its own
      feed(byte, out);
      return;
    }
    partial_.push_back(byte);
    if (partial_.size() == utf8SequenceLength(partial_[0])) finish(utf8Key(partial_));
    return;
  }

  // The terminal's answers to the picture queries are no keys, whenever they come. One that can
  // only be an answer is held until it ends. One broken off by a control byte is dropped, and
  // that byte begins anew; any other byte makes it a sequence the program does not know.
  const bool heldReply = holdsReply();
  partial_.push_back(byte);
  const ReplyMatch match = matchReply(asText(partial_));
  partial_.pop_back();
  if (match.shape == ReplyMatch::Whole) {
    partial_.clear();
    return;
  }
  if (match.shape == ReplyMatch::Partial && !match.couldBeKey) {
    partial_.push_back(byte);
    return;
  }
  if (heldReply && (byte < ' ' || byte > '~')) {
    partial_.clear();
    feed(byte, out);
    return;
  }

  if (partial_.size() >= kMaxSequence) {
    finish(kUnknown);
    feed(byte, out);
    return;
  }

  if (partial_.size() == 1) {
    if (byte == '[' || byte == 'O' || byte == '_') {
      partial_.push_back(byte);  // '_' may begin kitty's answer
    } else if (byte == kEsc) {
      // Esc pressed twice: the first one stands alone.
      out.push_back(named(KeyName::Escape));
    } else if (byte >= 0x80 && utf8SequenceLength(byte) != 0) {
      partial_.push_back(byte);  // Alt with a non-ASCII character: take the whole character
    } else {
      finish(kUnknown);  // Alt with a key
    }
    return;
  }

  const std::uint8_t introducer = partial_[1];
  if (introducer >= 0x80) {
    // Alt with a UTF-8 character: one unknown key once the character is complete.
    if (!isUtf8Continuation(byte)) {
      finish(kUnknown);
      feed(byte, out);
      return;
    }
    partial_.push_back(byte);
    if (partial_.size() - 1 == utf8SequenceLength(introducer)) finish(kUnknown);
    return;
  }

  // Alt with '_', then a key of its own (kitty's answer went on with 'G').
  if (introducer == '_') {
    finish(kUnknown);
    feed(byte, out);
    return;
  }

  // The X10 mouse report, ESC [ M and three raw bytes.
  if (partial_.size() >= 3 && partial_[2] == 'M' && introducer == '[') {
    partial_.push_back(byte);
    if (partial_.size() == 6) finish(kUnknown);
    return;
  }
  // The Linux console's ESC [ [ x: any byte ends it.
  if (partial_.size() == 3 && partial_[2] == '[' && introducer == '[') {
    finish(linuxFunctionKey(byte));
    return;
  }

  if (byte < ' ' || byte > '~') {
    // A control byte cannot be part of a sequence: the sequence is broken off.
    finish(kUnknown);
    feed(byte, out);
    return;
  }
  if (introducer == '[' && partial_.size() == 2 && byte == '[') {
    partial_.push_back(byte);
    return;
  }
  partial_.push_back(byte);
  if (!isFinal(byte)) return;  // a parameter or intermediate byte: more follows
  if (introducer == '[' && byte == 'M' && partial_.size() == 3) return;  // mouse bytes follow
  finish(introducer == '[' ? csiKey(partial_) : ss3Key(partial_));
}

}  // namespace pellora
