#include "printing/exam_key.h"

#include "ground/characters.h"

namespace pellora {

void ExamKey::push(std::uint8_t byte) {
  if (used_ == kBlock) {
    blocks_.push_back(std::make_unique<Block>());
    used_ = 0;
  }
  (*blocks_.back())[used_++] = byte;
}

void ExamKey::add(std::string_view id, std::string_view keyLetter) {
  std::size_t shared = 0;
  while (shared < kIdLength && shared < id.size() && id[shared] == last_[shared]) ++shared;
  std::uint8_t letterCode = kNoLetter;
  if (!keyLetter.empty()) {
    const char letter = keyLetter.front();
    letterCode =
        letter >= 'A' && letter <= 'D' ? static_cast<std::uint8_t>(letter - 'A' + 1) : kOtherLetter;
  }
  const bool digitPair =
      shared <= kPairPlace && isDigit(id[kPairPlace]) && isDigit(id[kPairPlace + 1]);
  push(
      static_cast<std::uint8_t>(shared | letterCode << kSharedBits | (digitPair ? kDigitPair : 0)));
  for (std::size_t place = shared; place < kIdLength; ++place) last_[place] = id[place];
  for (std::size_t place = shared; place < (digitPair ? kPairPlace : kIdLength); ++place) {
    push(static_cast<std::uint8_t>(id[place]));
  }
  if (digitPair)
    push(static_cast<std::uint8_t>((id[kPairPlace] - '0') * 10 + id[kPairPlace + 1] - '0'));
  if (letterCode == kOtherLetter) push(static_cast<std::uint8_t>(keyLetter.front()));
}

}  // namespace pellora
