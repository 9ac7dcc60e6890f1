// Label lookup in the story buffer: which ":" a name finds, and that the
// index follows the script loaded last.
#include "resources/script_store.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/script_mask.h"
#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::TempFolder;
using testing_fixtures::WriteFixedArchive;

constexpr std::string_view kKey = "Ab3#z";

std::vector<uint8_t> Masked(const std::string& text) { return MaskScript(text, kKey); }

// Two scripts of the same size whose labels lie in different places, and
// one whose last line (a label) has no NUL.
class ScriptLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixedArchive(folder_ / "qz_data.tlw",
                      {{"labels", Masked(std::string("; see:mid\0:Mid\0:a\x82\x61\0:A\x82\x41\0::\0:mid\0", 33))},
                       {"first", Masked(std::string(":one\0!V001=1\0:two\0", 18))},
                       {"second", Masked(std::string("!V001=1\0:two\0:one\0", 18))},
                       {"open", Masked(std::string("!V001=1\0:last", 13))}});
    archives_.ReadScriptIndexes(folder_.path());
  }

  TempFolder folder_;
  ArchiveSet archives_;
  ScriptStore store_;
};

TEST_F(ScriptLabelsTest, NameFindsTheFirstMatchingColonInBufferOrder) {
  ASSERT_TRUE(store_.Load(archives_, "labels", kStoryScript, kKey));
  struct Case {
    std::string name;
    int32_t after;  // the offset of the line after the label; -1 none
  };
  const Case cases[] = {
      {"MID", 10},              // the ":" inside the comment comes first
      {"mid", 10},
      {"A\x82\x61", 20},        // letters fold, the trail byte of a two-byte character does not
      {"a\x82\x41", 25},
      {"\x82\x61", -1},
      {":", 28},                // the first ":" of "::" names ":", the second names ""
      {"", 28},
      {"mi", -1},               // the whole rest of the line must match
      {"mid ", -1},
      {std::string("mid\0", 4), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(store_.FindLabel(c.name), c.after) << "\"" << c.name << "\"";
}

TEST_F(ScriptLabelsTest, LookupFollowsTheScriptLoadedLast) {
  ASSERT_TRUE(store_.Load(archives_, "first", kStoryScript, kKey));
  EXPECT_EQ(store_.FindLabel("two"), 18);
  EXPECT_EQ(store_.FindLabel("one"), 5);
  // The same size, other places: the lookup must not use the first script's labels.
  ASSERT_TRUE(store_.Load(archives_, "second", kStoryScript, kKey));
  EXPECT_EQ(store_.FindLabel("two"), 13);
  EXPECT_EQ(store_.FindLabel("one"), 18);
  // A failed load keeps the script, and its labels with it.
  ASSERT_FALSE(store_.Load(archives_, "absent", kStoryScript, kKey));
  EXPECT_EQ(store_.FindLabel("one"), 18);
}

TEST_F(ScriptLabelsTest, ALabelOnTheUnendedLastLineLeadsPastTheEnd) {
  ASSERT_TRUE(store_.Load(archives_, "open", kStoryScript, kKey));
  EXPECT_EQ(store_.FindLabel("LAST"), 14);
  EXPECT_GE(store_.FindLabel("last"), store_.story_size);
}

}  // namespace
}  // namespace tallow
