// The yes/no panel, the return to the title and the timed notice in a
// running engine on the headless platform: the window's pixels through the
// menus and the mouse as the player reaches them.
#include <gtest/gtest.h>

#include <string>

#include "engine/main_menu.h"
#include "graphics/packed_picture_encoder.h"
#include "platform/text_codec.h"
#include "tests/engine/story_fixture.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::DifferingPixels;
using testing_support::StoryRun;

// Two pages, each closed by a backslash line, so RunToWait leaves the story waiting at the end of
// the first page with WaitKind 1.
constexpr const char* kPage = "一頁目の本文。\n\\\n二頁目の本文。\n\\\n";

// Pixels of a rectangle of the window in the answers' colours, on the dark band.
struct Colours {
  int yellow = 0;
  int grey = 0;
};

// Yellow is byte 2 and byte 1 above 200 with byte 0 below 60; grey is all three bytes equal within
// 100..140, so (120,120,120) counts and (99,99,99) does not. No pixel can be both.
Colours Count(const Surface& s, Rect r) {
  Colours c;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const uint8_t* p = s.Row(y) + x * 3;
      if (p[2] > 200 && p[1] > 200 && p[0] < 60) ++c.yellow;
      if (p[0] == p[1] && p[1] == p[2] && p[0] >= 100 && p[0] <= 140) ++c.grey;
    }
  }
  return c;
}

// Rects are left, top, right, bottom, walked half-open by Count; (320, 205) below lies in the yes
// word, and (600, 205) lies in neither word.
constexpr Rect kYesWord{300, 194, 370, 230};
constexpr Rect kNoWord{390, 194, 480, 230};

// Whether the band's rows of the window show what `s` holds.
bool BandMatches(const Surface& window, const Surface& s) {
  // Rows 150..237 are compared over their whole stride, so `s` must share the window's stride and
  // have at least 238 rows.
  for (int y = 150; y < 238; ++y) {
    if (!std::equal(window.Row(y), window.Row(y) + window.Stride(), s.Row(y))) return false;
  }
  return true;
}

TEST(ConfirmPanelRun, TheBuiltInPanelSwapsItsColoursUnderThePointerAndClosesWithoutActing) {
  StoryRun run(kPage);
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  const Surface& window = run.platform->window();
  // A copy rather than a reference, so later frames can be compared with the page as it first
  // waited.
  const Surface before = window;

  f.MenuClick(kMenuN17);  // "タイトルへ戻る"
  ASSERT_EQ(f.gates.ConfirmPanelKind, 3);
  EXPECT_TRUE(f.gates.MenusLocked);
  Colours yes = Count(window, kYesWord), no = Count(window, kNoWord);
  EXPECT_EQ(yes.yellow, 0) << "はい opens grey";
  EXPECT_GT(yes.grey, 10);
  EXPECT_GT(no.yellow, 10) << "いいえ opens yellow";

  f.PBMouseMove(320, 205);
  yes = Count(window, kYesWord);
  no = Count(window, kNoWord);
  EXPECT_GT(yes.yellow, 10) << "onto はい: the colours swap";
  EXPECT_EQ(no.yellow, 0);
  EXPECT_GT(no.grey, 10);
  // While a word is lit, the window differs from ScreenSurface in the band, so the highlight
  // reaches only the window; moving off restores the band exactly.
  EXPECT_FALSE(BandMatches(window, f.surfaces.ScreenSurface)) << "only the window changes";
  f.PBMouseMove(600, 205);
  EXPECT_TRUE(BandMatches(window, f.surfaces.ScreenSurface)) << "off again: the band it opened with";

  f.PBMouseDown(MouseButton::Left, 600, 400);
  EXPECT_EQ(f.gates.ConfirmPanelKind, 0) << "a left click outside closes the panel";
  EXPECT_FALSE(f.gates.MenusLocked);
  EXPECT_EQ(run.state().WaitKind, 1) << "and does nothing else: the page still waits";
  EXPECT_EQ(DifferingPixels(window, before), 0) << "the window shows what it showed before";

  f.MenuClick(kMenuN17);
  f.PBMouseMove(320, 205);
  f.PBMouseDown(MouseButton::Right, 320, 205);
  EXPECT_EQ(f.gates.ConfirmPanelKind, 0) << "a right click closes it even on a lit yes";
  EXPECT_STREQ(f.interpreter.state.CurrentScriptName.data(), "main") << "without going to the title";
  EXPECT_EQ(DifferingPixels(window, before), 0);
}

TEST(ConfirmPanelRun, ThePicturePanelLightsNoWhereItsButtonsOverlap) {
  std::string config = testing_support::kStoryConfig;
  // config.find must find "END", or insert throws std::out_of_range. Yes spans x 110..149 and no
  // spans x 140..179 at y 120..139, so both hold x 140..149.
  config.insert(config.find("END"), "PANEL_USE:1\nPANEL_BASE:100,100\nPANEL_YES:10,20\nPANEL_NO:40,20\n");
  StoryRun run(kPage, {{"_config", config}});
  // Each picture is twice its height: the colour in the top half and an all-255 mask in the bottom
  // half.
  auto stacked = [](int w, int h, uint8_t colour) {
    Surface s = test::FilledSurface(w, 2 * h, colour);
    for (int y = h; y < 2 * h; ++y) std::fill(s.Row(y), s.Row(y) + w * 3, uint8_t{255});
    return s;
  };
  run.SetPictures({{"sys_panel", stacked(100, 60, 0x40)},
                   {"sys_panel_y1", stacked(40, 20, 0x50)},
                   {"sys_panel_y2", stacked(40, 20, 0x70)},
                   {"sys_panel_n1", stacked(40, 20, 0x60)},
                   {"sys_panel_n2", stacked(40, 20, 0x80)}});
  // Captures and discards whatever the first pass writes to stderr.
  testing::internal::CaptureStderr();
  run.FirstPass();
  testing::internal::GetCapturedStderr();
  run.RunToWait();
  TForm1& f = *run.form;
  const Surface& window = run.platform->window();
  f.MenuClick(kMenuN17);
  f.PBMouseMove(115, 125);  // yes, at (110, 120)
  // A full mask gives (c × 255) >> 8: 0x70 is 112, 112 × 255 = 28560, and 28560 >> 8 = 111, which
  // is 0x6F.
  EXPECT_EQ(test::PixelAt(window, 115, 125), 0x6F6F6Fu) << "yes lit (0x70 drawn through its mask)";
  f.PBMouseMove(145, 125);  // also inside no, at (140, 120)
  // (145, 125) lies in both buttons and no wins; 0x80 gives 32640 >> 8 = 127 (0x7F), and yes falls
  // back to 0x50, giving 0x4F.
  EXPECT_EQ(test::PixelAt(window, 145, 125), 0x7F7F7Fu) << "no lit where the two overlap";
  EXPECT_EQ(test::PixelAt(window, 115, 125), 0x4F4F4Fu) << "and yes plain again";
  f.PBMouseDown(MouseButton::Left, 145, 125);
  EXPECT_EQ(f.gates.ConfirmPanelKind, 0);
  EXPECT_STREQ(f.interpreter.state.CurrentScriptName.data(), "main") << "no answers no";
}

TEST(ConfirmPanelRun, YesToTheTitleQuestionRunsTheTitleScriptFromItsStart) {
  StoryRun run("*call sub\n", {{"sub", "サブの頁。\n\\\n"}, {"STITLE", "タイトル画面。\n\\\n"}});
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  ASSERT_EQ(run.state().CallDepth, 1);
  ASSERT_TRUE(f.message_window.state.MessageWindowShown);
  f.play.SceneOrigin = 2;  // as during a recollection replay
  f.menus.Find(kMenuN2)->visible = true;
  f.menus.Enable(kMenuN8, false);

  f.MenuClick(kMenuN15);
  f.PBMouseMove(320, 205);
  // A left click on the lit yes answers the question, unlike the right click in the first test.
  f.PBMouseDown(MouseButton::Left, 320, 205);

  const InterpreterState& st = run.state();
  EXPECT_EQ(f.gates.ConfirmPanelKind, 0);
  EXPECT_EQ(f.gates.GameMode, kModeStory);
  EXPECT_EQ(st.WaitKind, 0);
  EXPECT_EQ(st.InteractionMode, 0);
  EXPECT_FALSE(f.message_window.state.MessageWindowShown) << "the window is closed";
  EXPECT_EQ(st.CallDepth, 0);
  EXPECT_STREQ(st.CurrentScriptName.data(), "STITLE");
  EXPECT_STREQ(f.scripts.LoadedScriptName.data(), "STITLE");
  EXPECT_EQ(f.scripts.ReadPos, 0) << "from its first byte";
  EXPECT_EQ(f.play.SceneOrigin, 0) << "a replay ends";
  EXPECT_FALSE(f.menus.Find(kMenuN2)->visible);
  EXPECT_TRUE(f.menus.Find(kMenuN8)->enabled);
  EXPECT_EQ(f.vars.S[161], 1);

  // The jump only resets the state and loads STITLE; its text shows once a frame of AppIdle and
  // further steps run.
  f.AppIdle();
  run.RunToWait();
  EXPECT_EQ(run.Backlog().back(), "タイトル画面。") << "the frame loop runs the title script";
}

TEST(ConfirmPanelRun, ANoticeOfZeroMillisecondsFadesInAndOutAndLeavesTheWindowAsItWas) {
  StoryRun run(kPage);
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  const Surface before = run.platform->window();
  const uint32_t start = run.platform->TickCount();
  f.ShowTimedMessage(Utf8ToSjis("セーブしました"), 0);
  // With 0 ms the notice still fades in and out: 2 × 16 × 20 = 640 ms of ticks at least.
  EXPECT_GE(run.platform->TickCount() - start, 2u * 16 * 20) << "sixteen 20-ms frames each way";
  // After the fade out the window is byte for byte the page it showed before.
  EXPECT_EQ(DifferingPixels(run.platform->window(), before), 0);
  EXPECT_FALSE(f.gates.MenusLocked);
}

}  // namespace
}  // namespace tallow
