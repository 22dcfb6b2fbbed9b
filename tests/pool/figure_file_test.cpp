// Where a figure's file is: figures/ beside the pool file, letter case aside.

#include "pool/figure_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pellora {
namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary directory, removed at the end of the test.
struct Folder {
  fs::path path = fs::temp_directory_path() / ("pellora-figures-" + std::to_string(::getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
  void write(const fs::path& name) const { std::ofstream(path / name) << "picture"; }
};

TEST(FigureFile, IsInTheFiguresFolderBesideThePoolLetterCaseAside) {
  const Folder dir;
  fs::create_directories(dir.path / "pools" / "Figures" / "T-2.png");
  dir.write("pools/Figures/t-1.PNG");
  dir.write("pools/Figures/G7-1.png");
  const fs::path pool = dir.path / "pools" / "tech.txt";
  EXPECT_EQ(figureFile(pool, "T-1"), dir.path / "pools" / "Figures" / "t-1.PNG");
  EXPECT_EQ(figureFile(pool, "G7-1"), dir.path / "pools" / "Figures" / "G7-1.png");
  EXPECT_EQ(figureFile(pool, "T-2"), std::nullopt);  // a directory is no picture
  EXPECT_EQ(figureFile(pool, "T-3"), std::nullopt);
  EXPECT_EQ(figureFile(dir.path / "tech.txt", "T-1"), std::nullopt);
}

TEST(FigureFile, IsFoundBesideAPoolInTheCurrentDirectory) {
  const Folder dir;
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path);
  fs::create_directories("figures");
  dir.write("figures/T-1.png");
  EXPECT_EQ(figureFile("TECH.TXT", "T-1"), fs::path("figures/T-1.png"));
  fs::current_path(previous);
}

TEST(FigureFile, AFiguresFolderIsFoundLetterCaseAsideAndAFileIsNone) {
  const Folder dir;
  EXPECT_FALSE(hasFigureFolder(dir.path));
  dir.write("figures");
  EXPECT_FALSE(hasFigureFolder(dir.path));  // a file of that name holds no pictures
  fs::remove(dir.path / "figures");
  fs::create_directories(dir.path / "FIGURES");
  EXPECT_TRUE(hasFigureFolder(dir.path));
}

}  // namespace
}  // namespace pellora
