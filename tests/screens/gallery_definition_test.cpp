// The "view" reader: sections, buttons, set blocks and the start-up lists,
// and the warnings (naming the line) for malformed and over-long lines.
#include "screens/definition_fields.h"
#include "screens/gallery_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallow {
namespace {

// Reading with no warnings list hands nullptr to ReadGalleryView.
GalleryView Read(const std::vector<std::string_view>& lines, std::string_view name, DefinitionWarnings* w = nullptr) {
  return ReadGalleryView(lines, name, w);
}

// Matches substrings, so each expected text need only be part of a warning.
bool AnyWarningHas(const DefinitionWarnings& w, std::string_view text) {
  for (const std::string& s : w) {
    if (s.find(text) != std::string::npos) return true;
  }
  return false;
}

// VIEW_0 holds only view buttons. VIEW_1 is a picture view with two set blocks and an empty line
// inside the first block. VIEW_2 is a scene list whose second entry has no script.
const std::vector<std::string_view> kTwoViews = {
    ":view_0",
    "M1:700,10,790,40",
    "M3:700,50,790,80,2,3",
    "}",
    ":view_1",
    "type:0",
    "gra:cg_base,cg_lit",
    "plate:cg_plate",
    "set:2",
    "thm_size:100,75",
    "next:10,500,60,540",
    "exit:700,500,790,540",
    "per_num:digits",
    "per_pos:600,20",
    "01:50,60",
    "2:160,60",
    "P0:10,10,40,30",
    "P1:50,10,80,30,1,1,0",
    "}",
    "{",
    "01:bg01,ev01a,ev01b",
    "",
    "02:ev02",
    "}",
    "{",
    "gra:cg_base2,cg_lit2",
    "03:ev03",
    "}",
    ":view_2",
    "type:1",
    "set:1",
    "}",
    "01:12,k_scene1,First",
    "02:13,,Heading",
    "03:14,k_scene3,Third",
    "}",
};

TEST(GalleryDefinitionTest, ReadsSettingsButtonsAndSetBlocksUpperCased) {
  DefinitionWarnings w;
  // The section is asked for in lower case and is still found.
  const GalleryView v = Read(kTwoViews, "view_1", &w);
  // The streamed message runs only when the check fails, which is when w has an element, so
  // front() is reached only when there is one.
  EXPECT_TRUE(w.empty()) << w.front();
  ASSERT_TRUE(v.found);
  EXPECT_EQ(v.kind, GalleryKind::Pictures);
  EXPECT_EQ(v.set_count, 2);
  ASSERT_EQ(v.sets.size(), 2u);
  EXPECT_EQ(v.sets[0].normal, "CG_BASE");
  EXPECT_EQ(v.sets[1].normal, "CG_BASE2") << "a block's GRA overrides the section's";
  EXPECT_EQ(v.plate, "CG_PLATE");
  EXPECT_FALSE(v.has_plate2());
  EXPECT_FALSE(v.has_caption());
  EXPECT_EQ(v.cell_width, 100);
  EXPECT_EQ(v.cells[1].x, 50);
  EXPECT_EQ(v.cells[2].x, 160);
  EXPECT_EQ(v.cells[3].x, kGalleryOffScreen) << "a cell without a line lies off the screen";
  EXPECT_EQ(v.next.right, 60);
  EXPECT_EQ(v.prev.left, -1) << "an unset button";
  EXPECT_EQ(v.per_pos.x, 600);

  // P0 has no fields beyond its rectangle and shows on every set with target 0; P1's extra fields
  // make it show on set 1 and not on set 0.
  EXPECT_TRUE(v.pages[0].ShownOn(0));
  EXPECT_TRUE(v.pages[0].ShownOn(99));
  EXPECT_EQ(v.pages[0].target, 0);
  EXPECT_FALSE(v.pages[1].ShownOn(0));
  EXPECT_TRUE(v.pages[1].ShownOn(1));
  EXPECT_EQ(v.pages[1].target, 0);
  EXPECT_FALSE(v.pages[2].defined);

  EXPECT_TRUE(v.views[1].ShownOn(5));
  EXPECT_FALSE(v.views[3].ShownOn(1));
  EXPECT_TRUE(v.views[3].ShownOn(3));

  EXPECT_EQ(v.sets[0].entries[1].pictures, (std::vector<std::string>{"BG01", "EV01A", "EV01B"}));
  // Picture numbering runs on through the blocks: entry 1 holds indices 0..2, so entry 2 starts at
  // 3 and the second block's entry 3 starts at 4.
  EXPECT_EQ(v.sets[0].entries[2].first_picture, 3);
  EXPECT_EQ(v.sets[1].entries[3].first_picture, 4);
  EXPECT_EQ(v.pictures, (std::vector<std::string>{"BG01", "EV01A", "EV01B", "EV02", "EV03"}));
}

TEST(GalleryDefinitionTest, SceneListTakesFlagAndScriptOfEveryEntryWithAScript) {
  const GalleryView v = Read(kTwoViews, "VIEW_2");
  ASSERT_TRUE(v.found);
  EXPECT_EQ(v.kind, GalleryKind::Scenes);
  EXPECT_EQ(v.sets[0].entries[1].caption, "FIRST");
  // The 02 entry's script field is empty, so GalleryScenes leaves it out and returns flags 12 and
  // 14 only.
  const std::vector<GalleryScene> scenes = GalleryScenes(v);
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0].flag, 12);
  EXPECT_EQ(scenes[0].script, "K_SCENE1");
  EXPECT_EQ(scenes[1].flag, 14);
}

// VIEW_0's view buttons are read even when the named view is absent.
TEST(GalleryDefinitionTest, MissingViewIsNotFoundAndStillReadsTheViewButtons) {
  const GalleryView v = Read(kTwoViews, "VIEW_9");
  EXPECT_FALSE(v.found);
  EXPECT_TRUE(v.views[1].defined);
  // An empty list and an empty name are both not found.
  EXPECT_FALSE(Read({}, "VIEW_1").found);
  EXPECT_FALSE(Read(kTwoViews, "").found);
}

TEST(GalleryDefinitionTest, FieldsSplitAtCommaOrColon) {
  EXPECT_EQ(DefinitionField("a,b:c", 0), "a");
  EXPECT_EQ(DefinitionField("a,b:c", 1), "b");
  EXPECT_EQ(DefinitionField("a,b:c", 2), "c");
  // Asking past the last field returns an empty string, as does asking of an empty line.
  EXPECT_EQ(DefinitionField("a,b:c", 3), "");
  EXPECT_EQ(DefinitionField("", 0), "");
}

// One malformed line at a time inside a small view; each must give a warning
// naming its line and leave the rest of the view read.
struct BadLine {
  const char* line;
  const char* warning;
};

TEST(GalleryDefinitionTest, MalformedLinesWarnNamingTheLineAndAreSkipped) {
  const BadLine cases[] = {
      {"SET:40", "SET 40"},
      {"SET:x", "\"X\" is not a number"},
      {"TYPE:7", "TYPE 7"},
      {"51:10,10", "cell 51"},
      {"P18:0,0,10,10", "P17"},
      {"NEXT:1,2,three,4", "\"THREE\" is not a number"},
      {"WHATEVER:1", "unknown setting"},
  };
  for (const BadLine& c : cases) {
    // The bad line is the third line of the view. The entry after the settings must still be read,
    // whatever the bad line was.
    const std::vector<std::string_view> lines = {":V", "TYPE:0", c.line, "}", "01:A", "}"};
    DefinitionWarnings w;
    const GalleryView v = Read(lines, "v", &w);
    ASSERT_TRUE(v.found) << c.line;
    EXPECT_TRUE(AnyWarningHas(w, "view line 3:")) << c.line << " -> " << (w.empty() ? "" : w.front());
    EXPECT_TRUE(AnyWarningHas(w, c.warning)) << c.line << " -> " << (w.empty() ? "" : w.front());
    // set_count stays within 1..kGalleryMaxSets even after a refused SET.
    EXPECT_GE(v.set_count, 1);
    EXPECT_LE(v.set_count, kGalleryMaxSets);
    EXPECT_TRUE(v.sets[0].entries[1].present) << c.line;
  }
}

TEST(GalleryDefinitionTest, MalformedEntriesWarnAndNeverWritePastTheLists) {
  const BadLine cases[] = {
      {"0:A", "entry \"0\""},
      {"51:A", "entry \"51\""},
      {"99999999999999:A", "entry \"99999999999999\""},
      {"X1:A", "entry \"X1\""},
      {"01:B", "listed twice"},
  };
  for (const BadLine& c : cases) {
    // Each bad entry sits on the fifth line, after a good entry 01. The cases are zero, 51, a
    // 14-digit number, a non-number and a repeat of 01; only A may reach the picture list.
    const std::vector<std::string_view> lines = {":V", "TYPE:0", "}", "01:A", c.line, "}"};
    DefinitionWarnings w;
    const GalleryView v = Read(lines, "v", &w);
    EXPECT_TRUE(AnyWarningHas(w, "view line 5:")) << c.line;
    EXPECT_TRUE(AnyWarningHas(w, c.warning)) << c.line;
    EXPECT_EQ(v.pictures, (std::vector<std::string>{"A"})) << c.line;
  }
}

TEST(GalleryDefinitionTest, OverLongEntryAndBlockAreCutWithAWarning) {
  std::string many = "01:";
  // Builds 01:P0,P1,...,P59, an entry of 60 pictures.
  for (int i = 0; i < 60; ++i) many += (i ? "," : "") + std::string("P") + std::to_string(i);
  std::vector<std::string> owned = {":V", "SET:2", "}", many};
  // For i from 1 to 55, i % 50 + 1 followed by "0" gives entry numbers 20, 30 ... 500, then 10, 20
  // ... 60. The test checks only the block-length warning they cause.
  for (int i = 1; i <= 55; ++i) owned.push_back(std::to_string(i % 50 + 1) + "0:Q");  // 60 block lines
  owned.push_back("}");
  owned.push_back("02:LAST");
  owned.push_back("}");
  const std::vector<std::string_view> lines(owned.begin(), owned.end());
  DefinitionWarnings w;
  const GalleryView v = Read(lines, "V", &w);
  // Pictures past kGalleryEntryPictures are dropped, and the kept count equals that limit exactly.
  EXPECT_EQ(v.sets[0].entries[1].pictures.size(), static_cast<size_t>(kGalleryEntryPictures));
  EXPECT_TRUE(AnyWarningHas(w, "view line 4: entry 1 lists more than 50 pictures"));
  EXPECT_TRUE(AnyWarningHas(w, "more than 51 lines"));
  EXPECT_TRUE(v.sets[1].entries[2].present) << "the next block starts after the long one's \"}\"";
  EXPECT_EQ(v.sets[1].entries[2].pictures.front(), "LAST");
}

}  // namespace
}  // namespace tallow
