// The quick buttons with small one-colour pictures and a fake host: the
// composed looks and gauge, where the panel may appear, hover with hidden
// buttons, and the actions of clicks and function keys.
#include "screens/quick_buttons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;

// Records every action as a string in call order; some entries also carry S063 or S065 so a test
// can see a button's state at the moment the action ran.
class RecordingButtonsHost final : public QuickButtonsHost {
 public:
  // Keeps a reference to the fixture's variables, which are declared before the host and so
  // outlive it.
  explicit RecordingButtonsHost(Variables& vars) : vars_(vars) {}
  // Returned by value, so each call sees the world exactly as the test last set it.
  QuickButtonWorld World() const override { return world; }
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override { window.Copy(picture, area, x, y); }
  // Counts panel redraws; a single Redraw is expected to report once.
  void PanelRedrawn() override { ++redrawn; }
  // The S063 value shows whether the quick-save button was drawn pressed while the flash waited.
  void FlashWait(int ms) override { Log("flash " + std::to_string(ms) + " S063=" + std::to_string(vars_.S[63])); }
  // Skip changes the world too, so later World calls see skipping on or off as the buttons
  // switched it.
  void StartSkip() override {
    Log("skip on");
    world.skipping = true;
  }
  void StopSkip() override {
    Log("skip off");
    world.skipping = false;
  }
  void HideMessageWindow() override { Log("hide"); }
  void QuickSave() override { Log("quick save S063=" + std::to_string(vars_.S[63])); }
  void AskQuickLoad(std::string_view question) override { Log("ask " + std::string(question)); }
  // Logging S065 shows the backlog button's state while the backlog opens; the F4 case expects it
  // pressed (2).
  void OpenBacklog() override { Log("backlog S065=" + std::to_string(vars_.S[65])); }
  void ReplayLastVoice() override { Log("voice"); }
  void OpenConfig() override { Log("config"); }
  void OpenPlug() override { Log("plug"); }
  void OpenLoadScreen() override { Log("load screen"); }
  void PageViewButton(int button) override { Log("page view " + std::to_string(button)); }

  void Log(const std::string& what) { actions.push_back(what); }

  // The world the buttons read through World; tests reset it with QuickButtonWorld{} to get the
  // default, panel-showing state.
  QuickButtonWorld world;
  // Keeps the composed picture and counts copies, so tests can tell whether anything reached the
  // window.
  test::FakeWindow window;
  int redrawn = 0;
  std::vector<std::string> actions;

 private:
  Variables& vars_;
};

// The looks of "sys_qbtn2": normal, hovered, pressed, each in one grey with
// an opaque mask (so a look of grey g is drawn as g x 255 / 256).
constexpr uint8_t kPanelGrey = 0x10;
// The greys of normal, hovered and pressed, one per 119-row band of the look picture.
constexpr uint8_t kLookGreys[] = {0x20, 0x30, 0x40};
constexpr uint8_t kBarGrey = 0x50;
constexpr uint8_t kMarkerGrey = 0x90;
// Models the masked draw of one grey: g × 255 shifted down 8 bits, copied into all three channels
// by 0x10101; for 0x20 that is 8160 >> 8 = 0x1F, so 0x1F1F1F.
constexpr uint32_t Drawn(uint8_t grey) { return ((grey * 255u) >> 8) * 0x10101u; }

// Three looks stacked 119 rows apart, 158 columns wide: the left 78 columns hold the look's grey,
// the rest are 255.
Surface Looks() {
  Surface s(158, 3 * 119);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      // Columns 78 and 79 also read 255, so the last two columns of an 80-wide button draw 255
      // through the mask as 0xFE, which the first test checks.
      const uint8_t v = x < 78 ? kLookGreys[y / 119] : 255;
      // Pixels are three bytes each, so every channel of column x is written.
      for (int c = 0; c < 3; ++c) s.Row(y)[x * 3 + c] = v;
    }
  }
  return s;
}

// Colour on the left half, an opaque mask on the right.
Surface SideBySide(int half, int height, uint8_t colour) {
  Surface s = test::Grey(2 * half, height, colour);
  // Overwrites the right half's bytes, from half × 3 to 2 × half × 3, with 255, leaving the colour
  // half as test::Grey filled it.
  for (int y = 0; y < height; ++y) std::fill(s.Row(y) + half * 3, s.Row(y) + 2 * half * 3, uint8_t{255});
  return s;
}

class QuickButtonsTest : public ::testing::Test {
 protected:
  // Places the window's corner at (0, 440), so window rows in the gauge checks below are screen
  // row minus 440.
  QuickButtonsTest() {
    layout[TXW_OFS_X] = 0;
    layout[TXW_OFS_Y] = 440;
    // S[28] is the saving flag the filters check; setting it lets quick save act in the default
    // cases.
    vars.S[28] = 1;
    surfaces.Create();
    test::LoadPictureArchive(folder,
                             {{"sys_qbtn", test::Grey(80, 119, kPanelGrey)},
                              {"sys_qbtn2", Looks()},
                              {"sys_autobar", SideBySide(24, 125, kBarGrey)},
                              {"sys_auto", SideBySide(24, 125, kMarkerGrey)}},
                             archives);
    // Loads the four pictures the archive above holds; the last test repeats this with an empty
    // archive.
    buttons.LoadPictures(archives);
    Surface backdrop(800, 160);
    // Drawing on an all-zero backdrop makes the gauge area black, which the auto-off check reads
    // back as 0.
    buttons.DrawOnBackdrop(backdrop, true);  // the gauge starts from black
  }

  // The panel's pixel of a button (1..7) as the window shows it.
  uint32_t ButtonPixel(int button) const {
    // The places table starts at button 1, hence the − 1; the sample point is 10 right and 5 down
    // from the button's corner in the panel at (591, 443).
    const QuickButtonPlace& p = kQuickButtonPlaces[static_cast<size_t>(button - 1)];
    return PixelAt(host.window.picture, 591 + 10, 443 + p.y + 5);
  }
  // The middle of a button on the screen, for the pointer.
  static int ButtonY(int button) { return 443 + kQuickButtonPlaces[static_cast<size_t>(button - 1)].y + 8; }

  test_support::TempFolder folder;
  ArchiveSet archives;
  LayoutParams layout;
  Variables vars;
  SurfaceSet surfaces;
  // Declared before buttons because the buttons take the host by reference, and members are built
  // in declaration order.
  RecordingButtonsHost host{vars};
  QuickButtons buttons{layout, vars, surfaces, host};
};

// S[60 + button − 1] holds each button's state; the hidden bit leaves that button's part of the
// panel untouched.
TEST_F(QuickButtonsTest, EachStateDrawsItsLookThroughTheMaskOverThePanel) {
  vars.S[60 + kQuickHide - 1] = kQuickHovered;
  vars.S[60 + kQuickSave - 1] = kQuickPressed;
  vars.S[60 + kQuickLoad - 1] = kQuickHiddenBit;
  // Redraw reports true only when the panel was drawn; later tests rely on false when it may not
  // appear.
  ASSERT_TRUE(buttons.Redraw());
  EXPECT_EQ(ButtonPixel(kQuickVoice), Drawn(kLookGreys[0])) << "normal: rows 0..118";
  EXPECT_EQ(ButtonPixel(kQuickHide), Drawn(kLookGreys[1])) << "hovered: 119 rows down";
  EXPECT_EQ(ButtonPixel(kQuickSave), Drawn(kLookGreys[2])) << "pressed: 238 rows down";
  // The panel is copied without a mask, so its grey arrives unchanged, unlike the looks drawn
  // through one.
  EXPECT_EQ(ButtonPixel(kQuickLoad), kPanelGrey * 0x10101u) << "hidden: the bare panel";
  EXPECT_EQ(PixelAt(host.window.picture, 591 + 79, 443 + 5), 0xFEFEFEu)
      << "the last two columns take their colour from where the first two take their mask";
  // The screen surface and the window agree at the same point, so the panel lands on both.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 601, 448), PixelAt(host.window.picture, 601, 448));
  EXPECT_EQ(host.redrawn, 1);
}

TEST_F(QuickButtonsTest, TheGaugeFillsFromTheLevelsRowWhileAutoModeIsOn) {
  // S[26] is the auto level; 4 puts the top of the marker at row 41 by the gauge block table.
  vars.S[26] = 4;
  ASSERT_TRUE(buttons.Redraw());
  const Surface& w = host.window.picture;
  EXPECT_EQ(PixelAt(w, 674 + 5, 440 + 40), Drawn(kBarGrey)) << "the bar above level 4's row 41";
  EXPECT_EQ(PixelAt(w, 674 + 5, 440 + 41), Drawn(kMarkerGrey)) << "the marker from row 41";
  EXPECT_EQ(PixelAt(w, 674 + 5, 440 + 117), Drawn(kMarkerGrey)) << "down to row 117";
  EXPECT_EQ(PixelAt(w, 674 + 5, 440 + 118), Drawn(kBarGrey));
  // Past the 23-pixel block the marker's mask is 0; that group also holds
  // drawn pixels, so the masked draw takes the bar there one step down.
  EXPECT_EQ(PixelAt(w, 674 + 23, 440 + 60), (((kBarGrey * 255u) >> 8) * 255u >> 8) * 0x10101u)
      << "the block is 23 pixels wide";
  // S[61] is the auto button's state; the buttons set it to pressed by themselves while auto is
  // on.
  EXPECT_EQ(vars.S[61], kQuickPressed) << "the auto button shows auto mode on";
  EXPECT_EQ(ButtonPixel(kQuickAuto), Drawn(kLookGreys[2]));

  vars.S[26] = 0;
  buttons.Redraw();
  // With auto off only the black backdrop remains under the gauge, and the auto button goes back
  // to normal.
  EXPECT_EQ(PixelAt(w, 674 + 5, 440 + 60), 0u) << "off: the gauge's backdrop alone";
  EXPECT_EQ(vars.S[61], kQuickNormal);
}

TEST_F(QuickButtonsTest, ThePanelIsDrawnOnlyWithTheWindowShownInTheStory) {
  const struct {
    const char* name;
    void (*set)(QuickButtonWorld&);
  } cases[] = {
      {"window closed", [](QuickButtonWorld& w) { w.window_shown = false; }},
      {"window hidden by the player", [](QuickButtonWorld& w) { w.game_mode = 1; }},
      {"an effect runs", [](QuickButtonWorld& w) { w.effect_running = true; }},
      {"the selection tree", [](QuickButtonWorld& w) { w.interaction_mode = 6; }},
      {"a background animation", [](QuickButtonWorld& w) { w.background_animation = true; }},
  };
  // Each case starts from the default world, which shows the panel, and breaks one condition;
  // copies are never reset between cases, so a count of 0 at each step means no case drew
  // anything.
  for (const auto& c : cases) {
    host.world = QuickButtonWorld{};
    c.set(host.world);
    EXPECT_FALSE(buttons.Redraw()) << c.name;
    EXPECT_EQ(host.window.copies, 0) << c.name;
    EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 601, 448), 0u) << c.name;
  }
  host.world = QuickButtonWorld{};
  host.world.game_mode = 9;
  // Game mode 9 is the one non-story mode in the cases where the panel still appears.
  EXPECT_TRUE(buttons.Redraw()) << "the page-rewind view shows them";
}

// Hovering redraws only on a change of button: a second move inside the same button leaves the
// copy count alone, and moving onto a hidden one drops the lit button back to normal without
// lighting the hidden one.
TEST_F(QuickButtonsTest, HoverLightsOneButtonAtATimeAndKeepsHiddenOnesHidden) {
  vars.S[60 + kQuickHide - 1] = kQuickHiddenBit;
  buttons.Hover(600, ButtonY(kQuickSave));
  EXPECT_EQ(buttons.hovered(), kQuickSave);
  EXPECT_EQ(ButtonPixel(kQuickSave), Drawn(kLookGreys[1]));
  const int copies = host.window.copies;
  buttons.Hover(610, ButtonY(kQuickSave) + 2);
  EXPECT_EQ(host.window.copies, copies) << "the same button: no redraw";
  buttons.Hover(600, ButtonY(kQuickHide));
  EXPECT_EQ(buttons.hovered(), kQuickNone) << "a hidden button does not light";
  EXPECT_EQ(vars.S[60 + kQuickHide - 1], kQuickHiddenBit) << "and stays hidden";
  EXPECT_EQ(vars.S[60 + kQuickSave - 1], kQuickNormal);
  EXPECT_EQ(ButtonPixel(kQuickSave), Drawn(kLookGreys[0]));
  // With nothing lit, a click is not taken.
  EXPECT_FALSE(buttons.Click());

  buttons.Hover(600, ButtonY(kQuickVoice));
  // The click checks the world again, so closing the window between the move and the click
  // discards it without any action.
  host.world.window_shown = false;
  EXPECT_FALSE(buttons.Click()) << "a window closed since the last move takes no click";
  EXPECT_TRUE(host.actions.empty());
}

// The tip follows the button under the pointer, but not a hidden one; a
// click on it takes it away until another is pointed at, and a closed
// window or another mode shows none.
TEST_F(QuickButtonsTest, TheTipNamesThePointedButtonUntilItIsClicked) {
  vars.S[60 + kQuickHide - 1] = kQuickHiddenBit;
  buttons.Hover(600, ButtonY(kQuickSave));
  EXPECT_EQ(buttons.TipButton(), kQuickSave);
  buttons.Hover(600, ButtonY(kQuickHide));
  EXPECT_EQ(buttons.TipButton(), kQuickNone) << "hidden";

  buttons.Hover(600, ButtonY(kQuickVoice));
  // The click hides the tip until the pointer reaches a different button; small moves inside the
  // clicked one keep it hidden.
  EXPECT_TRUE(buttons.Click());
  EXPECT_EQ(buttons.TipButton(), kQuickNone) << "clicked";
  buttons.Hover(605, ButtonY(kQuickVoice) + 2);
  EXPECT_EQ(buttons.TipButton(), kQuickNone) << "still on the clicked button";
  buttons.Hover(600, ButtonY(kQuickSave));
  EXPECT_EQ(buttons.TipButton(), kQuickSave) << "another button";

  // TipButton reads the world each call, so a closed window or the map mode hides the tip with no
  // pointer move at all.
  host.world.window_shown = false;
  EXPECT_EQ(buttons.TipButton(), kQuickNone) << "the window closed under a resting pointer";
  host.world.window_shown = true;
  host.world.game_mode = 4;
  EXPECT_EQ(buttons.TipButton(), kQuickNone) << "the map";
  host.world.game_mode = 0;
  buttons.ResetHover();
  EXPECT_EQ(buttons.TipButton(), kQuickNone) << "the pointer left the picture";
}

// From off, the level comes back from S[27] when that lies in the gauge's range, else 4, which is
// then stored as the last level too (11 gives 4 and 4); from on, the level goes to 0 and the old
// level is kept in S[27], as 6/3 turns into 0/6.
TEST_F(QuickButtonsTest, TheAutoButtonTogglesKeepingTheLevel) {
  const struct {
    int32_t level, last;
    int32_t level_after, last_after, indicator;
  } cases[] = {{0, 0, 4, 4, 2}, {0, 7, 7, 7, 2}, {0, 11, 4, 4, 2}, {6, 3, 0, 6, 0}};
  for (const auto& c : cases) {
    vars.S[26] = c.level;
    vars.S[27] = c.last;
    buttons.Press(kQuickAuto);
    EXPECT_EQ(vars.S[26], c.level_after) << "from " << c.level << "/" << c.last;
    EXPECT_EQ(vars.S[27], c.last_after) << "from " << c.level << "/" << c.last;
    EXPECT_EQ(vars.S[61], c.indicator) << "from " << c.level << "/" << c.last;
  }
}

TEST_F(QuickButtonsTest, ClicksAndKeysRunTheirActions) {
  const struct {
    const char* name;
    // Fn is dispatched through Key; 0 takes the pointer path of hover and click on the given
    // button instead.
    int key;  // Fn, or 0 to click the button instead
    int button;
    int32_t lock_level;
    std::vector<std::string> actions;
  } cases[] = {
      {"F12 quick save flashes first", 12, 0, 0, {"flash 50 S063=2", "quick save S063=0"}},
      {"F12 at lock level 1", 12, 0, 1, {}},
      {"F9 asks before loading", 9, 0, 1, {"flash 50 S063=0", "ask ロードしてよろしいですか？"}},
      {"F9 at lock level 2", 9, 0, 2, {}},
      {"F2 the load screen", 2, 0, 1, {"load screen"}},
      {"F10 hides the window", 10, 0, 0, {"flash 50 S063=0", "hide"}},
      {"F1 config", 1, 0, 3, {"config"}},
      {"F3 plug", 3, 0, 0, {"plug"}},
      {"F11 voice", 11, 0, 0, {"voice"}},
      {"F4 backlog, pressed while it opens", 4, 0, 0, {"backlog S065=2"}},
      {"F5 skip on", 5, 0, 0, {"skip on"}},
      {"a click on the quick-save button", 0, kQuickSave, 0, {"flash 50 S063=2", "quick save S063=0"}},
  };
  // Actions and the world are reset per case, but the variables carry over, so each case sets its
  // own lock level in S[0].
  for (const auto& c : cases) {
    host.actions.clear();
    host.world = QuickButtonWorld{};
    vars.S[0] = c.lock_level;
    if (c.key != 0) {
      buttons.Key(c.key);
    } else {
      buttons.Hover(600, ButtonY(c.button));
      EXPECT_TRUE(buttons.Click()) << c.name;
    }
    EXPECT_EQ(host.actions, c.actions) << c.name;
  }
  // Checked after the loop: the F4 case left the backlog button pressed only while the backlog
  // opened.
  EXPECT_EQ(vars.S[65], kQuickNormal) << "the backlog button is released after";
}

TEST_F(QuickButtonsTest, FasterAndSlowerActOnlyInAutoModeAndStayInRange) {
  const struct {
    int key;
    int32_t level, after;
  } cases[] = {{8, 0, 0}, {6, 0, 0}, {8, 5, 6}, {6, 5, 4}, {8, 10, 10}, {6, 1, 1}};
  for (const auto& c : cases) {
    vars.S[26] = c.level;
    buttons.Key(c.key);
    EXPECT_EQ(vars.S[26], c.after) << "F" << c.key << " at level " << c.level;
  }
}

// In the page view a click goes to the host's page-view handler with the button number instead of
// the usual action, while the map (game mode 4) and interaction mode 6 take no press at all, so
// only one entry is logged.
TEST_F(QuickButtonsTest, ThePageViewHandlesItsOwnButtonsAndTheMapTakesNone) {
  host.world.game_mode = 9;
  buttons.Hover(600, ButtonY(kQuickSkip));
  EXPECT_TRUE(buttons.Click());
  host.world.game_mode = 4;
  buttons.Press(kQuickVoice);
  host.world = QuickButtonWorld{};
  host.world.interaction_mode = 6;
  buttons.Press(kQuickVoice);
  EXPECT_EQ(host.actions, std::vector<std::string>{"page view 1"});
}

TEST_F(QuickButtonsTest, WithoutThePanelPictureOnlyTheKeysAct) {
  test_support::TempFolder empty;
  ArchiveSet none;
  test::LoadPictureArchive(empty, {}, none);
  // The load warns on stderr; capturing it keeps the test output clear, and the text itself is
  // dropped.
  testing::internal::CaptureStderr();
  buttons.LoadPictures(none);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(buttons.Redraw());
  buttons.Hover(600, ButtonY(kQuickVoice));
  EXPECT_FALSE(buttons.Click());
  // The keys do not need the panel picture: F11 still replays the voice, though nothing was ever
  // copied.
  buttons.Key(11);
  EXPECT_EQ(host.actions, std::vector<std::string>{"voice"});
  EXPECT_EQ(host.window.copies, 0);
}

}  // namespace
}  // namespace tallow
