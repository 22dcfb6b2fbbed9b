// What changed between two pools: the comparison over the fixture pools of our own (a first
// edition, its erratum and a second edition, renumbered and regrouped), and the diff command and
// the import's summary run in-process.

#include "pooltool/diff/pool_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/pool_file.h"
#include "pooltool/fixture.h"
#include "pooltool/study/study_pool.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::TempDir;
using testing::contains;
using testing::fixture;
using testing::runToolOn;
using testing::ToolOutput;

StudyPool fixturePool(const std::string& name) {
  return studyPoolOfText(fixture(name), name);
}

std::string movedText(const PoolDiff& diff) {
  std::string text;
  for (const MovedQuestion& m : diff.moved) text += m.from + ">" + m.to + " ";
  return text;
}

std::string rewordedText(const PoolDiff& diff) {
  std::string text;
  for (const RewordedQuestion& r : diff.reworded) {
    text += r.id + (r.from.empty() ? "" : "<" + r.from) + ":";
    for (const std::string& part : r.parts) text += part + ",";
    text += " ";
  }
  return text;
}

TEST(PoolDiff, EachQuestionIsAddedWithdrawnMovedRewordedOrUnchanged) {
  struct Case {
    const char* before;
    const char* after;
    std::vector<std::string> added;
    std::vector<std::string> withdrawn;
    std::string moved;
    std::string reworded;
    std::vector<std::string> unchanged;
  };
  const std::vector<Case> cases = {
      // The erratum: ids kept, a question and an answer reworded, one question withdrawn.
      {"pool_first.txt",
       "pool_erratum.txt",
       {},
       {"T1B02"},
       "",
       "T1A02:question, T2A02:B, ",
       {"T1A01", "T1A03", "T1B01", "T2A01", "T2A03"}},
      // The second edition against the erratum: renumbered and regrouped, T2A01 reworded under
      // a new id, two new questions.
      {"pool_erratum.txt",
       "pool_second.txt",
       {"T1B02", "T2B02"},
       {},
       "T1A03>T1A01 T1A01>T1B01 T2A03>T2A01 T1B01>T2B01 ",
       "T2A03<T2A01:question, ",
       {"T1A02", "T2A02"}},
      // Against the first edition: the new T1B02 shares too little with the old one to be it.
      {"pool_first.txt",
       "pool_second.txt",
       {"T1B02", "T2B02"},
       {"T1B02"},
       "T1A03>T1A01 T1A01>T1B01 T2A03>T2A01 T1B01>T2B01 ",
       "T1A02:question, T2A02:B, T2A03<T2A01:question, ",
       {}},
      {"pool_second.txt",
       "pool_second.txt",
       {},
       {},
       "",
       "",
       {"T1A01", "T1A02", "T1B01", "T1B02", "T2A01", "T2A02", "T2A03", "T2B01", "T2B02"}},
  };
  for (const Case& c : cases) {
    const PoolDiff diff = diffPools(fixturePool(c.before), fixturePool(c.after));
    const std::string name = std::string(c.before) + " to " + c.after;
    EXPECT_EQ(diff.added, c.added) << name;
    EXPECT_EQ(diff.withdrawn, c.withdrawn) << name;
    EXPECT_EQ(movedText(diff), c.moved) << name;
    EXPECT_EQ(rewordedText(diff), c.reworded) << name;
    EXPECT_EQ(diff.unchanged, c.unchanged) << name;
    EXPECT_EQ(sameQuestions(diff), c.before == std::string(c.after)) << name;
  }
}

TEST(PoolDiff, AKeyChangedAloneIsARewordingAndSharedWordsDecideTheRest) {
  const auto pool = [](const std::string& question, const std::vector<std::string>& answers) {
    std::string text = "T1A [    1] Group\r\n" + question + "\r\n";
    for (const std::string& answer : answers) text += answer + "\r\n";
    return studyPoolOfText(text, "pool");
  };
  const std::vector<std::string> answers = {"Red wire", "Green wire", "Blue wire", "Grey wire"};
  const StudyPool before = pool("T1A01|A Which wire is the earth?", answers);
  const PoolDiff key = diffPools(before, pool("T1A01|B Which wire is the earth?", answers));
  EXPECT_EQ(rewordedText(key), "T1A01:key, ");

  // Of the 12 distinct words of both together, 6 are in both (the, red, wire, green, blue,
  // grey): half, so reworded. With "lead" for "wire" in the answers, 5 of 13: a new question.
  const QuestionRecord& was = before.questions.front().record;
  const StudyPool kept = pool("T1A01|A Pick the protective conductor", answers);
  EXPECT_DOUBLE_EQ(sharedWords(was, kept.questions.front().record), 6.0 / 12.0);
  EXPECT_EQ(diffPools(before, kept).reworded.size(), 1u);
  const StudyPool lost = pool("T1A01|A Pick the protective conductor",
                              {"Red lead", "Green lead", "Blue lead", "Grey lead"});
  EXPECT_LT(sharedWords(was, lost.questions.front().record), kRewordedShare);
  const PoolDiff other = diffPools(before, lost);
  EXPECT_EQ(other.added, (std::vector<std::string>{"T1A01"}));
  EXPECT_EQ(other.withdrawn, (std::vector<std::string>{"T1A01"}));
}

TEST(PoolDiff, EachSubelementCountsWhatStandsInIt) {
  const PoolDiff diff = diffPools(fixturePool("pool_first.txt"), fixturePool("pool_second.txt"));
  const std::vector<SubelementChanges> changes = bySubelement(diff);
  ASSERT_EQ(changes.size(), 2u);
  // T1: T1B02 added and withdrawn, T1A01 and T1B01 moved in, T1A02 reworded. T2: T2B02 added,
  // T2A01 and T2B01 moved in (T2B01 from T1), T2A02 and T2A03 reworded.
  EXPECT_EQ(changes[0].subelement, "T1");
  EXPECT_EQ((std::vector<int>{changes[0].added, changes[0].withdrawn, changes[0].moved,
                              changes[0].reworded, changes[0].unchanged}),
            (std::vector<int>{1, 1, 2, 1, 0}));
  EXPECT_EQ(changes[1].subelement, "T2");
  EXPECT_EQ((std::vector<int>{changes[1].added, changes[1].withdrawn, changes[1].moved,
                              changes[1].reworded, changes[1].unchanged}),
            (std::vector<int>{1, 0, 2, 2, 0}));
  EXPECT_EQ(diffSummary(diff), "2 added, 1 withdrawn, 4 moved, 3 reworded, 0 unchanged");
}

class DiffCommand : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("release.txt", fixture("tech_release.txt")); }
  std::string release() const { return path("release.txt"); }
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  TempDir dir;
};

TEST_F(DiffCommand, SaysEachChangeAsTextOrJsonAndItsStatusAsDiffDoes) {
  dir.write("first.txt", fixture("pool_first.txt"));
  dir.write("erratum.txt", fixture("pool_erratum.txt"));
  dir.write("second.txt", fixture("pool_second.txt"));
  const ToolOutput json = runToolOn({"diff", "--json", path("first.txt"), path("erratum.txt")});
  EXPECT_EQ(json.status, 1) << json.err;
  EXPECT_EQ(json.out,
            "{\"added\": [], \"withdrawn\": [\"T1B02\"], \"moved\": [], \"reworded\": [{\"id\": "
            "\"T1A02\", \"parts\": [\"question\"]}, {\"id\": \"T2A02\", \"parts\": [\"B\"]}], "
            "\"unchanged\": 5, \"subelements\": [{\"subelement\": \"T1\", \"added\": 0, "
            "\"withdrawn\": 1, \"moved\": 0, \"reworded\": 1, \"unchanged\": 3}, {\"subelement\": "
            "\"T2\", \"added\": 0, \"withdrawn\": 0, \"moved\": 0, \"reworded\": 1, "
            "\"unchanged\": 2}]}\n");

  const ToolOutput text = runToolOn({"diff", path("erratum.txt"), path("second.txt")});
  EXPECT_EQ(text.status, 1) << text.err;
  for (const std::string& part : {
           std::string("2 added, 0 withdrawn, 4 moved, 1 reworded, 2 unchanged.\n"),
           std::string("\nAdded:\n  T1B02 T2B02\n"),
           std::string("  T1B01 -> T2B01\n"),
           std::string("\nReworded (what changed):\n  T2A03 (was T2A01): question\n"),
           std::string("Subelement      added  withdrawn      moved   reworded  unchanged\n"
                       "  T1                1          0          2          0          1\n"),
       }) {
    EXPECT_TRUE(contains(text.out, part)) << part << "\n" << text.out;
  }
  EXPECT_FALSE(contains(text.out, "Withdrawn:")) << text.out;

  const ToolOutput same = runToolOn({"diff", "--json", path("second.txt"), path("second.txt")});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_TRUE(contains(same.out, "\"moved\": [], \"reworded\": [], \"unchanged\": 9,")) << same.out;
}

TEST_F(DiffCommand, AReleaseIsImportedFirstAndAFileOfNeitherKindIsRefused) {
  // The release against its own import with one question reworded by hand.
  ASSERT_EQ(runToolOn({"import", release(), path("tech.txt")}).status, 0);
  std::string pool = dir.read("tech.txt");
  const std::string question = "How long does a new station grant last?";
  ASSERT_NE(pool.find(question), std::string::npos);
  pool.replace(pool.find(question), question.size(), "How long does a station grant last?");
  dir.write("tech.txt", pool);
  const ToolOutput imported = runToolOn({"diff", "--json", release(), path("tech.txt")});
  EXPECT_EQ(imported.status, 1) << imported.err;
  EXPECT_TRUE(
      contains(imported.out, "\"reworded\": [{\"id\": \"T1A01\", \"parts\": [\"question\"]}]"))
      << imported.out;

  dir.write("notes.txt", "Nothing of a pool here.\n");
  const ToolOutput refused = runToolOn({"diff", path("notes.txt"), path("tech.txt")});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_TRUE(contains(refused.err, "notes.txt is neither a pool nor a release")) << refused.err;
  const ToolOutput missing = runToolOn({"diff", path("gone.txt"), path("tech.txt")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(contains(missing.err, "gone.txt")) << missing.err;
}

TEST_F(DiffCommand, ImportSaysHowItsPoolDiffersFromTheOneItReplaces) {
  // No pool there yet: nothing to compare.
  const ToolOutput fresh = runToolOn({"import", release(), path("tech.txt")});
  EXPECT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_FALSE(contains(fresh.out, "Against")) << fresh.out;
  // The first edition there, under the element's own name: said before the pool is written.
  // Its T1A02 asks what the release's T1A01 asks, with the same answers, in other words.
  dir.write("tech.txt", fixture("pool_first.txt"));
  const ToolOutput replacing = runToolOn({"import", release(), path("new/tech.txt")});
  EXPECT_FALSE(contains(replacing.out, "Against")) << replacing.out;  // another directory
  const ToolOutput again = runToolOn({"import", release(), path("tech.txt")});
  EXPECT_EQ(again.status, 0) << again.err;
  const std::size_t against = again.out.find("Against the pool already in " + path("tech.txt") +
                                             ": 6 added, 7 withdrawn, 0 moved, 1 reworded, "
                                             "0 unchanged (pellora-pool diff names them).\n");
  EXPECT_NE(against, std::string::npos) << again.out;
  EXPECT_LT(against, again.out.find("Wrote ")) << again.out;
  // Written under another name beside it, the element's pool is the one compared.
  const ToolOutput beside = runToolOn({"import", release(), path("next.txt")});
  EXPECT_TRUE(contains(beside.out, "Against the pool already in " + path("tech.txt") +
                                       ": 0 added, 0 withdrawn, 0 moved, 0 reworded, 7 unchanged"))
      << beside.out;
}

}  // namespace
}  // namespace pellora::pooltool
