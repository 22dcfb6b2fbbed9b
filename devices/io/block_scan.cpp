// The scan of each block read, and the lines passed over by it. A pool's blocks nearly all hold
// plain text and CR LF pairs alone: there every line is known to end at its pair, and the lines
// that a scan passes over are counted off a list of those pairs rather than walked one by one.

#include "devices/io/block_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PELLORA_WIDE_SCAN 1
// The C library has already asked the processor what it has, at load: asking it again through the
// compiler's runtime would run that runtime's own probe at every start, and each CPUID traps in a
// virtual machine. The header is written in C: GCC takes its `_Bool` in C++, clang does not, so a
// clang build asks the compiler's runtime.
#if __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>
#define PELLORA_FEATURES_FROM_LIBC 1
#endif
#else
#define PELLORA_WIDE_SCAN 0
#endif

namespace pellora {
namespace {

constexpr std::size_t kWordBits = 64;
constexpr std::size_t kWords = kBlockSize / kWordBits;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << (kWordBits - 1);
constexpr int kPlacesAtOnce = 2;  // the room after the list in the channel holds as many
static_assert(std::tuple_size_v<decltype(Channel::pairedLineEnds)> >=
              kBlockSize / 2 + kPlacesAtOnce);

// The CR LF pairs of a block: bit i of word i / 64 for a CR at i whose LF is at i + 1.
using PairBits = std::array<std::uint64_t, kWords>;

// The CR LF pairs among the sixteen bytes at `at`. The byte after the sixteen is read too; the
// buffer has room for it.
inline unsigned pairBits(const char* at) {
  return truthBits((sixteenBytesAt(at) == 13) & (sixteenBytesAt(at + 1) == 10));
}

// The bits of the block, sixteen bytes at a time.
void markNarrow(Channel& channel, PairBits& pairs) {
  const auto* bytes = reinterpret_cast<const char*>(channel.buffer.data());
  for (std::size_t at = 0; at < channel.filled; at += kWordBits) {
    std::uint64_t controls = 0;
    std::uint64_t ends = 0;
    for (std::size_t part = 0; part < kWordBits; part += 16) {
      controls |= std::uint64_t{controlBits(bytes + at + part)} << part;
      ends |= std::uint64_t{pairBits(bytes + at + part)} << part;
    }
    channel.controls[at / kWordBits] = controls;
    pairs[at / kWordBits] = ends;
  }
}

// The bits at `from` and after it in a word; none from 64 on.
constexpr std::uint64_t bitsFrom(std::size_t from) {
  return from >= kWordBits ? 0 : ~std::uint64_t{0} << from;
}

// The scans look at whole words: the bits past the data are cleared, and so is the pair of a CR
// that ends the data, whose LF is not in the block. Only a short block, the last, has any.
inline void clearPastData(Channel& channel, PairBits& pairs) {
  const std::size_t filled = channel.filled;
  if (filled == kBlockSize) {
    pairs[kWords - 1] &= ~(std::uint64_t{1} << (kWordBits - 1));
    return;
  }
  for (std::size_t word = filled / kWordBits; word < kWords; ++word) {
    const std::uint64_t past = bitsFrom(filled - std::min(filled, word * kWordBits));
    channel.controls[word] &= ~past;
    pairs[word] &= ~past;
  }
  if (filled > 0)
    pairs[(filled - 1) / kWordBits] &= ~(std::uint64_t{1} << (filled - 1) % kWordBits);
}

// Lists the pairs before the first control byte that is not one of a pair. A word of a pool's
// block holds a line end or two: two places are written for each word whatever it holds, and only
// the real ones counted, so that the list takes no branch for each line. Inlined into each scan,
// which may count bits with an instruction of its own.
[[gnu::always_inline]] inline void listPairedLines(Channel& channel, PairBits& pairs) {
  clearPastData(channel, pairs);
  std::uint16_t* places = channel.pairedLineEnds.data();
  std::uint64_t carried = 0;  // the LF of a pair whose CR ends the word before
  bool plain = channel.filled == kBlockSize;
  for (std::size_t word = 0; word * kWordBits < channel.filled; ++word) {
    std::uint64_t ends = pairs[word];
    const std::uint64_t odd = channel.controls[word] ^ (ends | ends << 1 | carried);
    carried = ends >> (kWordBits - 1);
    if (odd != 0) ends &= ~bitsFrom(static_cast<std::size_t>(std::countr_zero(odd)));
    const auto base = static_cast<std::uint16_t>(word * kWordBits);
    const auto found = std::popcount(ends);
    for (int place = 0; place < kPlacesAtOnce; ++place) {
      // The top bit keeps the count off its case for no bit at all: a place past the real ones
      // may hold anything.
      places[place] = static_cast<std::uint16_t>(base + std::countr_zero(ends | kTopBit));
      ends &= ends - 1;
    }
    for (int place = kPlacesAtOnce; ends != 0; ++place) {
      places[place] = static_cast<std::uint16_t>(base + std::countr_zero(ends));
      ends &= ends - 1;
    }
    places += found;
    if (odd != 0) {
      plain = false;
      break;
    }
  }
  channel.plainAfterList = plain;
  channel.pairedLines = static_cast<std::size_t>(places - channel.pairedLineEnds.data());
  channel.pairedCursor = 0;
}

#if PELLORA_WIDE_SCAN
[[gnu::target("avx2")]] inline std::uint64_t bitsOf(__m256i truths) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(truths))};
}

// The same, thirty-two bytes at a time, where the processor has AVX2 (and so the count of bits
// as one instruction): this scan of every byte read is the largest single part of a pass over a
// pool.
[[gnu::target("avx2,popcnt,bmi")]] void markWide(Channel& channel) {
  const auto* bytes = reinterpret_cast<const char*>(channel.buffer.data());
  const __m256i lastControl = _mm256_set1_epi8(31);
  const __m256i cr = _mm256_set1_epi8(13);
  const __m256i lf = _mm256_set1_epi8(10);
  PairBits pairs;
  for (std::size_t at = 0; at < channel.filled; at += kWordBits) {
    std::uint64_t controls = 0;
    std::uint64_t ends = 0;
    for (std::size_t part = 0; part < kWordBits; part += 32) {
      const char* from = bytes + at + part;
      const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
      const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 1));
      controls |= bitsOf(_mm256_cmpeq_epi8(_mm256_min_epu8(chunk, lastControl), chunk)) << part;
      ends |= bitsOf(_mm256_and_si256(_mm256_cmpeq_epi8(chunk, cr), _mm256_cmpeq_epi8(after, lf)))
              << part;
    }
    channel.controls[at / kWordBits] = controls;
    pairs[at / kWordBits] = ends;
  }
  listPairedLines(channel, pairs);
}
#endif

}  // namespace

ControlScan bestControlScan() {
#if PELLORA_WIDE_SCAN
  static const ControlScan best = [] {
#ifdef PELLORA_FEATURES_FROM_LIBC
    const bool wide =
        CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(POPCNT) && CPU_FEATURE_ACTIVE(BMI1);
#else
    __builtin_cpu_init();
    const bool wide = __builtin_cpu_supports("avx2") != 0 &&
                      __builtin_cpu_supports("popcnt") != 0 && __builtin_cpu_supports("bmi") != 0;
#endif
    return wide ? ControlScan::Wide : ControlScan::Narrow;
  }();
  return best;
#else
  return ControlScan::Narrow;
#endif
}

void markControls(Channel& channel, ControlScan scan) {
#if PELLORA_WIDE_SCAN
  if (scan == ControlScan::Wide) {
    markWide(channel);
    return;
  }
#endif
  (void)scan;
  PairBits pairs;
  markNarrow(channel, pairs);
  listPairedLines(channel, pairs);
}

int passOverPairedLines(Channel& channel, int most) {
  if (channel.endOfData || most <= 0) return 0;
  const std::size_t first = pairedLineFromNext(channel);
  const std::size_t passed = std::min(static_cast<std::size_t>(most), channel.pairedLines - first);
  if (passed > 0) {
    channel.next = channel.pairedLineEnds[first + passed - 1] + kLineEnd.size();
    channel.pairedCursor = first + passed;
  }
  return static_cast<int>(passed);
}

bool findPairedLineThat(Channel& channel, LineStartTest test) {
  if (channel.endOfData) return false;
  const auto mark = static_cast<std::uint8_t>(test.mark);
  for (std::size_t line = pairedLineFromNext(channel); line < channel.pairedLines; ++line) {
    const std::size_t end = channel.pairedLineEnds[line];
    if (end - channel.next >= test.length &&
        channel.buffer[channel.next + test.length - 1] == mark) {
      channel.pairedCursor = line;
      return true;
    }
    channel.next = end + kLineEnd.size();
  }
  channel.pairedCursor = channel.pairedLines;
  return false;
}

}  // namespace pellora
