// Input routing on a headless engine: Shift and Ctrl (and their swap), the
// click cool-down and the voice, the lock levels, the right-click menu and
// RC_MODE, the auto bar, the wheel, and the panic screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/bmp_reader.h"
#include "engine/main_menu.h"
#include "graphics/bmp_file.h"
#include "tests/engine/story_fixture.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// Three pages, each ending with "\". S028=1 keeps saving allowed, since S028 at 0 takes saving
// away.
constexpr const char* kThreePages = "!S028=1\nあ\n\\\nい\n\\\nう\n\\";

TEST(InputRouter, ShiftTogglesAutoAndHeldCtrlSkipsOrTheOtherWayRoundWithCsSwap) {
  // Each case gives the CS_SWAP value, the key pressed, whether holding it skips, and the auto
  // level it leaves in S[26].
  struct Case {
    int swap;
    Key key;
    bool skips;
    int auto_level;
  };
  const Case cases[] = {
      {0, Key::Control, true, 0},
      {0, Key::Shift, false, 5},
      {1, Key::Shift, true, 0},
      {1, Key::Control, false, 5},
  };
  for (const Case& c : cases) {
    StoryRun run(kThreePages);
    run.SetSetting("CS_SWAP", c.swap);
    run.FirstPass();
    run.RunToWait();
    TForm1& f = *run.form;
    f.FormKeyDown(c.key);
    // The level is still 5 after two presses, which shows that a repeat does not toggle auto mode
    // back off.
    f.FormKeyDown(c.key);  // the keyboard repeats a held key
    EXPECT_EQ(run.state().SkipState != 0, c.skips) << "swap " << c.swap;
    EXPECT_EQ(f.vars.S[26], c.auto_level) << "swap " << c.swap;
    f.FormKeyUp(c.key);
    EXPECT_EQ(run.state().SkipState, 0) << "releasing the skip key ends skipping";
    // Only the auto-toggle cases go on to check that a fresh tap turns auto mode off.
    if (c.auto_level == 0) continue;
    f.FormKeyDown(c.key);
    EXPECT_EQ(f.vars.S[26], 0) << "tapped again, auto mode goes off";
  }
}

TEST(InputRouter, CtrlHeldThroughATransitionSkipsOnItsFirstRepeatAfterIt) {
  StoryRun run(kThreePages);
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  // Sets the gate directly to stand in for a running transition.
  f.gates.PresentationBusy = true;
  f.FormKeyDown(Key::Control);  // pressed while a transition runs: ignored
  EXPECT_EQ(run.state().SkipState, 0);
  f.gates.PresentationBusy = false;
  f.FormKeyDown(Key::Control);  // the keyboard's repeat
  EXPECT_NE(run.state().SkipState, 0);
}

TEST(InputRouter, AClickStopsTheVoiceUnlessItFollowsTheLastOrTheWaitIsKindFour) {
  // Page 1 ends at "\". Page 2 ends at "~", which gives wait kind 4 (asserted below). The third
  // page ends at "\" again.
  StoryRun run("あ\n\\\nい\n~\nう\n\\");
  run.SetVoices({"T0001"});
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  SoundSystem& sound = f.sound;
  sound.PlaySoundByName("T0001");
  ASSERT_TRUE(sound.SlotPlaying(0));
  f.PBMouseDown(MouseButton::Left, 100, 100);
  EXPECT_FALSE(sound.SlotPlaying(0)) << "a click at a page end stops the voice";
  // Each click starts a cool-down of 5 that idle passes count down.
  EXPECT_EQ(f.gates.ClickCooldown, 5);
  run.RunToWait();
  ASSERT_EQ(run.state().WaitKind, 4);
  // Cleared so that only the wait kind decides whether the voice is kept.
  f.gates.ClickCooldown = 0;
  sound.PlaySoundByName("T0001");
  f.PBMouseDown(MouseButton::Left, 100, 100);
  EXPECT_TRUE(sound.SlotPlaying(0)) << "a click at wait kind 4 keeps the voice";
  run.RunToWait();
  sound.PlaySoundByName("T0001");
  f.PBMouseDown(MouseButton::Left, 100, 100);
  // The cool-down is not cleared here, so this click counts as following the last one.
  EXPECT_TRUE(sound.SlotPlaying(0)) << "a click within two passes of the last keeps it";
  run.RunToWait();
  for (int pass = 0; pass < 3; ++pass) f.AppIdle();
  // After three more idle passes the cool-down stands at 2, and the next click stops the voice
  // again.
  EXPECT_EQ(f.gates.ClickCooldown, 2);
  sound.PlaySoundByName("T0001");
  f.PBMouseDown(MouseButton::Left, 100, 100);
  EXPECT_FALSE(sound.SlotPlaying(0));
}

TEST(InputRouter, AtLockLevelOneOnlyLoadingIsOffered) {
  StoryRun run("!S028=1\n!S000=1\nあ\n\\");
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  struct Item {
    int id;
    bool enabled;
  };
  // Each id is paired with the enabled state that lock level 1 must give it.
  for (const Item& item : {Item{kMenuN20, true}, Item{kMenuN5, true}, Item{kMenuN9, true}, Item{kSpeedButton4, true},
                           Item{kMenuN21, false}, Item{kMenuN8, false}, Item{kMenuN10, false},
                           Item{kSpeedButton3, false}, Item{kMenuN26, true}}) {
    EXPECT_EQ(f.menus.Find(item.id)->enabled, item.enabled) << "item " << item.id;
  }
  // The const_cast only lets FindMenuItem search the bar; the test changes nothing in it.
  EXPECT_FALSE(FindMenuItem(const_cast<std::vector<MenuItem>&>(run.platform->menu_bar()), kMenuN21)->enabled)
      << "the platform's menu bar follows";
  testing::internal::CaptureStderr();
  // Neither 's' nor 'Q' may print anything or show a dialog.
  f.FormKeyPress('s');
  f.FormKeyPress('Q');
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no saving at level 1";
  EXPECT_EQ(f.ShownDialog(), nullptr) << "no saving at level 1";
  f.FormKeyPress('l');
  ASSERT_EQ(f.ShownDialog(), &f.save_load_dialog);
  EXPECT_EQ(f.save_load_dialog.mode(), SaveLoadMode::Load);
  testing::internal::CaptureStderr();
  f.MenuClick(kMenuN21);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a disabled item does nothing";
}

TEST(InputRouter, LockedMenusOfferNothingButTheLog) {
  MenuSet menus;
  // Locked menus at level 0: every listed item must be off.
  ApplyMenuEnabling(menus, {.locked = true, .lock_level = 0, .saving_allowed = true});
  for (int id : {kMenuN12, kMenuN20, kMenuN21, kMenuN26, kMenuN5, kMenuN13, kSpeedButton1, kSpeedButton5}) {
    EXPECT_FALSE(menus.Find(id)->enabled) << id;
  }
  ApplyMenuEnabling(menus, {.locked = false, .lock_level = 0, .saving_allowed = false});
  EXPECT_TRUE(menus.Find(kMenuN20)->enabled);
  EXPECT_FALSE(menus.Find(kMenuN21)->enabled) << "S028 0 takes saving away";
  // effect_animation turns kMenuN4 off while kMenuN12 stays on.
  ApplyMenuEnabling(menus, {.locked = false, .lock_level = 0, .saving_allowed = true, .effect_animation = true});
  EXPECT_FALSE(menus.Find(kMenuN4)->enabled);
  EXPECT_TRUE(menus.Find(kMenuN12)->enabled);
}

TEST(InputRouter, ARightClickWhileTheMenuIsOpenOnlyClosesIt) {
  StoryRun run(kThreePages);
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  f.PBMouseDown(MouseButton::Right, 300, 200);
  EXPECT_TRUE(f.input.PopupMenuOpen);
  EXPECT_TRUE(run.platform->popup_open());
  // The popup appears 16 pixels to the right of the click at (300, 200), with y unchanged.
  EXPECT_EQ(run.platform->popup_x(), 316);
  EXPECT_EQ(run.platform->popup_y(), 200);
  ASSERT_EQ(run.platform->popup_items().size(), 12u);
  EXPECT_EQ(run.platform->popup_items()[0].caption, "自動送り");
  // A second right click while the menu is open only closes it. popups_shown stays 1 and the wait
  // is still kind 1.
  f.PBMouseDown(MouseButton::Right, 300, 200);
  EXPECT_FALSE(f.input.PopupMenuOpen);
  EXPECT_FALSE(run.platform->popup_open());
  EXPECT_EQ(run.platform->popups_shown(), 1);
  EXPECT_EQ(run.state().WaitKind, 1) << "neither click ended the wait";
  f.PBMouseDown(MouseButton::Right, 300, 200);
  EXPECT_EQ(run.platform->popups_shown(), 2);
  // Choosing SM02 from the reopened menu starts skipping and sets S[60] to 2.
  f.MenuClick(kMenuSM02);
  EXPECT_FALSE(f.input.PopupMenuOpen) << "choosing an item closes it";
  EXPECT_EQ(run.state().SkipState, 1);
  EXPECT_EQ(f.vars.S[60], 2);
}

TEST(InputRouter, FirstAutoLevelIsFiveFromTheRightClickAndFourOtherwise) {
  struct Case {
    const char* name;
    void (*act)(TForm1&);
    int level;
  };
  // Under RC_MODE 3 the right click starts auto at level 5; Shift, Space and SM01 start it at 4.
  // S[27] is zeroed first and must end equal to S[26].
  const Case cases[] = {
      {"RC_MODE 3", [](TForm1& f) { f.PBMouseDown(MouseButton::Right, 10, 10); }, 5},
      {"Shift", [](TForm1& f) { f.FormKeyDown(Key::Shift); }, 4},
      {"Space", [](TForm1& f) { f.FormKeyPress(' '); }, 4},
      {"SM01", [](TForm1& f) { f.MenuClick(kMenuSM01); }, 4},
  };
  for (const Case& c : cases) {
    StoryRun run(kThreePages);
    run.SetSetting("RC_MODE", 3);
    run.FirstPass();
    run.RunToWait();
    run.form->vars.S[27] = 0;
    c.act(*run.form);
    EXPECT_EQ(run.form->vars.S[26], c.level) << c.name;
    EXPECT_EQ(run.form->vars.S[27], c.level) << c.name;
  }
}

TEST(InputRouter, TheAutoBarSetsTheLevel) {
  // The bar: x 674..697, from y 440 (TXW_OFS_Y).
  struct Case {
    int x, y;
    int level;  // from level 3
  };
  // Traced from level 3: y 448 gives 1, y 557 gives 10 and y 500 gives 5. y 440 and 447, above
  // 448, give 2, and y 558 and 564, below 557, give 4.
  const Case cases[] = {
      {674, 448, 1}, {697, 557, 10}, {680, 500, 5}, {674, 558, 4}, {697, 564, 4}, {674, 440, 2}, {674, 447, 2},
  };
  for (const Case& c : cases) {
    StoryRun run(kThreePages);
    run.FirstPass();
    run.RunToWait();
    run.form->vars.S[26] = 3;
    run.form->PBMouseDown(MouseButton::Left, c.x, c.y);
    EXPECT_EQ(run.form->vars.S[26], c.level) << c.x << ", " << c.y;
    EXPECT_EQ(run.state().WaitKind, 1) << "a click on the bar is not a story click";
  }
}

TEST(InputRouter, BesideTheAutoBarClicksShortenTheWaitOrEndAutoMode) {
  StoryRun run(kThreePages);
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  f.vars.S[26] = 3;
  run.state().AutoWaitCountdown = 9;
  // x 698 is one pixel right of the bar. The click drops the countdown from 9 to 1 instead of
  // ending the wait.
  f.PBMouseDown(MouseButton::Left, 698, 500);
  EXPECT_EQ(run.state().AutoWaitCountdown, 1);
  EXPECT_EQ(run.state().WaitKind, 1) << "auto mode ends the wait itself";
  run.state().AutoWaitCountdown = 0;
  // With the countdown at 0, a click away from the bar sets FastReveal. A middle click then ends
  // auto mode.
  f.PBMouseDown(MouseButton::Left, 300, 100);
  EXPECT_TRUE(run.state().FastReveal);
  f.PBMouseDown(MouseButton::Middle, 300, 100);
  EXPECT_EQ(f.vars.S[26], 0);
}

TEST(InputRouter, WheelDownAtAPageEndStartsTheNextPageAsAClickDoes) {
  StoryRun run(kThreePages);
  run.FirstPass();
  run.RunToWait();
  ASSERT_EQ(run.Row(1), "  あ");
  // A negative delta is wheel down; -120 is one notch.
  run.form->FormMouseWheel(-120);
  EXPECT_EQ(run.state().WaitKind, 0);
  EXPECT_EQ(run.Row(1), "") << "the page was cleared";
  run.RunToWait();
  EXPECT_EQ(run.Row(1), "  い");
}

TEST(InputRouter, WheelUpOpensTheLogOrThePageViewByWheelMode) {
  for (int wheel_mode : {0, 1}) {
    StoryRun run(kThreePages);
    run.SetSetting("WHEEL_MODE", wheel_mode);
    run.FirstPass();
    run.RunToWait();
    // Moves on to the second page first, so there is an earlier page to look back at.
    run.ClickAndRun();
    run.form->FormMouseWheel(120);
    // WHEEL_MODE 1 opens the log (S[65] = 1), and 0 opens the page view. Both lock the menus.
    EXPECT_EQ(run.form->gates.BacklogOpen, wheel_mode == 1) << wheel_mode;
    EXPECT_EQ(run.form->gates.GameMode == kModePageView, wheel_mode == 0) << wheel_mode;
    EXPECT_TRUE(run.form->gates.MenusLocked) << wheel_mode;
    if (wheel_mode == 1) {
      EXPECT_EQ(run.form->vars.S[65], 1);
    }
  }
}

TEST(InputRouter, ThePanicScreenHidesTheGameUntilTheNextClick) {
  StoryRun run(kThreePages);
  // RC_MODE 4 makes the right click show the panic screen from panic.bmp.
  run.SetSetting("RC_MODE", 4);
  Surface panic = test::FilledSurface(800, 600, 0);
  for (int y = 0; y < 600; ++y) {
    // Byte 2 of each pixel is set to 0xC0, which reads back as 0x0000C0 through test::PixelAt.
    for (int x = 0; x < 800; ++x) panic.Row(y)[x * 3 + 2] = 0xC0;  // red
  }
  testing_support::WriteBytes(run.Game() + "/panic.bmp", EncodeBmp(panic));
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  const uint32_t before = test::PixelAt(run.platform->window(), 400, 100);
  f.PBMouseDown(MouseButton::Right, 10, 10);
  EXPECT_TRUE(f.input.PanicShown);
  EXPECT_EQ(test::PixelAt(run.platform->window(), 400, 100), 0x0000C0u);
  EXPECT_TRUE(f.sound.Muted());
  EXPECT_TRUE(f.gates.MenusLocked);
  EXPECT_EQ(f.gates.PresentationBusy, 1);
  // A Tab key-down comes first. The click that follows ends the panic screen and restores sound,
  // menus and the window, but leaves the story wait at kind 1.
  f.FormKeyDown(Key::Tab);
  f.PBMouseDown(MouseButton::Left, 10, 10);
  EXPECT_FALSE(f.input.PanicShown);
  EXPECT_EQ(run.state().WaitKind, 1) << "the first click only ends the panic screen";
  EXPECT_EQ(test::PixelAt(run.platform->window(), 400, 100), before);
  EXPECT_FALSE(f.sound.Muted());
  EXPECT_FALSE(f.gates.MenusLocked);
  EXPECT_EQ(f.gates.PresentationBusy, 0);
}

// No picture, or something in its place that must not be read (a FIFO would hang the game, a
// huge file eat its memory): a black screen, a message, and the next click ends it.
TEST(InputRouter, WithoutAReadablePanicPictureTheScreenGoesBlack) {
  const struct {
    const char* name;
    // `plant` puts something at panic.bmp. `reason` is the fragment expected in the message
    // printed to stderr.
    void (*plant)(const std::string& path);
    const char* reason;
  } cases[] = {
      {"missing", [](const std::string&) {}, "no such file"},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "not a regular file"},
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      {"huge",
       [](const std::string& p) {
         // Starts the file with "BM", then grows it to one byte past kMaxBmpFileBytes.
         testing_support::WriteBytes(p, {'B', 'M'});
         std::filesystem::resize_file(p, kMaxBmpFileBytes + 1);
       },
       "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRun run(kThreePages);
    run.SetSetting("RC_MODE", 4);
    c.plant(run.Game() + "/panic.bmp");
    run.FirstPass();
    run.RunToWait();
    testing::internal::CaptureStderr();
    run.form->PBMouseDown(MouseButton::Right, 10, 10);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("panic.bmp"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_TRUE(run.form->input.PanicShown);
    // Every case shows the black screen (0) while PanicShown is set.
    EXPECT_EQ(test::PixelAt(run.platform->window(), 400, 100), 0u);
    run.form->PBMouseDown(MouseButton::Left, 10, 10);
    EXPECT_FALSE(run.form->input.PanicShown);
  }
}

TEST(InputRouter, EnterAndZClickWhereTheMouseIsAndTheWKeyHidesTheWindow) {
  StoryRun run(kThreePages);
  run.FirstPass();
  run.RunToWait();
  TForm1& f = *run.form;
  // 'z' and Return each end the wait as a click would, leaving WaitKind 0.
  f.FormKeyPress('z');
  EXPECT_EQ(run.state().WaitKind, 0);
  run.RunToWait();
  f.FormKeyPress(kCharReturn);
  EXPECT_EQ(run.state().WaitKind, 0);
  run.RunToWait();
  // 'w' hides the window. The left click that follows only brings story mode back.
  f.FormKeyPress('w');
  EXPECT_EQ(f.gates.GameMode, kModeWindowHidden);
  f.PBMouseDown(MouseButton::Left, 10, 10);
  EXPECT_EQ(f.gates.GameMode, kModeStory);
  EXPECT_EQ(run.state().WaitKind, 1) << "the click only brought the window back";
}

}  // namespace
}  // namespace tallow
