#pragma once
// The answer key of a printed exam: the id and key letter of every printed question, in print
// order, a few bytes each however many groups the pool has.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pellora {

class ExamKey {
 public:
  static constexpr std::size_t kIdLength = 5;

  // `id` is characters 1-5 of a QuestionLine (all five are there), `keyLetter` its character 7:
  // one character, or none when the line ends at its "|".
  void add(std::string_view id, std::string_view keyLetter);
  // `visit(id, keyLetter)` for every entry, in the order they were added.
  template <typename Visit>
  void forEach(Visit visit) const;
  // What the entries take.
  std::size_t bytes() const { return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlock + used_; }

 private:
  // Each entry is a lead byte, the characters of its id after those it shares with the id before
  // it (its last two, when they are digits, as one byte of 0 to 99), and its key letter when that
  // is none of A to D. Pools number their questions in order: two ids in a row share most of
  // their characters ("T1A05", "T1B02"), so an entry takes three bytes or fewer.
  static constexpr unsigned kSharedBits = 3;  // the lead byte: characters shared with the id before
  static constexpr std::uint8_t kNoLetter = 0;
  static constexpr std::uint8_t kOtherLetter = 5;   // 1 to 4 stand for A to D
  static constexpr std::uint8_t kDigitPair = 0x40;  // the last two characters are one byte
  static constexpr std::size_t kPairPlace = 3;
  // Grows a block of a few kilobytes at a time, without copying or doubling what it holds; blocks
  // that size keep the small allocations of the exam from settling between them.
  static constexpr std::size_t kBlock = 4096;
  using Block = std::array<std::uint8_t, kBlock>;
  void push(std::uint8_t byte);
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t used_ = kBlock;  // bytes of the last block in use
  std::array<char, kIdLength> last_{};
};

template <typename Visit>
void ExamKey::forEach(Visit visit) const {
  const std::size_t total = bytes();
  std::size_t at = 0;
  auto next = [&] {
    const std::uint8_t byte = (*blocks_[at / kBlock])[at % kBlock];
    ++at;
    return byte;
  };
  std::array<char, kIdLength> id{};
  while (at < total) {
    const std::uint8_t lead = next();
    const std::size_t shared = lead & ((1u << kSharedBits) - 1);
    const bool digitPair = (lead & kDigitPair) != 0;
    for (std::size_t place = shared; place < (digitPair ? kPairPlace : kIdLength); ++place) {
      id[place] = static_cast<char>(next());
    }
    if (digitPair) {
      const std::uint8_t pair = next();
      id[kPairPlace] = static_cast<char>('0' + pair / 10);
      id[kPairPlace + 1] = static_cast<char>('0' + pair % 10);
    }
    char letter = 0;
    const std::uint8_t letterCode = (lead & ~kDigitPair) >> kSharedBits;
    if (letterCode == kOtherLetter) {
      letter = static_cast<char>(next());
    } else if (letterCode != kNoLetter) {
      letter = static_cast<char>('A' + letterCode - 1);
    }
    visit(std::string_view(id.data(), id.size()),
          letterCode == kNoLetter ? std::string_view() : std::string_view(&letter, 1));
  }
}

}  // namespace pellora
