// Where the answer history is kept.

#include "pool/history_place.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellora {
namespace {

TEST(HistoryPlace, ItsPlaceIsTheVariableThenTheStateDirectoryThenHome) {
  struct Case {
    const char* history;
    const char* state;
    const char* home;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"/tmp/h.tsv", "/s", "/home/u", "/tmp/h.tsv"},
      {"", "/s", "/home/u", "/s/pellora/history.tsv"},
      {nullptr, "/s/", "/home/u", "/s/pellora/history.tsv"},
      {nullptr, "", "/home/u", "/home/u/.local/state/pellora/history.tsv"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(historyPath(c.history, c.state, c.home), c.path);
}

}  // namespace
}  // namespace pellora
