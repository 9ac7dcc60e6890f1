// The backlog and the page-rewind view in a running engine: what the story
// writes into them, the voice replays, and stepping through earlier pages.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/story_fixture.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// Each of the three pages ends on a page-break line, and S028 is set to 1 first because the page
// view stays shut while S028 is 0, as the last test checks.
constexpr const char* kThreePages = "!S028=1\nあ\n\\\nい\n\\\nう\n\\";

// A picture with its colour above and an opaque mask below.
Surface Stacked(int w, int h, uint8_t colour) {
  // The surface is twice the asked height, so Stacked(16, 16, 0x50) gives 16 x 32 with colour in
  // rows 0..15.
  Surface s = test::FilledSurface(w, 2 * h, colour);
  // At 3 bytes a pixel, rows h..2h-1 (16..31 in the example) are filled with 255 across w * 3
  // bytes, making the lower half the opaque mask.
  for (int y = h; y < 2 * h; ++y) std::fill(s.Row(y), s.Row(y) + w * 3, uint8_t{255});
  return s;
}

TEST(BacklogRun, ARecordedVoiceGetsALineOfItsOwnAndReplaysFromItsIcon) {
  StoryRun run("!S028=1\nあ\nい\n\\");
  run.SetVoices({"T0001"});
  run.SetPictures({{"sys_bl_VR1", Stacked(16, 16, 0x50)}});
  run.FirstPass();
  TForm1& f = *run.form;
  run.form->interpreter.RunScriptStep();  // "あ" and its line's end
  run.form->interpreter.RunScriptStep();
  f.RecordVoice("T0001");  // as `cv T0001` before the next line
  run.RunToWait();
  EXPECT_EQ(run.Backlog(), (std::vector<std::string>{"あ", "@T0001", "い"}));
  f.OpenLog();
  ASSERT_TRUE(f.gates.BacklogOpen);
  // Row 1 is the voice's own line, so the viewer keeps its name there for replay.
  EXPECT_EQ(f.backlog_viewer.row_voices()[1], "T0001");
  // Stopping the voice first means slot 0 can only be playing again if the click below replayed
  // it.
  f.sound.StopVoice();
  f.PBMouseDown(MouseButton::Left, 45, 60 + 26 + 3);
  EXPECT_EQ(f.sound.SlotName(0), "T0001");
  EXPECT_TRUE(f.sound.SlotPlaying(0));
  // Closing with Backspace must also lift the menu lock and leave S[65] at 0.
  f.FormKeyPress(kCharBackspace);
  EXPECT_FALSE(f.gates.BacklogOpen);
  EXPECT_FALSE(f.gates.MenusLocked);
  EXPECT_EQ(f.vars.S[65], 0);
}

TEST(BacklogRun, WhileTheLogIsOpenTheStoryWaitsAndKeysGoNowhereElse) {
  StoryRun run("!S028=1\nあいうえお\n\\");
  run.FirstPass();
  TForm1& f = *run.form;
  f.interpreter.RunScriptStep();
  f.OpenLog();
  ASSERT_TRUE(f.gates.BacklogOpen);
  const int32_t column = f.message_window.state.TextColumn;
  // Five idle passes would normally type more text, so an unchanged column shows the story waits
  // under the log.
  for (int pass = 0; pass < 5; ++pass) f.AppIdle();
  EXPECT_EQ(f.message_window.state.TextColumn, column) << "no text is typed under the log";
  // Control would normally start skipping, and 'w' would normally change the mode; both are
  // swallowed while the log is open.
  f.FormKeyDown(Key::Control);
  EXPECT_EQ(run.state().SkipState, 0);
  f.FormKeyPress('w');
  EXPECT_EQ(f.gates.GameMode, kModeStory);
  f.PBMouseDown(MouseButton::Right, 10, 10);
  EXPECT_FALSE(f.gates.BacklogOpen) << "a right click closes the log";
}

TEST(BacklogRun, ThePageViewStepsBackToTheFirstPageAndForwardOutOfTheView) {
  StoryRun run(kThreePages);
  run.SetVoices({"T0001"});
  run.FirstPass();
  TForm1& f = *run.form;
  // The voice is recorded before the first page ends, so it belongs to page 1 and replays on
  // reaching that page in the view.
  f.RecordVoice("T0001");  // kept with the first page
  run.RunToWait();
  run.ClickAndRun();
  run.ClickAndRun();
  // One recorded page per page end: three after the first wait and two clicks.
  ASSERT_EQ(f.page_history.counter, 3);
  // This pixel of the live page is kept so the end can check the live picture returns after
  // leaving the view.
  const uint32_t live = test::PixelAt(run.platform->window(), 100, 500);

  f.FormKeyDown(Key::Left);
  ASSERT_EQ(f.gates.GameMode, kModePageView);
  EXPECT_TRUE(f.gates.MenusLocked);
  // Entering the view counts 2 steps, which is the page before the newest of the 3 recorded.
  EXPECT_EQ(f.page_view.steps(), 2) << "the page before the newest";
  EXPECT_EQ(run.Row(1), "  う") << "the live page stays in the grid";
  f.sound.StopVoice();
  // A wheel delta of +120 goes back one page: 2 becomes 3, the first page.
  f.FormMouseWheel(120);
  EXPECT_EQ(f.page_view.steps(), 3);
  EXPECT_EQ(f.sound.SlotName(0), "T0001") << "the first page's voice plays again";
  f.FormMouseWheel(120);
  EXPECT_EQ(f.page_view.steps(), 3) << "not past the first page ever recorded";
  f.FormKeyDown(Key::Right);
  EXPECT_EQ(f.page_view.steps(), 2);
  EXPECT_EQ(f.gates.GameMode, kModePageView);
  // Going forward from step 2 leaves the view instead of showing step 1, so the story resumes at
  // its wait.
  f.FormMouseWheel(-120);
  EXPECT_EQ(f.gates.GameMode, kModeStory) << "forward from the newest shown page closes the view";
  EXPECT_FALSE(f.gates.MenusLocked);
  EXPECT_EQ(run.state().WaitKind, 1) << "the story still waits at its page end";
  EXPECT_EQ(test::PixelAt(run.platform->window(), 100, 500), live);
}

TEST(BacklogRun, ThePageViewClosesOnARightClickAndNeedsAnEarlierPage) {
  StoryRun run(kThreePages);
  run.FirstPass();
  TForm1& f = *run.form;
  run.RunToWait();
  // With one page recorded Left is ignored, and after a second page it is still ignored while S028
  // is 0.
  f.FormKeyDown(Key::Left);
  EXPECT_EQ(f.gates.GameMode, kModeStory) << "only one page recorded: nothing to go back to";
  run.ClickAndRun();
  f.vars.S[28] = 0;
  f.FormKeyDown(Key::Left);
  EXPECT_EQ(f.gates.GameMode, kModeStory) << "not while S028 is 0";
  f.vars.S[28] = 1;
  f.FormKeyDown(Key::Left);
  ASSERT_EQ(f.gates.GameMode, kModePageView);
  f.PBMouseDown(MouseButton::Right, 10, 10);
  EXPECT_EQ(f.gates.GameMode, kModeStory);
}

}  // namespace
}  // namespace tallow
