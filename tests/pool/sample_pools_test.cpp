// The sample pools must keep the layout that the exam pick relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/pool_file.h"

namespace pellora {
namespace {

std::vector<std::string> poolLines(const std::string& name) {
  const char* source = std::getenv("PELLORA_SOURCE_DIR");
  const std::filesystem::path path =
      std::filesystem::path(source != nullptr ? source : ".") / "examples" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << name << ": every line ends CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(lines.back().find('\n'), std::string::npos) << name << ": " << lines.back();
    start = end + 2;
  }
  return lines;
}

struct PoolShape {
  int groups = 0;
  int questions = 0;
  std::size_t longestQuestion = 0;
  std::size_t longestAnswer = 0;
};

// Checks the layout rules line by line and reports what the pool holds.
PoolShape checkLayout(const std::string& name) {
  const std::vector<std::string> lines = poolLines(name);
  PoolShape shape;
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string& line = lines[i];
    if (!isGroupHeader(line)) {
      EXPECT_FALSE(isQuestionLine(line)) << name << ": a question outside a group: " << line;
      ++i;
      continue;
    }
    EXPECT_FALSE(isQuestionLine(line)) << name << ": " << line;
    const int size = static_cast<int>(groupSize(line));
    EXPECT_GE(size, 1) << name << ": " << line;
    ++shape.groups;
    ++i;
    for (int record = 0; record < size; ++record, i += 5) {
      EXPECT_LE(i + 5, lines.size()) << name << ": group " << line << " runs past the end";
      if (i + 5 > lines.size()) return shape;
      const std::string& question = lines[i];
      EXPECT_TRUE(isQuestionLine(question)) << name << ": " << question;
      const std::string key(keyLetter(question));
      EXPECT_TRUE(key == "A" || key == "B" || key == "C" || key == "D") << name << ": " << question;
      shape.longestQuestion = std::max(shape.longestQuestion, question.size());
      for (std::size_t answer = i + 1; answer < i + 5; ++answer) {
        EXPECT_FALSE(isGroupHeader(lines[answer])) << name << ": " << lines[answer];
        EXPECT_FALSE(isQuestionLine(lines[answer])) << name << ": " << lines[answer];
        shape.longestAnswer = std::max(shape.longestAnswer, lines[answer].size() + 3);
      }
      ++shape.questions;
    }
    // The size counts every record: no question follows the last one.
    if (i < lines.size()) {
      EXPECT_FALSE(isQuestionLine(lines[i])) << name << ": " << lines[i];
    }
  }
  return shape;
}

TEST(SamplePools, KeepTheLayoutTheExamPickReliesOn) {
  const struct {
    const char* name;
    int leastGroups;
  } pools[] = {{"tech.txt", 10}, {"GENERAL.txt", 5}, {"extra.txt", 5}};
  for (const auto& pool : pools) {
    const PoolShape shape = checkLayout(pool.name);
    EXPECT_GE(shape.groups, pool.leastGroups) << pool.name;
    EXPECT_GT(shape.questions, shape.groups) << pool.name;
    EXPECT_GT(shape.longestQuestion, 70u) << pool.name << ": some question wraps";
    EXPECT_GT(shape.longestAnswer, 60u) << pool.name << ": some answer wraps";
  }
  EXPECT_GT(checkLayout("tech.txt").longestAnswer, 151u) << "an answer of three lines";
}

}  // namespace
}  // namespace pellora
