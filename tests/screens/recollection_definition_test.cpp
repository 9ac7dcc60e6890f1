// The recollection list reader and the seen marks: tables of definition
// lines, the malformed and over-long ones reported by line and contained.
#include "screens/definition_fields.h"
#include "screens/recollection_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallow {
namespace {

// One read's result together with every warning it reported, in order.
struct Read {
  RecollectionDefinition d;
  std::vector<std::string> warnings;
};

Read ReadLines(const std::vector<std::string>& lines) {
  // The views point into lines, which stay alive for the whole call.
  std::vector<std::string_view> views(lines.begin(), lines.end());
  Read r;
  // The callback captures r by reference, so warnings land in the same object that is returned.
  r.d = ReadRecollectionDefinition(views, [&](const std::string& w) { r.warnings.push_back(w); });
  return r;
}

// A substring match, since the tests pin only the part of a warning that names the line and the
// problem.
bool AnyWarningHas(const Read& r, std::string_view part) {
  for (const std::string& w : r.warnings) {
    if (w.find(part) != std::string::npos) return true;
  }
  return false;
}

// After :setting come the category lines, each listing its pages by comma; each :name line then
// opens that page's entries, *name lines are headings, a colon may stand for the comma, and :end
// stops reading.
const std::vector<std::string> kTwoCategories = {
    ":setting", "a1,a2", "", "b1", ":a1", "*Spring", "first,sc_one", "second,sc_two", "*",
    "third:sc_three", ":a2", "fourth,sc_four", ":b1", "*Winter", "fifth,sc_five", ":end", "after,sc_after"};

// The page label lines are entries too, with an empty script, so :A2 sits at index 6; FindPageLine
// takes only an exact name, hence -1 for A.
TEST(RecollectionDefinition, ReadsCategoriesAndParallelEntryLists) {
  const Read r = ReadLines(kTwoCategories);
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
  ASSERT_EQ(r.d.pages.category_count, 2);
  EXPECT_EQ(r.d.pages.page_count[0], 2);
  EXPECT_EQ(r.d.pages.labels[0][1], ":A2");
  EXPECT_EQ(r.d.pages.page_count[1], 1);
  const std::vector<std::string> texts = {":A1", "*SPRING", "FIRST", "SECOND", "*", "THIRD", ":A2",
                                          "FOURTH", ":B1", "*WINTER", "FIFTH"};
  const std::vector<std::string> scripts = {"", "", "SC_ONE", "SC_TWO", "", "SC_THREE", "", "SC_FOUR", "", "",
                                            "SC_FIVE"};
  EXPECT_EQ(r.d.texts, texts) << "upper-cased, empty lines skipped, nothing after :END";
  EXPECT_EQ(r.d.scripts, scripts);
  EXPECT_EQ(FindPageLine(r.d, "A2"), 6);
  EXPECT_EQ(FindPageLine(r.d, "A"), -1);
}

TEST(RecollectionDefinition, FieldsSplitAtCommasAndColons) {
  const struct {
    const char* line;
    int n;
    const char* field;
  } cases[] = {{"TEXT,SCRIPT", 0, "TEXT"}, {"TEXT,SCRIPT", 1, "SCRIPT"}, {"TEXT:SCRIPT,X", 2, "X"},
               {"TEXT", 1, ""},          {"", 0, ""},                  {"A,,B", 2, "B"},
               {"A,", 1, ""}};
  // A field past the end is empty, and an empty field between two commas still counts, so field 2
  // of A,,B is B.
  for (const auto& c : cases) EXPECT_EQ(DefinitionField(c.line, c.n), c.field) << c.line << " #" << c.n;
}

// Each case holds exactly one bad line; the warning counts lines from 1, and texts and scripts
// stay the same length whatever was refused.
TEST(RecollectionDefinition, MalformedLinesAreReportedByLineAndLeftOut) {
  const struct {
    std::vector<std::string> lines;
    const char* warning;  // part of the one expected warning
    int categories;
    size_t entries;
  } cases[] = {
      {{"stray", ":SETTING", "P", ":P"}, "line 1: before :SETTING", 1, 1},
      {{":SETTING", "P", ":P", "no script"}, "line 4: an entry without a script", 1, 2},
      {{":SETTING", "P", ":P", "t," + std::string(28, 'S')}, "line 4: script name longer", 1, 2},
      {{":SETTING", "P,Q", ":P"}, "page :Q has no entry list", 1, 1},
      {{":SETTING", "1,2,3,4,5,6,7,8,9", ":1", ":2", ":3", ":4", ":5", ":6", ":7", ":8"},
       "line 2: more than 8 pages", 1, 8},
  };
  for (const auto& c : cases) {
    const Read r = ReadLines(c.lines);
    ASSERT_EQ(r.warnings.size(), 1u) << c.warning;
    EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << r.warnings[0];
    EXPECT_EQ(r.d.pages.category_count, c.categories) << c.warning;
    EXPECT_EQ(r.d.texts.size(), c.entries) << c.warning;
    EXPECT_EQ(r.d.texts.size(), r.d.scripts.size());
  }
}

TEST(RecollectionDefinition, ANinthCategoryAndEntriesPastTwoThousandStayOut) {
  std::vector<std::string> lines = {":SETTING"};
  for (int c = 0; c < 9; ++c) lines.push_back("C" + std::to_string(c));
  for (int c = 0; c < 8; ++c) lines.push_back(":C" + std::to_string(c));
  for (int i = 0; i < 2100; ++i) lines.push_back("t,s" + std::to_string(i));
  const Read r = ReadLines(lines);
  EXPECT_EQ(r.d.pages.category_count, 8);
  EXPECT_TRUE(AnyWarningHas(r, "line 10: more than 8 categories"));
  EXPECT_EQ(r.d.texts.size(), 2000u);
  EXPECT_EQ(r.d.scripts.size(), 2000u);
  EXPECT_TRUE(AnyWarningHas(r, "line " + std::to_string(1 + 9 + 8 + 1993) + ": more than 2000 entries"));
}

TEST(RecollectionDefinition, AnOverLongLineIsCutAtAWholeCharacter) {
  // 127 two-byte characters and one more: the cut must not keep a lone lead byte.
  std::string text;
  // 128 two-byte characters make 256 bytes, before the comma; keeping 255 bytes would end on the
  // first byte of a pair, so the cut keeps 254.
  for (int i = 0; i < 128; ++i) text += "\x82\xa0";
  const Read r = ReadLines({":SETTING", "P", ":P", text + ",SCENE"});
  ASSERT_EQ(r.d.texts.size(), 2u);
  EXPECT_EQ(r.d.texts[1].size(), 254u);
  // The script name lay past the cut, so the kept entry has none.
  EXPECT_EQ(r.d.scripts[1], "") << "the cut took the script name with it";
  EXPECT_TRUE(AnyWarningHas(r, "line 4: longer than 255 bytes"));
}

// Bits are entry indices: a scene marks its own entry and the nearest named heading above it on
// its page, walking past a bare * and stopping at the page label.
TEST(RecollectionDefinition, LoadingASceneMarksItAndItsHeadingOnly) {
  const Read r = ReadLines(kTwoCategories);
  const struct {
    const char* script;
    std::vector<int> seen;
  } cases[] = {
      {"SC_ONE", {1, 2}},    // entry and its heading
      {"SC_THREE", {1, 5}},  // the bare "*" is skipped on the way up
      {"SC_FOUR", {7}},      // a page without a heading lights nothing of the page before
      {"SC_FIVE", {9, 10}},
      {"sc_one", {}},        // names arrive upper-cased; anything else is not a scene
      {"", {}},
      {"MISSING", {}},
  };
  for (const auto& c : cases) {
    RecollectionSeenFlags flags;
    MarkSceneSeen(r.d, c.script, flags);
    // Twelve bits cover the eleven entries and one beyond, so a stray bit past the list also
    // fails.
    for (int i = 0; i < 12; ++i) {
      const bool expected = std::find(c.seen.begin(), c.seen.end(), i) != c.seen.end();
      EXPECT_EQ(flags.Test(i), expected) << c.script << " bit " << i;
    }
  }
}

}  // namespace
}  // namespace tallow
