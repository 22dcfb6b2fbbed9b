#pragma once
// Turning terminal input bytes into keys.

#include <cstdint>
#include <vector>

namespace pellora {

enum class KeyName : std::uint8_t {
  Character,  // `code` is the byte: control codes 0-31 and 127 as they came, others code page 437
  Enter,
  Backspace,
  Delete,
  Insert,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  CtrlLeft,
  CtrlRight,
  CtrlEnd,
  Escape,
  Function,  // `code` is 1-12
  Unknown,   // a sequence or character the program has no meaning for: the bell
};

struct Key {
  KeyName name = KeyName::Unknown;
  std::uint8_t code = 0;
  friend bool operator==(Key, Key) = default;
};

// Bytes in, keys out. A partial escape sequence waits for more bytes; only silence (timeout())
// decides that a lone Esc was meant. The terminal's answers to queries give no key.
class KeyDecoder {
 public:
  void feed(std::uint8_t byte, std::vector<Key>& out);
  void timeout(std::vector<Key>& out);
  bool pending() const;
  // What is pending can only be the start of a terminal's answer (no key begins so): it waits
  // longer for its end, and silence drops it.
  bool holdsReply() const;

 private:
  std::vector<std::uint8_t> partial_;
};

}  // namespace pellora
