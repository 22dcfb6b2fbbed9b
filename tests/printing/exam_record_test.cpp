// The printed exam's bytes on generated pools, clean and with stray CR, LF, NUL and Ctrl-Z bytes,
// against a record of those bytes: the scan and the writing may get faster, never different.
//
// The record holds the exit status, the length and a digest of what reached the destination in
// each case; a longer first line only moves the block edges, so it leaves the exam as it is. It was
// made by the program before the scan passed over lines in place; a case whose figures change has
// changed the exam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "print_fixture.h"

namespace pellora::testing {
namespace {

// A small fixed generator, so the pools are the same on every machine.
struct Lcg {
  std::uint32_t state;
  std::uint32_t next(std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  }
};

const std::vector<std::string> kWords{
    "coil", "grid",  "mast", "relay", "tone", "band",   "watt",  "ohm",   "loop", "squelch",
    "key",  "morse", "dial", "probe", "tube", "ladder", "earth", "choke", "[a]",  "x|y"};

std::string words(Lcg& rng, std::uint32_t low, std::uint32_t high) {
  std::string text;
  for (std::uint32_t count = low + rng.next(high - low + 1); count > 0; --count) {
    if (!text.empty()) text += ' ';
    text += kWords[rng.next(static_cast<std::uint32_t>(kWords.size()))];
  }
  return text;
}

// Groups of 0 to 6 questions whose headers mostly tell their size; texts from a word to a few
// hundred characters (past the line rules' 255 and the 512-byte block), notes between groups,
// question lines that end at their bar.
// `titleShift` lengthens the first line, moving every block edge over the lines after it.
std::string generatedPool(std::uint32_t seed, int groups, int titleShift) {
  Lcg rng{seed};
  std::vector<std::string> lines{"Generated pool " + std::to_string(seed) +
                                     std::string(static_cast<std::size_t>(titleShift), '.'),
                                 ""};
  for (int group = 0; group < groups; ++group) {
    const std::uint32_t size = rng.next(7);
    std::uint32_t told = size;
    if (rng.next(8) == 0) told = rng.next(size + 2);
    std::string header = "G" + std::to_string(group % 10) + std::string(1, 'A' + group % 26);
    header += " [   " + std::to_string(told) + "] group " + words(rng, 0, 3);
    lines.push_back(header);
    for (std::uint32_t question = 0; question < size; ++question) {
      std::string line =
          header.substr(0, 3) + std::to_string(question / 10) + std::to_string(question % 10) + "|";
      if (rng.next(10) != 0) line += std::string(1, "ABCDa"[rng.next(5)]) + " ";
      if (rng.next(12) != 0) line += words(rng, 1, rng.next(5) == 0 ? 60 : 14) + "?";
      lines.push_back(line);
      for (int answer = 0; answer < 4; ++answer) {
        lines.push_back(words(rng, 0, rng.next(6) == 0 ? 40 : 9));
      }
    }
    if (rng.next(5) == 0) lines.push_back(rng.next(2) == 0 ? "" : "Note: " + words(rng, 1, 6));
  }
  return poolBytes(lines);
}

enum class StrayPlace {
  Anywhere,      // near line starts, at the edges of the 512-byte blocks, anywhere
  HeaderStarts,  // among the first characters of group headers, or just before them
};

// The offsets of the group header lines of a pool.
std::vector<std::size_t> headerStarts(const std::string& pool) {
  std::vector<std::size_t> starts;
  for (std::size_t start = 0; start < pool.size(); start = pool.find('\n', start) + 1) {
    if (pool.compare(start + 3, 2, " [") == 0) starts.push_back(start);
    if (pool.find('\n', start) == std::string::npos) break;
  }
  return starts;
}

// Stray bytes put into the pool or over its bytes, where the line kinds are told apart and where
// the line ends are found.
std::string withStrayBytes(std::string pool, std::uint32_t seed, int count, bool endMark,
                           StrayPlace place) {
  Lcg rng{seed};
  const std::vector<std::string> strays{"\r", "\n", std::string(1, '\0'), "\r\n", "\n\n\r", "\r\r"};
  for (int n = 0; n < count; ++n) {
    std::size_t at = rng.next(static_cast<std::uint32_t>(pool.size()));
    if (place == StrayPlace::HeaderStarts) {
      const std::vector<std::size_t> starts = headerStarts(pool);
      at = starts[rng.next(static_cast<std::uint32_t>(starts.size()))];
      at = rng.next(4) == 0 ? std::max<std::size_t>(at, 5) - 2 - rng.next(4) : at + rng.next(6);
    } else if (rng.next(2) == 0) {
      const std::size_t lineStart = pool.rfind('\n', at);
      at = (lineStart == std::string::npos ? 0 : lineStart + 1) + rng.next(7);
    } else if (rng.next(3) == 0) {
      at = 512 * (1 + rng.next(static_cast<std::uint32_t>(pool.size() / 512))) - 2 + rng.next(4);
    }
    at = std::min(at, pool.size());
    const std::string& stray = strays[rng.next(static_cast<std::uint32_t>(strays.size()))];
    if (rng.next(3) == 0 && at + stray.size() <= pool.size()) {
      pool.replace(at, stray.size(), stray);
    } else {
      pool.insert(at, stray);
    }
  }
  if (endMark) pool.insert(pool.size() / 2 + rng.next(64), "\x1a");
  return pool;
}

std::uint64_t digest(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char byte : bytes) {
    hash = (hash ^ static_cast<std::uint8_t>(byte)) * 1099511628211ull;
  }
  return hash;
}

struct RecordedExam {
  const char* name;
  std::uint32_t poolSeed;
  int groups;
  std::uint32_t strayCount;  // 0: the pool as generated
  bool endMark;              // a Ctrl-Z in the middle of the pool
  StrayPlace place;
  int titleShift;
  const char* choice;  // "1" LPT1, "3" a file
  int status;
  std::size_t size;
  std::uint64_t digest;
};

const RecordedExam kRecord[] = {
    {"seed 1, 40 groups", 1, 40, 0, false, StrayPlace::Anywhere, 0, "3", 0, 10547,
     0x2528e7d5f03812dbull},
    {"seed 2, 75 groups", 2, 75, 0, false, StrayPlace::Anywhere, 0, "3", 0, 14953,
     0x1c5a4e4a4bbc869cull},
    {"seed 3, 130 groups", 3, 130, 0, false, StrayPlace::Anywhere, 0, "3", 0, 29817,
     0x99e9061a039c6530ull},
    {"seed 4, 12 groups", 4, 12, 0, false, StrayPlace::Anywhere, 0, "3", 0, 2698,
     0xcc6a865533d49efeull},
    {"seed 5, 40 groups", 5, 40, 0, false, StrayPlace::Anywhere, 0, "3", 0, 8194,
     0xfc62a2312c510857ull},
    {"seed 6, 75 groups", 6, 75, 0, false, StrayPlace::Anywhere, 0, "3", 0, 16572,
     0x951af09ca41bb5acull},
    {"seed 7, 130 groups", 7, 130, 0, false, StrayPlace::Anywhere, 0, "3", 0, 28638,
     0xbe57e6d10af75990ull},
    {"seed 8, 12 groups", 8, 12, 0, false, StrayPlace::Anywhere, 0, "3", 0, 2760,
     0x44a1cfc6d35a3733ull},
    {"LPT1, seed 1, 40 groups", 1, 40, 0, false, StrayPlace::Anywhere, 0, "1", 0, 10577,
     0xe1f2a61e6d11a219ull},
    {"LPT1, seed 2, 75 groups", 2, 75, 0, false, StrayPlace::Anywhere, 0, "1", 0, 14995,
     0x78d577b75ce6b978ull},
    {"LPT1, seed 3, 130 groups", 3, 130, 0, false, StrayPlace::Anywhere, 0, "1", 0, 29901,
     0x48bd518e6491f8baull},
    {"seed 1, 130 groups, 2 strays", 1, 130, 2, false, StrayPlace::Anywhere, 0, "3", 0, 31004,
     0x797d4086573aab69ull},
    {"seed 1, 75 groups, 9 strays", 1, 75, 9, false, StrayPlace::Anywhere, 0, "3", 0, 17828,
     0xa8aa748047de5eb5ull},
    {"seed 1, 40 groups, 40 strays", 1, 40, 40, false, StrayPlace::Anywhere, 0, "3", 0, 9418,
     0xf5d98a52405d62e8ull},
    {"seed 1, 75 groups, 5 strays, end mark", 1, 75, 5, true, StrayPlace::Anywhere, 0, "3", 1, 7547,
     0xde83e790529a3b10ull},
    {"seed 2, 12 groups, 2 strays", 2, 12, 2, false, StrayPlace::Anywhere, 0, "3", 0, 2739,
     0x82e539d186793df0ull},
    {"seed 2, 130 groups, 9 strays", 2, 130, 9, false, StrayPlace::Anywhere, 0, "3", 0, 23705,
     0x83c20556909a8096ull},
    {"seed 2, 75 groups, 40 strays", 2, 75, 40, false, StrayPlace::Anywhere, 0, "3", 0, 12383,
     0xe744ba285e4004e2ull},
    {"LPT1, seed 2, 130 groups, 5 strays, end mark", 2, 130, 5, true, StrayPlace::Anywhere, 0, "1",
     1, 11615, 0x9e7e80c824550ae8ull},
    {"seed 3, 40 groups, 2 strays", 3, 40, 2, false, StrayPlace::Anywhere, 0, "3", 0, 9740,
     0x1aa4f2c3b9c52c83ull},
    {"seed 3, 12 groups, 9 strays", 3, 12, 9, false, StrayPlace::Anywhere, 0, "3", 0, 1726,
     0x71f1e0dab6e5c955ull},
    {"seed 3, 130 groups, 40 strays", 3, 130, 40, false, StrayPlace::Anywhere, 0, "3", 0, 27866,
     0xa1948fa8ace1d7c8ull},
    {"seed 3, 12 groups, 5 strays, end mark", 3, 12, 5, true, StrayPlace::Anywhere, 0, "3", 0, 536,
     0xb06b28cc3ec99621ull},
    {"seed 4, 75 groups, 2 strays", 4, 75, 2, false, StrayPlace::Anywhere, 0, "3", 0, 16875,
     0xf5f2e95a61acb25aull},
    {"seed 4, 40 groups, 9 strays", 4, 40, 9, false, StrayPlace::Anywhere, 0, "3", 0, 7518,
     0xf4789e6c0bdd3fd9ull},
    {"seed 4, 12 groups, 40 strays", 4, 12, 40, false, StrayPlace::Anywhere, 0, "3", 0, 1231,
     0xa8d94729013549a9ull},
    {"LPT1, seed 4, 40 groups, 5 strays, end mark", 4, 40, 5, true, StrayPlace::Anywhere, 0, "1", 0,
     3772, 0xab68034797c95261ull},
    {"seed 5, 130 groups, 2 strays", 5, 130, 2, false, StrayPlace::Anywhere, 0, "3", 0, 30353,
     0x12fc37f5475c0a34ull},
    {"seed 5, 75 groups, 9 strays", 5, 75, 9, false, StrayPlace::Anywhere, 0, "3", 0, 14921,
     0x9ec0d125b804be2bull},
    {"seed 5, 40 groups, 40 strays", 5, 40, 40, false, StrayPlace::Anywhere, 0, "3", 0, 7225,
     0x175b13b4ffd90c55ull},
    {"seed 5, 75 groups, 5 strays, end mark", 5, 75, 5, true, StrayPlace::Anywhere, 0, "3", 0, 7580,
     0x19a833d9db756b7bull},
    {"seed 6, 12 groups, 2 strays", 6, 12, 2, false, StrayPlace::Anywhere, 0, "3", 0, 1783,
     0x334cc326606945e2ull},
    {"seed 6, 130 groups, 9 strays", 6, 130, 9, false, StrayPlace::Anywhere, 0, "3", 0, 27462,
     0xe8073dc11b8bdbe4ull},
    {"seed 6, 75 groups, 40 strays", 6, 75, 40, false, StrayPlace::Anywhere, 0, "3", 0, 14965,
     0xee839e120d1351aeull},
    {"LPT1, seed 6, 130 groups, 5 strays, end mark", 6, 130, 5, true, StrayPlace::Anywhere, 0, "1",
     0, 14275, 0xeec43e8dc8da5442ull},
    {"seed 7, 40 groups, 2 strays", 7, 40, 2, false, StrayPlace::Anywhere, 0, "3", 0, 9751,
     0x73914af84e329468ull},
    {"seed 7, 12 groups, 9 strays", 7, 12, 9, false, StrayPlace::Anywhere, 0, "3", 0, 2755,
     0xcdc70ca745e286ffull},
    {"seed 7, 130 groups, 40 strays", 7, 130, 40, false, StrayPlace::Anywhere, 0, "3", 0, 27054,
     0x53ae660ebb69c2b4ull},
    {"seed 7, 12 groups, 5 strays, end mark", 7, 12, 5, true, StrayPlace::Anywhere, 0, "3", 1, 753,
     0x011218569ef848d0ull},
    {"seed 8, 75 groups, 2 strays", 8, 75, 2, false, StrayPlace::Anywhere, 0, "3", 1, 13385,
     0x72804ff071097c67ull},
    {"seed 8, 40 groups, 9 strays", 8, 40, 9, false, StrayPlace::Anywhere, 0, "3", 0, 7146,
     0xe7199c3468e28735ull},
    {"seed 8, 12 groups, 40 strays", 8, 12, 40, false, StrayPlace::Anywhere, 0, "3", 0, 577,
     0x21f82a8cb38c3b7aull},
    {"LPT1, seed 8, 40 groups, 5 strays, end mark", 8, 40, 5, true, StrayPlace::Anywhere, 0, "1", 0,
     3443, 0xd9553c9e3532f6fdull},
    {"seed 1, 40 groups, title 1 longer", 1, 40, 0, false, StrayPlace::Anywhere, 1, "3", 0, 10547,
     0x2528e7d5f03812dbull},
    {"seed 1, 40 groups, title 2 longer", 1, 40, 0, false, StrayPlace::Anywhere, 2, "3", 0, 10547,
     0x2528e7d5f03812dbull},
    {"seed 1, 40 groups, title 3 longer", 1, 40, 0, false, StrayPlace::Anywhere, 3, "3", 0, 10547,
     0x2528e7d5f03812dbull},
    {"seed 1, 40 groups, title 4 longer", 1, 40, 0, false, StrayPlace::Anywhere, 4, "3", 0, 10547,
     0x2528e7d5f03812dbull},
    {"seed 1, 40 groups, title 5 longer", 1, 40, 0, false, StrayPlace::Anywhere, 5, "3", 0, 10547,
     0x2528e7d5f03812dbull},
    {"seed 1, 40 groups, title 6 longer", 1, 40, 0, false, StrayPlace::Anywhere, 6, "3", 0, 10547,
     0x2528e7d5f03812dbull},
    {"seed 1, 40 groups, title 7 longer", 1, 40, 0, false, StrayPlace::Anywhere, 7, "3", 0, 10547,
     0x2528e7d5f03812dbull},
    {"seed 1, 40 groups, title 8 longer", 1, 40, 0, false, StrayPlace::Anywhere, 8, "3", 0, 10547,
     0x2528e7d5f03812dbull},
    {"seed 1, 40 groups, 12 strays at headers", 1, 40, 12, false, StrayPlace::HeaderStarts, 0, "3",
     0, 8947, 0x0e68d35e09925219ull},
    {"seed 2, 40 groups, 12 strays at headers", 2, 40, 12, false, StrayPlace::HeaderStarts, 0, "3",
     1, 7034, 0xfbed46ed0e3ee2d2ull},
    {"seed 3, 40 groups, 12 strays at headers", 3, 40, 12, false, StrayPlace::HeaderStarts, 0, "3",
     0, 7488, 0x6d14ee3a2f54fc46ull},
    {"seed 4, 40 groups, 12 strays at headers", 4, 40, 12, false, StrayPlace::HeaderStarts, 0, "3",
     0, 7357, 0x3c6f1bc4a8c55ba7ull},
    {"seed 5, 40 groups, 12 strays at headers", 5, 40, 12, false, StrayPlace::HeaderStarts, 0, "3",
     0, 7375, 0xbc8d20e7c4fb07b7ull},
    {"seed 6, 40 groups, 12 strays at headers", 6, 40, 12, false, StrayPlace::HeaderStarts, 0, "3",
     0, 8299, 0xc0ae1bc72449de0aull},
    {"seed 7, 40 groups, 12 strays at headers", 7, 40, 12, false, StrayPlace::HeaderStarts, 0, "3",
     0, 7931, 0x2f30a642e0fb16f8ull},
    {"seed 8, 40 groups, 12 strays at headers", 8, 40, 12, false, StrayPlace::HeaderStarts, 0, "3",
     0, 7582, 0x034032d2fe52f3e3ull},
};

std::string poolOf(const RecordedExam& c) {
  const std::string pool = generatedPool(c.poolSeed, c.groups, c.titleShift);
  if (c.strayCount == 0 && !c.endMark) return pool;
  return withStrayBytes(pool, c.poolSeed * 31 + c.strayCount, static_cast<int>(c.strayCount),
                        c.endMark, c.place);
}

TEST(ExamRecord, EveryPoolGivesTheRecordedExam) {
  for (const RecordedExam& c : kRecord) {
    TempDir dir;
    const PrintRun run = printFromTech(dir, poolOf(c), {.choice = c.choice});
    const std::string& exam = std::string(c.choice) == "1" ? run.lpt1 : run.examFile;
    EXPECT_EQ(run.result.status, c.status) << c.name;
    EXPECT_EQ(exam.size(), c.size) << c.name;
    EXPECT_EQ(digest(exam), c.digest) << c.name;
  }
}

}  // namespace
}  // namespace pellora::testing
