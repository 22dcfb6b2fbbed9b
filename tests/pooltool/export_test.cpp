// pellora-pool export: the escapes of both formats, and the Anki file read back as Anki's text
// import reads it (its "#" header lines, then tab-separated fields of HTML): the notes, their
// fields, tags and GUIDs, the pictures beside it, and an erratum that changes one note only.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pooltool/exit_status.h"
#include "pooltool/export/anki_notes.h"
#include "pooltool/export/csv_table.h"
#include "pooltool/fixture.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::poolBytes;
using pellora::testing::TempDir;
using testing::contains;
using testing::runToolOn;
using testing::ToolOutput;

TEST(Export, HtmlAndCsvEscapes) {
  const struct {
    const char* text;
    const char* html;
    const char* csv;
  } cases[] = {
      {"plain words", "plain words", "plain words"},
      {"", "", ""},
      {"R & L < 1 > 0", "R &amp; L &lt; 1 &gt; 0", "R & L < 1 > 0"},
      {"the \"Q\" code", "the &quot;Q&quot; code", "\"the \"\"Q\"\" code\""},
      {"one, two", "one, two", "\"one, two\""},
      {"a\r\nb", "a\r\nb", "\"a\r\nb\""},
      {"\"", "&quot;", "\"\"\"\""},
      {"<br>", "&lt;br&gt;", "<br>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(htmlEscaped(c.text), c.html) << c.text;
    EXPECT_EQ(csvField(c.text), c.csv) << c.text;
  }
}

// The file as Anki's text import takes it: the "#name:value" lines at its top, then one note a
// line, fields split at the tabs.
struct AnkiFile {
  std::map<std::string, std::string> headers;
  std::vector<std::vector<std::string>> notes;
};

AnkiFile readAnki(const std::string& text) {
  AnkiFile file;
  std::istringstream lines(text);
  bool inHeaders = true;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.ends_with('\r'));
    if (inHeaders && line.starts_with('#')) {
      const std::size_t colon = line.find(':');
      EXPECT_NE(colon, std::string::npos) << line;
      file.headers[line.substr(1, colon - 1)] = line.substr(colon + 1);
      continue;
    }
    inHeaders = false;
    EXPECT_FALSE(line.starts_with('#')) << "a note Anki would take for a comment: " << line;
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    EXPECT_FALSE(fields.empty() || fields.front().starts_with('"')) << line;
    file.notes.push_back(std::move(fields));
  }
  return file;
}

// Three questions: one that cites a figure, one whose texts hold HTML's own characters and a
// byte of code page 437 (0xE6, the micro sign), and one keyed C.
std::vector<std::string> poolLines(const std::string& secondAnswerC) {
  return {
      "SUBELEMENT T5 - CIRCUITS",
      "T5A [    2] Electrical principles",
      "T5A01|B What does the part marked 3 in figure T-1 do?",
      "It stores charge",
      "It limits the current",
      "It turns light into current",
      "It makes a sound",
      "T5A02|D Which reads \"<1 \xe6"
      "A & falling\"?",
      "A reading of 1 A",
      "A reading of 2 A",
      secondAnswerC,
      "All these choices are correct",
      "T5B [    1] Math for electronics",
      "T5B01|C How many milliamperes are 1.5 amperes?",
      "15",
      "150",
      "1,500",
      "15,000",
  };
}

constexpr const char* kPicture = "\x89PNG not really, but bytes to copy";

class AnkiExport : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("tech.txt", poolBytes(poolLines("A reading of 3 A")));
    std::filesystem::create_directories(dir.path() / "figures");
    dir.write("figures/T-1.png", kPicture);
  }
  ToolOutput exportTo(const std::string& out) {
    return runToolOn(
        {"export", "--anki", (dir.path() / "tech.txt").string(), (dir.path() / out).string()});
  }
  TempDir dir;
};

TEST_F(AnkiExport, HeadersNotesFieldsTagsAndGuidsAsTheImportReadsThem) {
  const ToolOutput result = exportTo("deck/tech-anki.txt");
  EXPECT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(result.err, "");
  const AnkiFile file = readAnki(dir.read("deck/tech-anki.txt"));
  const std::map<std::string, std::string> headers = {
      {"separator", "tab"},
      {"html", "true"},
      {"notetype", "Basic"},
      {"deck", "Amateur radio element 2 (Technician)"},
      {"columns", "GUID\tFront\tBack\tTags"},
      {"guid column", "1"},
      {"tags column", "4"},
  };
  EXPECT_EQ(file.headers, headers);
  const std::vector<std::vector<std::string>> notes = {
      {"pellora-e2-T5A01",
       "T5A01<br>What does the part marked 3 in figure T-1 do?<br><img src=\"T-1.png\"><br>"
       "<br>A) It stores charge<br>B) It limits the current<br>C) It turns light into current"
       "<br>D) It makes a sound",
       "B) It limits the current", "element-2 subelement-T5 group-T5A"},
      {"pellora-e2-T5A02",
       "T5A02<br>Which reads &quot;&lt;1 \xc2\xb5"
       "A &amp; falling&quot;?<br><br>A) A reading of "
       "1 A<br>B) A reading of 2 A<br>C) A reading of 3 A<br>D) All these choices are correct",
       "D) All these choices are correct", "element-2 subelement-T5 group-T5A"},
      {"pellora-e2-T5B01",
       "T5B01<br>How many milliamperes are 1.5 amperes?<br><br>A) 15<br>B) 150<br>C) 1,500<br>"
       "D) 15,000",
       "C) 1,500", "element-2 subelement-T5 group-T5B"},
  };
  EXPECT_EQ(file.notes, notes);
  // The picture the first note shows, beside the file, and where Anki wants it.
  EXPECT_EQ(dir.read("deck/T-1.png"), kPicture);
  EXPECT_TRUE(contains(result.out, "Wrote ")) << result.out;
  EXPECT_TRUE(contains(result.out, "T-1.png")) << result.out;
  EXPECT_TRUE(contains(result.out, "collection.media")) << result.out;
  // Where Anki wants them is said in lines that an 80-column terminal shows whole.
  std::istringstream said{result.out.substr(result.out.find("Anki wants"))};
  for (std::string line; std::getline(said, line);) EXPECT_LT(line.size(), 80u) << line;
}

TEST_F(AnkiExport, TheDirectoriesOfTheOutputAreMade) {
  const ToolOutput result = exportTo("anki/notes/technician.txt");
  EXPECT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(readAnki(dir.read("anki/notes/technician.txt")).notes.size(), 3u);
  EXPECT_EQ(dir.read("anki/notes/T-1.png"), kPicture);
  const ToolOutput table = runToolOn({"export", "--csv", (dir.path() / "tech.txt").string(),
                                      (dir.path() / "csv/tech.csv").string()});
  EXPECT_EQ(table.status, kDone) << table.err;
  EXPECT_TRUE(dir.exists("csv/tech.csv"));
}

TEST_F(AnkiExport, AnErratumKeepsEveryGuidAndChangesOnlyItsNote) {
  ASSERT_EQ(exportTo("deck/before.txt").status, kDone);
  dir.write("tech.txt", poolBytes(poolLines("A reading of 3 mA")));
  ASSERT_EQ(exportTo("deck/after.txt").status, kDone);
  const AnkiFile before = readAnki(dir.read("deck/before.txt"));
  const AnkiFile after = readAnki(dir.read("deck/after.txt"));
  EXPECT_EQ(after.headers, before.headers);
  ASSERT_EQ(after.notes.size(), before.notes.size());
  for (std::size_t note = 0; note < before.notes.size(); ++note) {
    EXPECT_EQ(after.notes[note][0], before.notes[note][0]);  // the GUID
    const bool changed = before.notes[note][0] == "pellora-e2-T5A02";
    EXPECT_EQ(after.notes[note][1] != before.notes[note][1], changed) << before.notes[note][0];
    EXPECT_EQ(after.notes[note][2], before.notes[note][2]);
    EXPECT_EQ(after.notes[note][3], before.notes[note][3]);
  }
  EXPECT_TRUE(contains(after.notes[1][1], "C) A reading of 3 mA"));
}

TEST_F(AnkiExport, WithoutAnOutputTheNotesGoToStandardOutputAndThePicturesAreNamed) {
  const ToolOutput result = runToolOn({"export", "--anki", (dir.path() / "tech.txt").string()});
  EXPECT_EQ(result.status, kDone);
  EXPECT_EQ(readAnki(result.out).notes.size(), 3u);
  EXPECT_TRUE(contains(result.err, (dir.path() / "figures").string())) << result.err;
  EXPECT_TRUE(contains(result.err, "collection.media")) << result.err;
}

TEST_F(AnkiExport, WhatTheNotesCannotBeIsSaid) {
  const struct {
    const char* name;
    std::vector<std::string> pool;
    int status;
    bool written;
    const char* err;
  } cases[] = {
      {"an id twice: one GUID for two notes",
       {"T1A [    2] Rules", "T1A01|A Q?", "a", "b", "c", "d", "T1A01|B Q?", "a", "b", "c", "d"},
       kFindings,
       false,
       "holds these ids more than once: T1A01"},
      {"a key that names no answer",
       {"T1A [    1] Rules", "T1A01|x Q?", "a", "b", "c", "d"},
       kFindings,
       true,
       "T1A01: the key \"x\" names none of the answers"},
      {"a figure without its picture",
       {"T1A [    1] Rules", "T1A01|A See figure T-9.", "a", "b", "c", "d"},
       kDone,
       true,
       "figure T-9 (T1A01) has no picture"},
  };
  for (const auto& c : cases) {
    TempDir own;
    own.write("tech.txt", poolBytes(c.pool));
    const ToolOutput result = runToolOn({"export", "--anki", (own.path() / "tech.txt").string(),
                                         (own.path() / "out.txt").string()});
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(own.exists("out.txt"), c.written) << c.name;
    EXPECT_TRUE(contains(result.err, c.err)) << c.name << ": " << result.err;
  }
}

TEST(Export, ACommandLineExportCannotTake) {
  const struct {
    std::vector<std::string> words;
    const char* err;
  } cases[] = {
      {{"export", "tech.txt"}, "pellora-pool: export takes one of --anki and --csv\n"},
      {{"export", "--anki", "--csv", "tech.txt"},
       "pellora-pool: export takes one of --anki and --csv\n"},
      {{"export", "--csv"}, "pellora-pool: export takes a pool and, if you like, an output file\n"},
  };
  for (const auto& c : cases) {
    const ToolOutput result = runToolOn(c.words);
    EXPECT_EQ(result.status, kTrouble);
    EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
  }
  TempDir dir;
  dir.write("tech.txt", poolBytes({"T1A [    1] Rules", "T1A01|A Q?", "a", "b", "c", "d"}));
  const std::string pool = (dir.path() / "tech.txt").string();
  const ToolOutput itself = runToolOn({"export", "--csv", pool, pool});
  EXPECT_EQ(itself.status, kTrouble);
  EXPECT_TRUE(contains(itself.err, "is the pool itself")) << itself.err;
  EXPECT_EQ(dir.read("tech.txt"),
            poolBytes({"T1A [    1] Rules", "T1A01|A Q?", "a", "b", "c", "d"}));
}

}  // namespace
}  // namespace pellora::pooltool
