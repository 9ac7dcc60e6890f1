// The selection tree over a fake window: the two columns and their hover
// rules, the click's blink, fade and call, and the refusals.
#include "screens/selection_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;

// Packs a grey level into the 0xRRGGBB value that PixelAt reports.
constexpr uint32_t Grey(uint8_t v) { return uint32_t{v} << 16 | uint32_t{v} << 8 | v; }
// The level a colour keeps under the fully opaque mask: v * 255 >> 8, so 150 gives 149.
constexpr uint8_t Masked(uint8_t v) { return static_cast<uint8_t>(v * 255 >> 8); }
// The scene's grey; the tree's pictures use other levels, so the scene shows wherever it is kept
// or put back.
constexpr uint8_t kScene = 30;

// Colour above an opaque mask.
Surface Stacked(int w, int h, uint8_t colour) {
  // Height 2h: rows 0 to h-1 hold the colour, and rows h to 2h-1 hold the mask at 255 in every
  // byte.
  Surface s = test::Grey(w, 2 * h, colour);
  for (int y = h; y < 2 * h; ++y) std::fill(s.Row(y), s.Row(y) + w * 3, uint8_t{255});
  return s;
}

// Records what the tree asks of the host. Sleeps are summed in ms, crossfades are counted, the
// call is kept as "script|label" and warnings are kept. mode is 6 while the tree is open and 0
// after a call or a close.
class FakeTreeHost final : public SelectionTreeHost {
 public:
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override { window.Copy(picture, area, x, y); }
  void Sleep(int ms) override { slept += ms; }
  void CrossfadeToScene() override { ++fades; }
  void TreeOpened() override { mode = 6; }
  void CallTarget(std::string_view script, std::string_view label) override {
    called = std::string(script) + "|" + std::string(label);
    mode = 0;
  }
  void TreeClosed() override { mode = 0; }
  void Warn(std::string_view m) override { warnings.emplace_back(m); }

  test::FakeWindow window;
  int slept = 0;
  int fades = 0;
  int mode = 0;
  std::string called;
  std::vector<std::string> warnings;
};

class SelectionTreeTest : public ::testing::Test {
 protected:
  SelectionTreeTest() {
    surfaces.Create();
    surfaces.SceneSurface = test::Grey(kScreenWidth, kScreenHeight, kScene);
    // Names ending in "a" hold the normal look and names ending in "b" the lit one. tree1 is used
    // for the left rows, tree2 and tree3 for the right column's first and second rows, and
    // tree_base for the background.
    test::LoadPictureArchive(folder,
                             {{"tree_base", Stacked(800, 296, 20)},
                              {"treelv1", Stacked(100, 40, 25)},
                              {"tree1a", Stacked(280, 46, 50)},
                              {"tree1b", Stacked(280, 46, 150)},
                              {"tree2a", Stacked(330, 46, 60)},
                              {"tree2b", Stacked(330, 46, 160)},
                              {"tree3a", Stacked(330, 46, 70)},
                              {"tree3b", Stacked(330, 46, 170)}},
                             archives);
    tree = std::make_unique<SelectionTree>(surfaces, archives, glyphs, host);
    // Level 0 is Morning with the sub-entries Cafe and Park, then Noon, Evening and Night; level 1
    // holds only Lone.
    const std::vector<std::string_view> lines = {
        "Morning,1,day1",  "  Cafe,2,day1b:cafe", "  Park,3,day1c", "Noon,4,",
        "Evening,5,day3",  "Night,6,day4",        "END",           "Lone,7,lone",
        "ALLEND"};
    tree->Load(lines, true);
  }

  // Left rows sit at y 352 + 46 j; names are drawn 8 rows lower, so sample a
  // pixel on the row's far right, clear of the text.
  uint32_t LeftRow(int j) const { return PixelAt(host.window.picture, 370, 352 + 46 * j + 40); }
  // x 700 lies in the right column, clear of its text.
  uint32_t RightRow(int j) const { return PixelAt(host.window.picture, 700, 352 + 46 * j + 40); }

  test_support::TempFolder folder;
  ArchiveSet archives;
  LayoutParams layout;
  Settings settings;
  Variables vars;
  InterpreterState interpreter;
  SurfaceSet surfaces;
  test::FakeGlyphSource source;
  GlyphRenderer glyphs{source, settings, layout, vars, interpreter};
  FakeTreeHost host;
  std::unique_ptr<SelectionTree> tree;
};

TEST_F(SelectionTreeTest, OpenDrawsTheTopEntriesInTheirNormalLook) {
  // Opening level 0 shows the four depth-0 entries. top_entry gives the index within the level, so
  // Noon is 3, after Morning, Cafe and Park.
  ASSERT_TRUE(tree->Open(0));
  EXPECT_EQ(host.mode, 6);
  EXPECT_EQ(tree->top_count(), 4);
  EXPECT_EQ(tree->top_entry(1), 3) << "Noon follows the two sub-entries";
  EXPECT_EQ(LeftRow(0), Grey(Masked(50)));
  // The lit look is prepared in the scene surface at the row's position.
  EXPECT_EQ(PixelAt(surfaces.SceneSurface, 370, 392), Grey(Masked(150))) << "the lit page";
  EXPECT_EQ(RightRow(0), Grey(Masked(20))) << "the base under an empty right column";
  EXPECT_EQ(PixelAt(surfaces.PrevSurface, 5, 5), Grey(kScene)) << "the scene is kept";
}

TEST_F(SelectionTreeTest, PointingAtATopEntryListsItsSubEntriesAndTravelKeepsThem) {
  ASSERT_TRUE(tree->Open(0));
  // Point (200, 370) is on left row 0, Morning. Left rows give hover codes 1 to 4, and here the
  // right rows give 6 for Cafe and 7 for Park.
  tree->Hover(200, 370);
  EXPECT_EQ(tree->hover_code(), 1);
  EXPECT_EQ(tree->target(), "day1");
  EXPECT_EQ(tree->child_count(), 2);
  EXPECT_EQ(LeftRow(0), Grey(Masked(150)));
  EXPECT_EQ(LeftRow(1), Grey(Masked(50)));
  EXPECT_EQ(RightRow(0), Grey(Masked(60)));
  EXPECT_EQ(RightRow(1), Grey(Masked(70)));
  // Across the gap right of the rows and down the column: still lit.
  tree->Hover(720, 370);
  EXPECT_EQ(tree->hover_code(), 1);
  tree->Hover(720, 500);
  EXPECT_EQ(tree->hover_code(), 1);
  tree->Hover(500, 420);
  EXPECT_EQ(tree->hover_code(), 7);
  EXPECT_EQ(tree->target(), "day1c");
  EXPECT_EQ(RightRow(1), Grey(Masked(170)));
  tree->Hover(500, 370);
  EXPECT_EQ(tree->hover_code(), 6);
  EXPECT_EQ(tree->target(), "day1b:cafe");
  EXPECT_EQ(RightRow(0), Grey(Masked(160)));
  EXPECT_EQ(LeftRow(0), Grey(Masked(150))) << "the top entry stays lit";
  // The click splits the target at its colon and blinks the row with 8 sleeps of 80 ms, 640 ms in
  // all. It then crossfades once, calls the target and closes the tree.
  EXPECT_TRUE(tree->Click());
  EXPECT_EQ(host.called, "day1b|cafe");
  EXPECT_EQ(host.slept, 8 * 80);
  EXPECT_EQ(host.fades, 1);
  EXPECT_FALSE(tree->open());
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 5, 5), Grey(kScene)) << "the scene is back";
}

TEST_F(SelectionTreeTest, LeavingTheColumnsClearsTheRightColumnAndTheTarget) {
  ASSERT_TRUE(tree->Open(0));
  tree->Hover(200, 370);
  // Point (50, 100) lies outside both columns.
  tree->Hover(50, 100);
  EXPECT_EQ(tree->hover_code(), 0);
  EXPECT_EQ(tree->child_count(), 0);
  EXPECT_TRUE(tree->target().empty());
  EXPECT_EQ(RightRow(0), Grey(Masked(20)));
  EXPECT_FALSE(tree->Click()) << "nothing lit: the tree stays up";
  EXPECT_TRUE(tree->open());
}

TEST_F(SelectionTreeTest, ChildDepthZeroListsTheFollowingTopEntries) {
  ASSERT_TRUE(tree->Open(0));
  // Noon is followed directly by Evening at depth 0, so its right column lists Evening and Night;
  // child_entry(0) is Evening, index 4.
  tree->Hover(200, 352 + 46 + 10);  // Noon: the next entry is a top entry
  EXPECT_EQ(tree->hover_code(), 2);
  EXPECT_EQ(tree->child_count(), 2);
  EXPECT_EQ(tree->child_entry(0), 4);
  EXPECT_TRUE(tree->target().empty());
  EXPECT_FALSE(tree->Click()) << "an empty target takes no click";
  EXPECT_TRUE(host.called.empty());
}

TEST_F(SelectionTreeTest, TheLastEntryHasAnEmptyRightColumnThatLightsNothing) {
  ASSERT_TRUE(tree->Open(0));
  tree->Hover(200, 352 + 3 * 46 + 10);  // Night, the level's last entry
  EXPECT_EQ(tree->hover_code(), 4);
  EXPECT_EQ(tree->child_count(), 0);
  // Night is the level's last entry, so nothing follows it for the right column.
  tree->Hover(500, 370);
  EXPECT_EQ(tree->hover_code(), 4) << "the column is empty: the light stays where it was";
  EXPECT_EQ(tree->target(), "day4");
}

TEST_F(SelectionTreeTest, RefusesLevelsOutsideTheDefinitionAndAMissingDefinition) {
  // Levels -1 and 12 are refused before the host is told that the tree opened.
  for (int level : {-1, 12}) {
    EXPECT_FALSE(tree->Open(level));
    EXPECT_EQ(host.mode, 0);
  }
  EXPECT_TRUE(tree->Open(1));
  EXPECT_EQ(tree->top_count(), 1);
  // A tree loaded with no definition gives a warning and refuses to open.
  SelectionTree missing(surfaces, archives, glyphs, host);
  missing.Load({}, false);
  // Open(1) above set mode to 6, so it is reset to show that the failed open leaves it at 0.
  host.mode = 0;
  EXPECT_FALSE(missing.Open(0));
  EXPECT_EQ(host.mode, 0);
  EXPECT_FALSE(host.warnings.empty());
}

TEST_F(SelectionTreeTest, MoreThanFiveRowsAreCutWithAWarning) {
  // Six depth-0 entries, but only five rows fit.
  const std::vector<std::string_view> lines = {"A,1,a", "B,1,b", "C,1,c", "D,1,d", "E,1,e", "F,1,f", "ALLEND"};
  tree->Load(lines, true);
  ASSERT_TRUE(tree->Open(0));
  EXPECT_EQ(tree->top_count(), 5);
  EXPECT_FALSE(host.warnings.empty());
  tree->Hover(200, 370);
  EXPECT_EQ(tree->child_count(), 5) << "the right column holds five of the five following";
}

TEST_F(SelectionTreeTest, CloseTakesTheTreeDownWithoutACall) {
  ASSERT_TRUE(tree->Open(0));
  // Close takes the tree down without any CallTarget.
  tree->Close();
  EXPECT_FALSE(tree->open());
  EXPECT_EQ(host.mode, 0);
  EXPECT_TRUE(host.called.empty());
}

}  // namespace
}  // namespace tallow
