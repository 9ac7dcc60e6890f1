// The demo's extras reached from its title after the ending, on the headless
// platform: the picture gallery shows what was shown in play, the selection
// tree calls its scene and comes back after `seltree`, a replayed gallery
// scene returns to its view, and the music room plays a track. Pages are
// compared at sampled pixels with the pictures they are made of.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tform1.h"
#include "graphics/picture_loader.h"
#include "platform/headless/headless_platform.h"
#include "platform/text_codec.h"
#include "resources/script_mask.h"
#include "tests/engine/demo_playthrough.h"
#include "tests/engine/story_fixture.h"
#include "tests/support/test_files.h"

namespace tallow {
namespace {

using test_support::TempFolder;

struct DemoRun {
  TempFolder folder;
  EngineOptions options;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<TForm1> form;

  DemoRun() {
    options.game_dir = std::string(TALLOW_BINARY_DIR) + "/demo-game";
    options.config_dir = folder.Sub("config");
    options.save_dir = folder.Sub("saves");
    options.script_key = std::string(kDefaultScriptKey);
    options.headless = true;
  }

  /// The story to the title, then `after` (times from the title's menu on)
  /// until `run_for` ms after the menu came up.
  void PlayAfterTheStory(uint32_t run_for, const std::string& after) {
    const testing_support::DemoPlaythrough& story = testing_support::DemoStoryToClearedTitle();
    ASSERT_EQ(story.trouble, "");
    Play(story.menu_at + run_for, story.input + story.Later(after));
  }

  void Play(uint32_t run_for, const std::string& input) {
    testing::internal::CaptureStderr();
    testing_support::RunHeadless(options, platform, form, run_for, input);
    testing::internal::GetCapturedStderr();
  }

  Surface Picture(const char* name) const {
    Surface s;
    EXPECT_TRUE(LoadPicture(form->archives, name, s)) << name;
    return s;
  }
  const uint8_t* Window(int x, int y) const { return platform->window().Row(y) + x * 3; }
  /// Whether a row of the page holds `text`.
  bool PageShows(const std::string& text) const {
    const TextGrid& grid = form->message_window.state.grid;
    for (int row = 0; row < kGridRows; ++row) {
      std::string bytes(grid.text.data() + TextGrid::Offset(row, 0), kGridColumns);
      for (char& c : bytes) {
        if (c == '\0') c = ' ';
      }
      if (SjisToUtf8(bytes).find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : testing_support::BacklogLines(*form)) {
      if (l == line) return true;
    }
    return false;
  }
};

// Lines given after the story's window route has been played to the title
// after the ending count from the moment the title's menu came up.
// A click at `ms` on row `row` of the title's menu, or of the extras' list,
// which lies where the menu's rows lay (both lists open on the same page).
std::string RowAt(uint32_t ms, int row) {
  return std::to_string(ms) + " " + testing_support::DemoStoryToClearedTitle().ClickRow(row) + "\n";
}
// The cleared title's fourth row "おまけ" opens the extras: gallery, music room, tree.
std::string Extras() { return RowAt(1000, 3); }
std::string Gallery() { return RowAt(2000, 0); }
std::string Tree() { return RowAt(2000, 2); }  // "場面をえらぶ"

// The byte a masked draw leaves: background b under colour c through mask m.
int Blend(int b, int c, int m) { return (b * (255 - m) + c * m) >> 8; }

void ExpectPixel(const uint8_t* got, const uint8_t* want, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i], want[i]) << what << " byte " << i;
}

TEST(DemoExtras, GalleryShowsExactlyThePicturesShownInPlay) {
  DemoRun demo;
  demo.PlayAfterTheStory(3000, Extras() + Gallery());
  TForm1& f = *demo.form;
  ASSERT_TRUE(f.gallery.open());
  EXPECT_EQ(f.gates.GameMode, kModeGallery);
  EXPECT_EQ(f.gallery.view().name, "VIEW_1");
  // The window route shows the night cape and the room, never the evening cape.
  EXPECT_EQ(f.unlocks.gallery_pictures, (std::vector<std::string>{"A_MISAKI", "A_HEYA", "A_YORU"}));
  EXPECT_FALSE(f.unlocks.CgSeen.Test(0));
  EXPECT_TRUE(f.unlocks.CgSeen.Test(1));
  EXPECT_TRUE(f.unlocks.CgSeen.Test(2));
  EXPECT_EQ(f.gallery.state(0, 1), CellState::Locked);
  EXPECT_EQ(f.gallery.state(0, 2), CellState::Seen);
  EXPECT_EQ(f.gallery.percentage(), 66);
  EXPECT_EQ(f.vars.S[0], 2) << "no saving while a view is open";

  // The page: the set picture where an entry was seen, the plate over the
  // one that was not, the percentage's digits over the set picture.
  const Surface set = demo.Picture("V_CG");
  const Surface plate = demo.Picture("V_PLATE");
  const Surface digits = demo.Picture("V_DIGITS");
  ExpectPixel(demo.Window(400, 225), set.Row(225) + 400 * 3, "a seen cell");
  ExpectPixel(demo.Window(720, 300), set.Row(300) + 720 * 3, "outside the cells");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(demo.Window(160, 200)[i], Blend(set.Row(200)[160 * 3 + i], plate.Row(50)[100 * 3 + i], 255))
        << "the plate over the unseen cell";
  }
  const int w = digits.width / 2;
  const int h = digits.height / 10;
  int inked = 0;
  for (const auto& [digit, x] : {std::pair{6, 680 + w}, std::pair{6, 680 + 2 * w}}) {
    for (int dy = 0; dy < h; ++dy) {
      for (int dx = 0; dx < w; ++dx) {
        const uint8_t* c = digits.Row(digit * h + dy) + dx * 3;
        const uint8_t* m = digits.Row(digit * h + dy) + (w + dx) * 3;
        const uint8_t* b = set.Row(40 + dy) + (x + dx) * 3;
        if (m[0] != 255) continue;  // the digit's ink: the colour alone shows
        ++inked;
        for (int i = 0; i < 3; ++i) {
          ASSERT_EQ(demo.Window(x + dx, 40 + dy)[i], Blend(b[i], c[i], m[i])) << "digit at " << x + dx << "," << dy;
        }
      }
    }
  }
  EXPECT_GT(inked, 10) << "both sixes were sampled";
}

TEST(DemoExtras, ASeenGalleryEntryShowsItsPictureFullScreen) {
  DemoRun demo;
  demo.PlayAfterTheStory(5000, Extras() + Gallery() + "3000 click 400 225\n");
  ASSERT_TRUE(demo.form->gallery.showing_picture());
  const Surface room = demo.Picture("A_HEYA");
  ExpectPixel(demo.Window(400, 225), room.Row(225) + 400 * 3, "the room");
  ExpectPixel(demo.Window(10, 590), room.Row(590) + 10 * 3, "the room");
}

// Extras, then "場面をえらぶ": the tree; the top entry lit, then its first
// sub-entry, clicked.
std::string ToTheTree() { return Extras() + Tree(); }
constexpr const char* kPickPostman = "4000 move 200 370\n4100 move 500 370\n4200 click 500 370\n";

TEST(DemoExtras, SelectionTreePageIsDrawnFromItsPictures) {
  DemoRun demo;
  demo.PlayAfterTheStory(3500, ToTheTree() + "3000 move 200 370\n");
  TForm1& f = *demo.form;
  ASSERT_TRUE(f.selection_tree.open());
  EXPECT_EQ(f.interpreter.state.InteractionMode, kSelectionTreeMode);
  EXPECT_EQ(f.selection_tree.target(), "v_tree");
  EXPECT_EQ(f.selection_tree.child_count(), 2);
  // The lit top row, the normal second row and the first sub-entry, at a
  // point clear of the names: each row picture over the tree's base over the
  // scene the tree opened on.
  const Surface base = demo.Picture("TREE_BASE");
  const auto expect_row = [&](const char* name, int x0, int y0, int x, int y) {
    const Surface row = demo.Picture(name);
    const uint8_t* scene = f.surfaces.PrevSurface.Row(y) + x * 3;
    const uint8_t* bc = base.Row(y - 304) + x * 3;
    const uint8_t* bm = base.Row(base.height / 2 + y - 304) + x * 3;
    const uint8_t* c = row.Row(y - y0) + (x - x0) * 3;
    const uint8_t* m = row.Row(row.height / 2 + y - y0) + (x - x0) * 3;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(demo.Window(x, y)[i], Blend(Blend(scene[i], bc[i], bm[i]), c[i], m[i])) << name << " byte " << i;
    }
  };
  expect_row("TREE1B", 100, 352, 360, 372);
  expect_row("TREE1A", 100, 398, 360, 418);
  expect_row("TREE2A", 380, 352, 690, 372);
}

TEST(DemoExtras, SelectionTreeCallsItsTargetAndComesBackAfterSeltree) {
  {
    DemoRun demo;
    demo.PlayAfterTheStory(7500, ToTheTree() + kPickPostman + "7000 click 400 300\n");  // the click shows the whole line
    TForm1& f = *demo.form;
    EXPECT_FALSE(f.selection_tree.open());
    EXPECT_EQ(f.interpreter.state.InteractionMode, 0);
    EXPECT_EQ(std::string(f.interpreter.state.CurrentScriptName.data()), "v_tree");
    EXPECT_EQ(f.interpreter.state.CallDepth, 1);
    EXPECT_TRUE(demo.PageShows("また古い手紙が")) << "the label's line";
    EXPECT_FALSE(demo.PageShows("夕暮れの岬の道を")) << "the script began at its label";
    EXPECT_TRUE(f.vars.E.Test(500)) << "loading the scene unlocked it in the gallery";
  }
  DemoRun demo;
  demo.PlayAfterTheStory(11500, ToTheTree() + kPickPostman + "7000 click 400 300\n8000 click 400 300\n9000 click 400 300\n");
  TForm1& f = *demo.form;
  EXPECT_EQ(std::string(f.interpreter.state.CurrentScriptName.data()), "stitle");
  EXPECT_EQ(f.interpreter.state.CallDepth, 0);
  EXPECT_EQ(f.interpreter.state.InteractionMode, 2) << "the title's menu, reached from the line after seltree";
  EXPECT_TRUE(demo.Logged("「また古い手紙が届いたら、いちばんに持ってきますよ」"));
}

// After the tree has unlocked the scene and the title's menu is back:
// extras (the title's fourth row), gallery, the scene view.
std::string ToTheSceneView() {
  return ToTheTree() + kPickPostman + "7000 click 400 300\n8000 click 400 300\n9000 click 400 300\n" +
         RowAt(12000, 3) + RowAt(13000, 0) + "14000 click 240 550\n";
}

TEST(DemoExtras, ReplayedGalleryScenePlaysAndReturnsToItsView) {
  {
    DemoRun demo;
    demo.PlayAfterTheStory(17500, ToTheSceneView() + "15000 move 400 225\n15100 click 400 225\n17000 click 400 300\n");
    TForm1& f = *demo.form;
    EXPECT_EQ(f.play.SceneOrigin, 1);
    EXPECT_EQ(f.gates.GameMode, kModeStory);
    EXPECT_TRUE(demo.PageShows("夕暮れの岬の道を"));
  }
  DemoRun demo;
  demo.PlayAfterTheStory(21500, ToTheSceneView() +
                        "15000 move 400 225\n15100 click 400 225\n"
                        "18000 click 400 300\n19000 click 400 300\n20000 click 400 300\n");
  TForm1& f = *demo.form;
  EXPECT_EQ(f.play.SceneOrigin, 0);
  EXPECT_EQ(f.gates.GameMode, kModeGallery);
  EXPECT_EQ(f.gallery.view().name, "VIEW_2");
  EXPECT_EQ(std::string(f.interpreter.state.CurrentScriptName.data()), "stitle") << "the story's place is back";
  EXPECT_EQ(f.vars.S[3], 2) << "the view's music again";
  const Surface set = demo.Picture("V_SCENE");
  ExpectPixel(demo.Window(400, 225), set.Row(225) + 400 * 3, "the scene cell, now unlocked");
}

TEST(DemoExtras, MusicRoomPlaysATrackAndLeavesAsTheOtherViews) {
  DemoRun demo;
  demo.PlayAfterTheStory(27000, Extras() + Gallery() +
                        "3000 click 380 550\n4000 click 440 230\n5000 click 480 350\n6000 click 320 350\n"
                        "26000 click 720 550\n");
  TForm1& f = *demo.form;
  EXPECT_FALSE(f.gallery.open());
  EXPECT_EQ(f.gates.GameMode, kModeStory);
  EXPECT_EQ(f.vars.S[0], 1) << "leaving the music room leaves S000 at 1";
  EXPECT_EQ(f.vars.S[3], 2) << "the title's own music after the view";
}

TEST(DemoExtras, MusicRoomTrackPlaysWhilePicked) {
  DemoRun demo;
  demo.PlayAfterTheStory(7000, Extras() + Gallery() + "3000 click 380 550\n4000 click 440 230\n");
  TForm1& f = *demo.form;
  ASSERT_TRUE(f.gallery.open());
  EXPECT_EQ(f.gallery.view().name, "VIEW_3");
  EXPECT_EQ(f.gallery.current_track(), 2);
  EXPECT_EQ(f.vars.S[3], 2);
  const Surface lit = demo.Picture("V_MUSIC_L");
  ExpectPixel(demo.Window(445, 185), lit.Row(185) + 445 * 3, "the picked track stays lit");
}

}  // namespace
}  // namespace tallow
