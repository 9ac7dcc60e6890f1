// The "seltree" reader: depths, fields, level and definition ends, the
// 500-entry cut, and the warnings for bad numbers and a text cut short.
#include "screens/selection_tree_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallow {
namespace {

// Each line is read alone, followed by ALLEND, so every case must give exactly one entry in level
// 0 and no warning.
TEST(SelectionTreeDefinitionTest, EntryFieldsByTable) {
  struct Case {
    const char* line;
    int depth;
    const char* name;
    int number;
    const char* target;
  };
  // Depth is the count of leading blanks, capped at 9; eleven blanks give depth 9 and leave two
  // blanks in the name. A missing number reads as 0, a missing target as empty, and a fourth field
  // is ignored.
  const Case cases[] = {
      {"Morning,1,day1", 0, "Morning", 1, "day1"},
      {"  Cafe,12,day1b:cafe", 2, "Cafe", 12, "day1b:cafe"},
      {"Name:7,scr", 0, "Name", 7, ""},  // ":" ends the name; the target counts commas only
      {"           Deep,3,s", 9, "  Deep", 3, "s"},  // at most 9 blanks count
      {"Alone", 0, "Alone", 0, ""},
      {"Empty target,4,", 0, "Empty target", 4, ""},
      {"A,5,s:l,extra", 0, "A", 5, "s:l"},
  };
  for (const Case& c : cases) {
    // ALLEND is added so that the warning about text cut short does not fire.
    const std::vector<std::string_view> lines = {c.line, "ALLEND"};
    DefinitionWarnings w;
    const TreeLevels levels = ReadSelectionTree(lines, &w);
    ASSERT_EQ(levels[0].size(), 1u) << c.line;
    const TreeEntry& e = levels[0][0];
    EXPECT_EQ(e.depth, c.depth) << c.line;
    EXPECT_EQ(e.name, c.name) << c.line;
    EXPECT_EQ(e.number, c.number) << c.line;
    EXPECT_EQ(e.target, c.target) << c.line;
    EXPECT_TRUE(w.empty()) << c.line;
  }
}

TEST(SelectionTreeDefinitionTest, EndAndAllEndInAnyCaseSeparateLevels) {
  // The blank line gives no entry. "end" closes level 0 and "End" closes level 1, and "AllEnd"
  // stops reading, so D never reaches level 2.
  const std::vector<std::string_view> lines = {"A,1,a", "", " B,2,b", "end", "C,3,c", "End", "AllEnd", "D,4,d"};
  const TreeLevels levels = ReadSelectionTree(lines);
  ASSERT_EQ(levels[0].size(), 2u);
  EXPECT_EQ(levels[0][1].depth, 1);
  ASSERT_EQ(levels[1].size(), 1u);
  EXPECT_EQ(levels[1][0].name, "C");
  EXPECT_TRUE(levels[2].empty());
  EXPECT_TRUE(levels[3].empty()) << "nothing after ALLEND is read";
}

TEST(SelectionTreeDefinitionTest, AFullLevelEndsWithoutEndAndTheNextLineStartsTheNextLevel) {
  std::vector<std::string> owned;
  // kTreeLevelEntries lines with no END: level 0 fills up, and NEXT is read into level 1.
  for (int i = 0; i < kTreeLevelEntries; ++i) owned.push_back("E" + std::to_string(i) + "," + std::to_string(i));
  owned.push_back("NEXT,1,n");
  owned.push_back("ALLEND");
  const std::vector<std::string_view> lines(owned.begin(), owned.end());
  const TreeLevels levels = ReadSelectionTree(lines);
  EXPECT_EQ(levels[0].size(), static_cast<size_t>(kTreeLevelEntries));
  ASSERT_EQ(levels[1].size(), 1u);
  EXPECT_EQ(levels[1][0].name, "NEXT");
}

TEST(SelectionTreeDefinitionTest, BadNumberAndShortTextWarnNamingTheLine) {
  // No ALLEND here, so two warnings are expected: the bad number and the text cut short.
  const std::vector<std::string_view> lines = {"A,1,a", "B,x2,b"};
  DefinitionWarnings w;
  const TreeLevels levels = ReadSelectionTree(lines, &w);
  ASSERT_EQ(levels[0].size(), 2u);
  EXPECT_EQ(levels[0][1].number, 0);
  EXPECT_EQ(levels[0][1].target, "b");
  ASSERT_EQ(w.size(), 2u);
  // Lines are numbered from 1, and the warning quotes the field that failed.
  EXPECT_NE(w[0].find("seltree line 2: \"x2\" is not a number"), std::string::npos) << w[0];
  EXPECT_NE(w[1].find("without \"ALLEND\""), std::string::npos) << w[1];
}

TEST(SelectionTreeDefinitionTest, TwelveLevelsWithoutAllEndEndQuietly) {
  std::vector<std::string_view> lines;
  // Every one of the kTreeLevelCount levels is closed by END. Once the last is closed, reading
  // stops without a warning, and NEVER is not read.
  for (int i = 0; i < kTreeLevelCount; ++i) {
    lines.push_back("X,1,x");
    lines.push_back("END");
  }
  lines.push_back("NEVER,1,n");
  DefinitionWarnings w;
  const TreeLevels levels = ReadSelectionTree(lines, &w);
  EXPECT_TRUE(w.empty());
  for (const auto& level : levels) EXPECT_EQ(level.size(), 1u);
}

TEST(SelectionTreeDefinitionTest, TargetSplitsAtItsFirstColon) {
  EXPECT_EQ(SplitTreeTarget("day1").script, "day1");
  EXPECT_EQ(SplitTreeTarget("day1").label, "");
  EXPECT_EQ(SplitTreeTarget("day1:cafe").script, "day1");
  // Only the first colon splits; later colons stay in the label.
  EXPECT_EQ(SplitTreeTarget("day1:cafe:x").label, "cafe:x");
}

}  // namespace
}  // namespace tallow
