// The recollection screen in the demo game on the headless platform: played
// to its end once, the title offers the screen; seen scenes show, unseen ones
// are masked; a double click replays a scene and `vend` comes back; two
// scenes dragged into a named slot play in order; slots and names outlive a
// restart; the page on screen is made of the screen's pictures.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/tform1.h"
#include "platform/headless/headless_platform.h"
#include "platform/png_file.h"
#include "platform/text_codec.h"
#include "resources/name_case.h"
#include "resources/script_mask.h"
#include "tests/engine/demo_playthrough.h"
#include "tests/engine/story_fixture.h"
#include "tests/support/test_files.h"

namespace tallow {
namespace {

using test_support::TempFolder;
using test_support::WriteBytes;

// The demo's list: 0 :BEGIN, 1 *一, 2 main, 3 *二, 4 misaki, 5 mado, 6 :LIGHT, 7 *三, 8 ending.
// On the first page the heading rows are 0 and 2: main is cell 3, misaki 9, mado 10.
constexpr int kMainEntry = 2;
constexpr int kMadoEntry = 5;
constexpr const char* kMainLine = "夕方、郵便受けがことりと鳴った。";
constexpr const char* kMadoLine = "僕たちは窓辺に椅子をふたつ並べた。";

// A cleared game starts at the title: clicks below the options pass the
// first script's page and the title's page (the menu is up by 5000 ms), then
// the menu's third row "回想", where the story's play-through found it. The
// screen is open from about 6100 ms on.
std::string OpenScreen() {
  return "1000 click 400 300\n1700 click 400 300\n2400 click 400 300\n3100 click 400 300\n3800 click 400 300\n"
         "4500 click 400 300\n6000 " +
         testing_support::DemoStoryToClearedTitle().ClickRow(2) + "\n";
}

std::string ClicksAt(int x, int y, uint32_t from, uint32_t to) {
  std::string input;
  for (uint32_t t = from; t <= to; t += 700) {
    input += std::to_string(t) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  return input;
}

/// The demo with its settings and saves in a folder that one test keeps
/// across several runs (each run is a fresh start of the engine).
struct DemoSaves {
  TempFolder folder;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<TForm1> form;

  EngineOptions Options() const {
    EngineOptions options;
    options.game_dir = std::string(TALLOW_BINARY_DIR) + "/demo-game";
    options.config_dir = folder.Sub("config");
    options.save_dir = folder.Sub("saves");
    options.script_key = std::string(kDefaultScriptKey);
    options.headless = true;
    return options;
  }
  /// Keeps the save folder as the story's end left it.
  void KeepEndOfStory() {
    std::filesystem::copy(folder.Sub("saves"), folder.Sub("after-end"), std::filesystem::copy_options::recursive);
  }
  /// Puts the save folder back as the story's end left it, so that a run does
  /// not see the slots an earlier run filled.
  void BackToEndOfStory() {
    std::filesystem::remove_all(folder.Sub("saves"));
    std::filesystem::copy(folder.Sub("after-end"), folder.Sub("saves"), std::filesystem::copy_options::recursive);
  }
  /// A fresh start from the end of the story, or (`keep_saves`) from what
  /// the last run left.
  void Play(uint32_t run_for, const std::string& input, bool keep_saves = false) {
    if (!keep_saves && std::filesystem::exists(folder.Sub("after-end"))) BackToEndOfStory();
    EngineOptions options = Options();
    form.reset();
    platform.reset();
    testing::internal::CaptureStderr();
    testing_support::RunHeadless(options, platform, form, run_for, input);
    testing::internal::GetCapturedStderr();
  }
  /// Plays the story through the window route to the title once.
  void PlayToTheEnd() {
    const testing_support::DemoPlaythrough& story = testing_support::DemoStoryToClearedTitle();
    ASSERT_EQ(story.trouble, "");
    Play(story.menu_at + 500, story.input);
    EXPECT_TRUE(testing_support::AtClearedTitleMenu(*form))
        << "the replay reached the title's menu as the play-through did";
  }

  const RecollectionScreen& screen() const { return form->recollection.screen; }
  int LastLogged(const std::string& line) const {
    const auto lines = testing_support::BacklogLines(*form);
    const auto it = std::find(lines.rbegin(), lines.rend(), line);
    return it == lines.rend() ? -1 : static_cast<int>(lines.rend() - it) - 1;
  }
};

Surface DemoPicture(const std::string& name);

class DemoRecollection : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo_ = new DemoSaves;
    demo_->PlayToTheEnd();
    demo_->KeepEndOfStory();
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }
  static DemoSaves* demo_;
};
DemoSaves* DemoRecollection::demo_ = nullptr;

TEST_F(DemoRecollection, TheTitleOpensTheScreenWithSeenScenesNamedAndUnseenMasked) {
  demo_->Play(7000, OpenScreen());
  ASSERT_EQ(demo_->form->gates.GameMode, kModeRecollection);
  EXPECT_EQ(demo_->screen().CellEntry(3), kMainEntry);
  EXPECT_EQ(demo_->screen().CellEntry(9), -1) << "the cape was not visited on this route";
  EXPECT_EQ(demo_->screen().CellEntry(10), kMadoEntry);
  EXPECT_TRUE(demo_->form->unlocks.RecollectionFlags.Test(3)) << "the chapter heading came with mado";

  // The exit button gives the title back its menu.
  demo_->Play(9000, OpenScreen() + "7000 click 600 560\n");
  EXPECT_EQ(demo_->form->gates.GameMode, kModeStory);
  EXPECT_NE(demo_->form->interpreter.state.InteractionMode, 0) << "the title's options again";
}

TEST_F(DemoRecollection, ARightPressPreviewsTheScenesPicturesUntilTheNextPress) {
  const std::string input = OpenScreen() + "7000 click 196 205 right\n8000 click 400 300\n";
  demo_->Play(7800, input);
  EXPECT_EQ(demo_->form->scene.BackgroundName, "A_HEYA") << "mado's first picture";
  demo_->Play(9000, input);
  EXPECT_EQ(demo_->form->gates.GameMode, kModeRecollection);
  Surface window;
  demo_->platform->ReadWindow(window);
  const Surface lit = DemoPicture("ss_kaiso2");
  EXPECT_TRUE(std::equal(window.Row(85) + 20 * 3, window.Row(85) + 21 * 3, lit.Row(85) + 20 * 3))
      << "the screen is drawn again";
}

TEST_F(DemoRecollection, ADoubleClickReplaysTheSceneAndVendComesBack) {
  const std::string input = OpenScreen() + "7000 click 196 205\n7100 click 196 205\n" +
                            ClicksAt(400, 300, 9000, 10400);
  demo_->Play(8000, input);
  EXPECT_EQ(demo_->form->play.SceneOrigin, 2);
  EXPECT_EQ(std::string(demo_->form->scripts.LoadedScriptName.data()), "k_MADO");
  demo_->Play(11500, input);
  EXPECT_EQ(demo_->form->gates.GameMode, kModeRecollection);
  EXPECT_EQ(demo_->form->play.SceneOrigin, 0);
  EXPECT_GE(demo_->LastLogged(kMadoLine), 0) << "the excerpt was shown";
  EXPECT_EQ(UpperCaseName(demo_->form->interpreter.state.CurrentScriptName.data()), "STITLE")
      << "the title's place came back";
}

// A first press on a seen scene only picks it up for dragging: released
// over the grid it is put back and nothing plays. A second press plays it
// while the double-click countdown (5 ticks of 55 ms) runs, and not after.
TEST_F(DemoRecollection, OnlyAPressWithinTheDoubleClickCountdownPlaysTheScene) {
  const struct {
    const char* clicks;
    bool plays;
  } cases[] = {
      {"7000 click 196 205\n", false},
      {"7000 click 196 205\n7150 click 196 205\n", true},
      {"7000 click 196 205\n7450 click 196 205\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicks);
    demo_->Play(8000, OpenScreen() + c.clicks);
    EXPECT_EQ(demo_->form->play.SceneOrigin, c.plays ? 2 : 0);
    EXPECT_FALSE(demo_->screen().dragging());
    const RecollectionData& data = demo_->form->saves.recollection;
    EXPECT_EQ(data.slots[0][0], 0) << "dropped on the grid: no slot took it";
  }
}

// The demo's game folder comes with kaiso.dat (the source tree's, copied in
// when the build's folder has none: the one there may hold a player's records
// since): its ten slots are empty and named in Japanese, and the screen shows
// the first name.
TEST_F(DemoRecollection, TheShippedRecordsNameEverySlotInJapanese) {
  demo_->BackToEndOfStory();
  std::filesystem::copy_file(std::string(TALLOW_SOURCE_DIR) + "/demo/saves/kaiso.dat", demo_->folder.Sub("saves/kaiso.dat"),
                             std::filesystem::copy_options::overwrite_existing);
  demo_->Play(7000, OpenScreen(), true);
  ASSERT_EQ(demo_->form->gates.GameMode, kModeRecollection);
  const RecollectionData& data = demo_->form->saves.recollection;
  for (int slot = 0; slot < kRecordSlots; ++slot) {
    EXPECT_EQ(SjisToUtf8(RecordSlotName(data, slot)), "思い出 " + std::to_string(slot + 1));
    EXPECT_TRUE(std::all_of(data.slots[slot].begin(), data.slots[slot].end(), [](int32_t e) { return e == 0; }));
  }
  Surface window;
  demo_->platform->ReadWindow(window);
  const Surface base = DemoPicture("ss_kaiso");
  int ink = 0;
  for (int y = 562; y < 583; ++y) {
    ink += std::equal(window.Row(y) + 84 * 3, window.Row(y) + 400 * 3, base.Row(y) + 84 * 3) ? 0 : 1;
  }
  EXPECT_GT(ink, 5) << "the slot's name is drawn in its area";
}

// The title's menu looks the same however the player comes back to it:
// after a replayed scene (whose text is in the window layout) as at a start,
// each row clear of the next.
TEST_F(DemoRecollection, TheTitleMenuAfterAReplayedSceneIsLaidOutAsAtAStart) {
  const std::string input = OpenScreen() + "7000 click 196 205\n7100 click 196 205\n" +
                            ClicksAt(400, 300, 9000, 10400) + "12000 click 600 560\n";
  demo_->Play(15000, input);
  ASSERT_TRUE(testing_support::AtClearedTitleMenu(*demo_->form));
  const std::vector<Rect>& at_start = testing_support::DemoStoryToClearedTitle().title_rows;
  for (int k = 1; k <= 4; ++k) {
    const ChoiceRect& r = demo_->form->choices.table.options[static_cast<size_t>(k)].rect;
    const Rect& first = at_start[static_cast<size_t>(k) - 1];
    EXPECT_EQ((std::vector<int>{r.x0, r.y0, r.x1, r.y1}),
              (std::vector<int>{first.left, first.top, first.right, first.bottom}))
        << "row " << k;
    if (k > 1) {
      EXPECT_GE(first.top, at_start[static_cast<size_t>(k) - 2].bottom) << "row " << k << " clear of the one above";
    }
  }
}

TEST_F(DemoRecollection, ANamedSlotOfTwoScenesPlaysInOrderAndOutlivesARestart) {
  std::string input = OpenScreen();
  // Drags: the drop point is the pointer + (50, 10) - the grab offset (5, 5).
  input += "7000 down 30 175\n7100 move 300 200\n7200 up 575 155\n";   // main to row 0
  input += "8000 down 196 205\n8100 move 300 200\n8200 up 575 170\n";  // mado to row 1
  input += "9000 click 460 570\n9500 dialog type name 思い出\n9700 dialog click ok\n";
  input += "10500 click 700 560\n" + ClicksAt(400, 300, 12500, 17400);
  demo_->Play(11000, input);
  EXPECT_EQ(std::string(demo_->form->scripts.LoadedScriptName.data()), "k_MAIN");
  EXPECT_TRUE(demo_->form->menus.Find(kMenuN1)->visible) << "another scene follows";
  EXPECT_TRUE(demo_->form->menus.Find(kMenuN19)->visible);
  // The menu: "次シーンへ" goes on to mado, "回想終了" ends the replay there.
  demo_->form->MenuClick(kMenuN1);
  EXPECT_EQ(std::string(demo_->form->scripts.LoadedScriptName.data()), "k_MADO");
  EXPECT_FALSE(demo_->form->menus.Find(kMenuN1)->visible) << "mado is the last scene";
  demo_->form->MenuClick(kMenuN19);
  EXPECT_EQ(demo_->form->gates.GameMode, kModeRecollection);
  EXPECT_EQ(demo_->form->play.SceneOrigin, 0);
  EXPECT_FALSE(demo_->form->menus.Find(kMenuN19)->visible);

  demo_->Play(19000, input);
  EXPECT_EQ(demo_->form->gates.GameMode, kModeRecollection);
  const int main_at = demo_->LastLogged(kMainLine);
  const int mado_at = demo_->LastLogged(kMadoLine);
  EXPECT_GE(main_at, 0);
  EXPECT_GT(mado_at, main_at) << "main, then mado";
  EXPECT_FALSE(demo_->form->menus.Find(kMenuN19)->visible);

  demo_->Play(300, "", true);
  const RecollectionData& data = demo_->form->saves.recollection;
  EXPECT_EQ(data.slots[0][0], kMainEntry);
  EXPECT_EQ(data.slots[0][1], kMadoEntry);
  EXPECT_EQ(data.slots[0][2], 0);
  EXPECT_EQ(SjisToUtf8(RecordSlotName(data, 0)), "思い出");
}

Surface DemoPicture(const std::string& name) {
  Surface picture;
  std::string error;
  EXPECT_TRUE(ReadPng(std::string(TALLOW_SOURCE_DIR) + "/demo/pictures/" + name + ".png", picture, &error)) << error;
  return picture;
}

bool SamePixel(const Surface& a, const Surface& b, int x, int y, int bx, int by) {
  return std::equal(a.Row(y) + x * 3, a.Row(y) + x * 3 + 3, b.Row(by) + bx * 3);
}

// The first page as the program's own screenshot shows it: the current
// category's button and slot button from the lit picture, the others and the
// empty grid rows from the base, the page tabs from the strip.
TEST_F(DemoRecollection, TheScreenshotIsMadeOfTheScreensPictures) {
  const std::string input_path = demo_->folder.Sub("open.txt");
  const std::string open = OpenScreen();
  WriteBytes(input_path, std::vector<uint8_t>(open.begin(), open.end()));
  const std::string shot_path = demo_->folder.Sub("page.png");
  const EngineOptions o = demo_->Options();
  const std::string command = std::string(TALLOW_BINARY_DIR) + "/apps/tallow --headless --config-dir " +
                              o.config_dir + " --save-dir " + o.save_dir + " --input " + input_path +
                               " --run-for 7000 --screenshot-at 6900:" + shot_path + " " + o.game_dir +
                              " 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Surface shot;
  std::string error;
  ASSERT_TRUE(ReadPng(shot_path, shot, &error)) << error;
  const Surface base = DemoPicture("ss_kaiso");
  const Surface lit = DemoPicture("ss_kaiso2");
  const Surface tabs = DemoPicture("ss_kaiso_p");

  const struct {
    Rect area;
    const Surface* from;
    int from_x, from_y;  // where the area's top-left lies in `from`
    const char* what;
  } parts[] = {
      {recollection_layout::CategoryButton(0), &lit, 18, 83, "the current category"},
      {recollection_layout::CategoryButton(1), &base, 166, 83, "another category"},
      {recollection_layout::SlotButton(0), &lit, 72, 514, "the current slot"},
      {recollection_layout::SlotButton(5), &base, 292, 514, "another slot"},
      {Rect{519, 159, 547, 217}, &tabs, 28, 0, "the first page's tab, lit"},
      {Rect{519, 217, 547, 275}, &tabs, 0, 58, "the second page's tab"},
      {Rect{30, 230, 510, 500}, &base, 30, 230, "the grid below the entries"},
      {recollection_layout::Button(kExitButton), &base, 561, 547, "the exit button"},
  };
  for (const auto& p : parts) {
    int checked = 0;
    for (int y = p.area.top; y < p.area.bottom; y += 3) {
      for (int x = p.area.left; x < p.area.right; x += 4) {
        ASSERT_TRUE(SamePixel(shot, *p.from, x, y, p.from_x + x - p.area.left, p.from_y + y - p.area.top))
            << p.what << " at " << x << "," << y;
        ++checked;
      }
    }
    EXPECT_GT(checked, 20) << p.what;
  }
  // Text was drawn into the cells of main and of the masked cape scene.
  const auto ink = [&](Rect cell) {
    int n = 0;
    for (int y = cell.top; y < cell.bottom; ++y) {
      for (int x = cell.left; x < cell.right; ++x) n += SamePixel(shot, base, x, y, x, y) ? 0 : 1;
    }
    return n;
  };
  EXPECT_GT(ink(recollection_layout::GridCell(3)), 20);
  EXPECT_GT(ink(recollection_layout::GridCell(9)), 20);
  const Rect empty_cell = recollection_layout::GridCell(11);
  EXPECT_EQ(ink(Rect{empty_cell.left, empty_cell.top, 519, empty_cell.bottom}), 0) << "left of the page tabs";
}

}  // namespace
}  // namespace tallow
