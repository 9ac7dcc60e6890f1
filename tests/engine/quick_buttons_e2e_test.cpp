// The quick buttons in a running engine on the headless platform: where the
// panel appears, hover lighting on the window, the skip button on unread
// text, the auto button and the function keys, with the window shown or not.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/story_fixture.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;
using testing_support::StoryRun;

// One grey per look of "sys_qbtn2" (normal, hovered, pressed) over an opaque
// mask 78 pixels to the right, on a panel of another grey: a look of grey g
// shows as g x 255 / 256.
constexpr uint8_t kPanelGrey = 0x10;
constexpr uint8_t kLookGreys[] = {0x20, 0x30, 0x40};
constexpr uint32_t Drawn(uint8_t grey) { return ((grey * 255u) >> 8) * 0x10101u; }

std::map<std::string, Surface> ButtonPictures() {
  Surface looks(158, 3 * 119);
  for (int y = 0; y < looks.height; ++y) {
    for (int x = 0; x < looks.width; ++x) {
      const uint8_t v = x < 78 ? kLookGreys[y / 119] : 255;
      for (int c = 0; c < 3; ++c) looks.Row(y)[x * 3 + c] = v;
    }
  }
  Surface bar = test::FilledSurface(48, 125, 0x50);
  for (int y = 0; y < 125; ++y) std::fill(bar.Row(y) + 24 * 3, bar.Row(y) + 48 * 3, uint8_t{255});
  return {{"A_BG", test::FilledSurface(800, 600, 0x08)},
          {"sys_qbtn", test::FilledSurface(80, 119, kPanelGrey)},
          {"sys_qbtn2", looks},
          {"sys_autobar", bar},
          {"sys_auto", bar}};
}

// The story fixture's window is at (0, 440): the panel at (591, 443).
constexpr int kButtonX = 601;
int ButtonY(int top) { return 443 + top + 8; }
constexpr int kSkipTop = 85, kAutoTop = 68, kSaveTop = 17, kLoadTop = 34;

struct ButtonRun : StoryRun {
  explicit ButtonRun(const std::string& main) : StoryRun(main) {
    SetPictures(ButtonPictures());
    testing::internal::CaptureStderr();
    FirstPass();
    testing::internal::GetCapturedStderr();
  }
  uint32_t Window(int x, int y) const { return PixelAt(platform->window(), x, y); }
};

TEST(QuickButtonsRun, ThePanelComesAndGoesWithTheMessageWindow) {
  ButtonRun run("*gra A_BG 1\n最初の頁。\n\\\n*win_close\n*gra A_BG 1\n");
  constexpr uint32_t kScene = 0x080808;
  run.RunToWait();
  EXPECT_EQ(run.Window(kButtonX, ButtonY(0)), Drawn(kLookGreys[0])) << "the page shows them";
  run.ClickAndRun();
  ASSERT_FALSE(run.form->message_window.state.MessageWindowShown);
  EXPECT_EQ(run.Window(kButtonX, ButtonY(0)), kScene) << "win_close and a new scene: no buttons";
  run.form->RedrawQuickButtons();
  EXPECT_EQ(run.Window(kButtonX, ButtonY(0)), kScene) << "a redraw does not bring them back";
}

TEST(QuickButtonsRun, HoverLightsTheButtonWithItsLook119RowsDown) {
  ButtonRun run("!S000=0\n最初の頁。\n\\\n");
  run.RunToWait();
  TForm1& f = *run.form;
  f.PBMouseMove(kButtonX, ButtonY(kLoadTop));
  EXPECT_EQ(f.vars.S[64], 1) << "S064: the quick load button hovered";
  EXPECT_EQ(run.Window(kButtonX, ButtonY(kLoadTop)), Drawn(kLookGreys[1]));
  EXPECT_EQ(PixelAt(f.surfaces.ScreenSurface, kButtonX, ButtonY(kLoadTop)), Drawn(kLookGreys[1]));
  EXPECT_EQ(run.Window(kButtonX, ButtonY(kSaveTop)), Drawn(kLookGreys[0]));
  f.PBMouseMove(300, 300);
  EXPECT_EQ(run.Window(kButtonX, ButtonY(kLoadTop)), Drawn(kLookGreys[0])) << "off: normal again";
  f.PBMouseMove(kButtonX, ButtonY(kLoadTop));
  f.PBMouseMove(-5, 300);  // dragged off the picture
  f.Timer1Timer();
  EXPECT_EQ(run.Window(kButtonX, ButtonY(kLoadTop)), Drawn(kLookGreys[0])) << "the timer lets go of the hover";
}

TEST(QuickButtonsRun, WithTheWindowClosedTheMouseFindsNoButtonButTheKeysAct) {
  ButtonRun run("最初の頁。\n\\\n*win_close\n");
  run.RunToWait();
  run.ClickAndRun();
  TForm1& f = *run.form;
  const Surface before = run.platform->window();
  f.PBMouseMove(kButtonX, ButtonY(kAutoTop));
  f.PBMouseDown(MouseButton::Left, kButtonX, ButtonY(kAutoTop));
  EXPECT_EQ(f.vars.S[26], 0) << "the auto button does not react";
  EXPECT_EQ(f.vars.S[61], 0);
  EXPECT_EQ(test::DifferingPixels(run.platform->window(), before), 0);
  f.FormKeyDown(Key::F7);
  EXPECT_EQ(f.vars.S[26], 5) << "F7 is the auto button: on at the last level (5 after start-up)";
}

TEST(QuickButtonsRun, TheSkipButtonIsNotOfferedOnUnreadTextWhileSeenIsOn) {
  ButtonRun run("*mark 1\n最初の頁。\n\\\n次の頁。\n\\\n");
  run.RunToWait();
  TForm1& f = *run.form;
  ASSERT_FALSE(f.play.AlreadyRead);
  f.PBMouseMove(kButtonX, ButtonY(kSkipTop));
  EXPECT_EQ(f.vars.S[60], 0) << "not lit";
  f.PBMouseDown(MouseButton::Left, kButtonX, ButtonY(kSkipTop));
  EXPECT_EQ(run.state().SkipState, 0) << "the click is the story's";
  EXPECT_EQ(run.state().WaitKind, 0) << "it ended the page's wait";

  f.play.AlreadyRead = true;
  run.RunToWait();
  f.PBMouseMove(kButtonX, ButtonY(kSkipTop));
  EXPECT_EQ(f.vars.S[60], 1) << "read text: the skip button lights";
  f.PBMouseDown(MouseButton::Left, kButtonX, ButtonY(kSkipTop));
  EXPECT_NE(run.state().SkipState, 0) << "and skips";
  EXPECT_EQ(f.vars.S[60], 2);
}

// The engine asks the platform for the tip of the button under the pointer
// (the state dump shows it); a window shows it after 0.6 s of rest, another
// button waits afresh, and a click on the button takes the tip away.
TEST(QuickButtonsRun, TheButtonUnderARestingPointerNamesItselfInATip) {
  ButtonRun run("!S000=0\n最初の頁。\n\\\n");
  run.RunToWait();
  TForm1& f = *run.form;
  HeadlessPlatform& window = *run.platform;
  f.PBMouseMove(kButtonX, ButtonY(kLoadTop));
  f.frame_loop.SyncToolTip();
  EXPECT_EQ(window.tool_tip_asked(), "クイックロード (F9)");
  EXPECT_EQ(f.frame_loop.tool_tip(), "クイックロード (F9)");
  window.Sleep(599);
  EXPECT_EQ(window.tool_tip(), "") << "not yet";
  window.Sleep(1);
  EXPECT_EQ(window.tool_tip(), "クイックロード (F9)");

  f.PBMouseMove(kButtonX, ButtonY(kAutoTop));
  f.frame_loop.SyncToolTip();
  EXPECT_EQ(window.tool_tip_asked(), "オート (F7)");
  EXPECT_EQ(window.tool_tip(), "") << "another button waits afresh";
  f.PBMouseDown(MouseButton::Left, kButtonX, ButtonY(kAutoTop));
  f.PBMouseUp(MouseButton::Left, kButtonX, ButtonY(kAutoTop));
  ASSERT_NE(f.vars.S[26], 0) << "auto mode on";
  f.frame_loop.SyncToolTip();
  EXPECT_EQ(window.tool_tip_asked(), "") << "clicked";

  f.PBMouseMove(kButtonX, ButtonY(kLoadTop));
  f.PBMouseMove(300, 300);
  f.frame_loop.SyncToolTip();
  EXPECT_EQ(window.tool_tip_asked(), "") << "off the panel";
}

TEST(QuickButtonsRun, TheAutoButtonAndItsKeys) {
  ButtonRun run("最初の頁。\n\\\n");
  run.RunToWait();
  TForm1& f = *run.form;
  f.FormKeyDown(Key::F8);
  f.FormKeyDown(Key::F6);
  EXPECT_EQ(f.vars.S[26], 0) << "faster and slower do nothing while auto mode is off";
  f.vars.S[27] = 7;
  f.PBMouseDown(MouseButton::Left, kButtonX, ButtonY(kAutoTop));
  EXPECT_EQ(f.vars.S[26], 7) << "on at the last level";
  EXPECT_EQ(f.vars.S[61], 2);
  EXPECT_EQ(run.Window(kButtonX + 20, ButtonY(kAutoTop)), Drawn(kLookGreys[2])) << "shown pressed while on";
  f.FormKeyDown(Key::F8);
  EXPECT_EQ(f.vars.S[26], 8);
  f.PBMouseDown(MouseButton::Left, kButtonX, ButtonY(kAutoTop));
  EXPECT_EQ(f.vars.S[26], 0) << "off";
  EXPECT_EQ(f.vars.S[27], 8) << "keeping the level";
  EXPECT_EQ(f.vars.S[61], 0);
}

}  // namespace
}  // namespace tallow
