// pellora-pool figure: the picture handed to the terminal's display, or the line that names its
// file where there is none that shows it.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

using testing::contains;
using testing::runToolOn;
using testing::ToolOutput;

// Shows what it is given, or says it cannot, and keeps what it was given.
struct RecordingDisplay final : FigureDisplay {
  explicit RecordingDisplay(bool shows_) : shows(shows_) {}
  bool show(const std::string& title, const std::filesystem::path& file) override {
    titles.push_back(title);
    files.push_back(file);
    return shows;
  }
  bool shows;
  std::vector<std::string> titles;
  std::vector<std::filesystem::path> files;
};

ToolOutput runFigureCommand(const std::vector<std::string>& words, FigureDisplay* display) {
  std::ostringstream out, err;
  ToolOutput result;
  result.status = runTool(words, out, err, {}, UserState{}, display);
  result.out = out.str();
  result.err = err.str();
  return result;
}

TEST(FigureCommand, ShowsThePictureOrNamesItsFile) {
  const pellora::testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Figures");
  dir.write("Figures/t-1.png", "a picture");
  const std::string where = dir.path().string();
  const std::string line = "Figure T-1: " + where + "/Figures/t-1.png";
  for (const char* name : {"T-1", "t-1"}) {
    RecordingDisplay shows(true);
    const ToolOutput shown = runFigureCommand({"figure", name, where}, &shows);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "");
    EXPECT_EQ(shows.titles, std::vector<std::string>{line});
    EXPECT_EQ(shows.files, std::vector<std::filesystem::path>{dir.path() / "Figures/t-1.png"});
  }
  // A terminal that cannot show it, or no terminal at all: the line alone.
  RecordingDisplay cannot(false);
  EXPECT_EQ(runFigureCommand({"figure", "T-1", where}, &cannot).out, line + "\n");
  const ToolOutput named = runToolOn({"figure", "T-1", where});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.out, line + "\n");
}

TEST(FigureCommand, AMissingPictureOrABadNameIsSaid) {
  const pellora::testing::TempDir dir;
  const ToolOutput missing = runToolOn({"figure", "T-9", dir.path().string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_TRUE(contains(missing.err, "pellora-pool: no picture of figure T-9: " +
                                        dir.path().string() + "/figures/T-9.png is not there"))
      << missing.err;
  const ToolOutput bad = runToolOn({"figure", "T1"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(contains(bad.err, "'T1' is no figure name")) << bad.err;
  EXPECT_TRUE(contains(bad.err, "usage: pellora-pool figure NAME [DIR]")) << bad.err;
  EXPECT_EQ(runToolOn({"figure"}).status, 2);
}

}  // namespace
}  // namespace pellora::pooltool
