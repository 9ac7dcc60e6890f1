// The yes/no panel with fixed glyphs and a fake window: the built-in band's
// look, hover and answers, the picture panel's lit buttons and overlap, and
// the fall-back to the band when the panel picture is missing.
#include "screens/confirm_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;

// kScreenLevel is the screen's starting grey: 120 x 255 / 256 = 119 (0x77) at the band's edge and
// 120 x 63 / 256 = 29 (0x1D) in its middle.
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kYellowPixel = 0x00FFFF;  // B 0, G 255, R 255
constexpr uint8_t kScreenLevel = 120;

// Copies every window draw into a FakeWindow and counts each callback, so tests can compare what
// the window shows with ScreenSurface. It reads the fixture's kind through a reference, so
// LoadQuickSave records the kind at the moment of loading.
class RecordingPanelHost final : public ConfirmPanelHost {
 public:
  explicit RecordingPanelHost(int32_t& kind) : kind_(kind) {}
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override { window.Copy(picture, area, x, y); }
  void LockMenus(bool on) override { locked = on; }
  void RedrawQuickButtons() override { ++redraws; }
  void LoadQuickSave() override {
    ++loads;
    kind_at_load = kind_;
  }
  void ReturnToTitle() override { ++titles; }

  test::FakeWindow window;
  bool locked = false;
  int redraws = 0;
  int loads = 0;
  int titles = 0;
  // Stays -1 until LoadQuickSave runs, which tells a load that never happened from one made with
  // kind 0.
  int32_t kind_at_load = -1;

 private:
  // The referenced value must outlive the host; the fixture declares kind before host for this.
  int32_t& kind_;
};

class ConfirmPanelTest : public ::testing::Test {
 protected:
  // The members are built first, so the panel is made last from references to them. The window
  // starts as a copy of the grey screen so that band comparisons share one starting picture.
  ConfirmPanelTest() {
    surfaces.Create();
    surfaces.ScreenSurface = test::Grey(kScreenWidth, kScreenHeight, kScreenLevel);
    host.window.picture = surfaces.ScreenSurface;
    panel = std::make_unique<ConfirmPanel>(definition, surfaces, glyphs, kind, host);
  }

  // The picture panel at (100, 100): 100 x 60 with buttons of 40 x 20 at
  // (10, 20) and (40, 20), so that x 140..149 of the frame is in both.
  void UsePicturePanel(bool with_panel_picture = true) {
    definition.PanelUse = 1;
    definition.PanelBase = {100, 100};
    definition.PanelYes = {10, 20};
    definition.PanelNo = {40, 20};
    // Each button look gets its own grey: 0x50 for plain yes, 0x70 for lit yes, 0x60 for plain no
    // and 0x80 for lit no. A single pixel then tells which look was drawn.
    std::map<std::string, Surface> pictures = {
        {"sys_panel_y1", Stacked(40, 20, 0x50)}, {"sys_panel_y2", Stacked(40, 20, 0x70)},
        {"sys_panel_n1", Stacked(40, 20, 0x60)}, {"sys_panel_n2", Stacked(40, 20, 0x80)}};
    // Leaving out sys_panel takes the fall-back path, where picture_panel() is false.
    if (with_panel_picture) pictures["sys_panel"] = Stacked(100, 60, 0x40);
    test::LoadPictureArchive(folder, pictures, archives);
    // Whatever LoadPictures writes to stderr is captured and dropped.
    testing::internal::CaptureStderr();
    panel->LoadPictures(archives);
    testing::internal::GetCapturedStderr();
  }

  // Colour above an opaque mask.
  static Surface Stacked(int w, int h, uint8_t colour) {
    // The top h rows hold the colour; the bottom h rows are set to 255 in every byte to form the
    // mask.
    Surface s = test::Grey(w, 2 * h, colour);
    for (int y = h; y < 2 * h; ++y) std::fill(s.Row(y), s.Row(y) + w * 3, uint8_t{255});
    return s;
  }

  // Pixels of the band's rows that differ between the window and `s`.
  int BandDifferences(const Surface& s) const {
    // Only rows kBandTop up to kBandTop + kBandHeight - 1 are compared, across the full screen
    // width.
    int n = 0;
    for (int y = kBandTop; y < kBandTop + kBandHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) n += PixelAt(host.window.picture, x, y) != PixelAt(s, x, y) ? 1 : 0;
    }
    return n;
  }

  test_support::TempFolder folder;
  ArchiveSet archives;
  GameDefinition definition;
  LayoutParams layout;
  Settings settings;
  Variables vars;
  InterpreterState interpreter;
  SurfaceSet surfaces;
  test::FakeGlyphSource source;
  // Declared after the five members it takes, since members initialise in declaration order.
  GlyphRenderer glyphs{source, settings, layout, vars, interpreter};
  int32_t kind = 0;
  RecordingPanelHost host{kind};
  std::unique_ptr<ConfirmPanel> panel;
};

TEST_F(ConfirmPanelTest, TheBandOpensDarkWithNoLitAndYesGrey) {
  const Surface before = surfaces.ScreenSurface;
  // Show records the question's kind, locks the menus and darkens the band; no word starts lit.
  panel->Show("Q?", kConfirmTitle);
  EXPECT_EQ(kind, kConfirmTitle);
  EXPECT_TRUE(host.locked);
  EXPECT_EQ(panel->choice(), kNoChoice);
  const Surface& screen = surfaces.ScreenSurface;
  EXPECT_EQ(PixelAt(screen, 10, kBandTop), 0x777777u) << "120 x 255 / 256 at the band's edge";
  EXPECT_EQ(PixelAt(screen, 10, kBandTop + 40), 0x1D1D1Du) << "120 x 63 / 256 in the middle";
  EXPECT_EQ(PixelAt(screen, 10, kBandTop - 1), PixelAt(before, 10, kBandTop - 1)) << "above the band";
  // The fake glyphs are 5 pixels a byte and 9 rows high, at full coverage.
  EXPECT_EQ(PixelAt(screen, 395, 12 + kBandTop), 0xFFFFFFu) << "the question, centred: 800 / 2 - 5";
  // At the opening はい is grey and いいえ is yellow; hovering over yes swaps them.
  EXPECT_EQ(PixelAt(screen, 305, 198), kGrey) << "はい";
  EXPECT_EQ(PixelAt(screen, 400, 198), kYellowPixel) << "いいえ";
  EXPECT_EQ(BandDifferences(screen), 0) << "the window shows the same band";
}

// Hovering inside the yes area lights it on the window alone. A second point in the same area
// draws nothing, and leaving the area puts back the opening band pixel for pixel.
TEST_F(ConfirmPanelTest, HoverSwapsTheColoursOnTheWindowOnlyAndBackExactly) {
  panel->Show("Q?", kConfirmTitle);
  const Surface opened = surfaces.ScreenSurface;
  panel->Hover(310, 200);
  EXPECT_EQ(panel->choice(), kYesChoice);
  EXPECT_EQ(PixelAt(host.window.picture, 305, 198), kYellowPixel);
  EXPECT_EQ(PixelAt(host.window.picture, 400, 198), kGrey);
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 305, 198), kGrey) << "the screen keeps the opening colours";
  const int copies = host.window.copies;
  panel->Hover(320, 210);
  EXPECT_EQ(host.window.copies, copies) << "still on yes: nothing is drawn";
  panel->Hover(420, 200);
  EXPECT_EQ(panel->choice(), kNoChoice) << "the no word does not light";
  EXPECT_EQ(BandDifferences(opened), 0) << "moving off shows the opening band again";
}

// In these cases a left click on a lit yes returns to the title for a title question, and a middle
// click on a lit yes loads for a quick-load question. A right click, or any click with nothing
// lit, acts on nothing. Every case clears kind, unlocks the menus, redraws the quick buttons once
// and restores the picture.
TEST_F(ConfirmPanelTest, EveryClickClosesButOnlyALitYesActs) {
  const struct {
    const char* name;
    int32_t kind;
    bool hover_yes;
    PanelClick click;
    int loads, titles;
  } cases[] = {
      {"left click outside", kConfirmTitle, false, PanelClick::Left, 0, 0},
      {"right click on a lit yes", kConfirmTitle, true, PanelClick::Right, 0, 0},
      {"right click on a lit yes, quick load", kConfirmQuickLoad, true, PanelClick::Right, 0, 0},
      {"left click on yes", kConfirmTitle, true, PanelClick::Left, 0, 1},
      {"middle click on yes", kConfirmQuickLoad, true, PanelClick::Middle, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The host persists across cases, so its counters are reset. Each case opens a fresh panel
    // because the previous Answer closed it.
    host.loads = host.titles = 0;
    const Surface before = surfaces.ScreenSurface;
    panel->Show("Q?", c.kind);
    if (c.hover_yes) panel->Hover(310, 200);
    const int redraws = host.redraws;
    panel->Answer(c.click, false);
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(host.locked);
    EXPECT_EQ(host.redraws, redraws + 1);
    EXPECT_EQ(host.loads, c.loads);
    EXPECT_EQ(host.titles, c.titles);
    if (c.loads > 0) {
      EXPECT_EQ(host.kind_at_load, 0) << "the panel is down before the game loads";
    }
    EXPECT_EQ(BandDifferences(before), 0) << "the covered picture is back on the window";
    EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, before), 0) << "and on the screen";
  }
}

TEST_F(ConfirmPanelTest, DismissingKeepsThePanelPictureAndActsOnNothing) {
  panel->Show("Q?", kConfirmTitle);
  panel->Hover(310, 200);
  const Surface shown = surfaces.ScreenSurface;
  // Dismiss clears kind and unlocks the menus but leaves the darkened band on the screen and acts
  // on nothing, even with yes lit.
  panel->Dismiss();
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(host.titles, 0);
  EXPECT_FALSE(host.locked);
  EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, shown), 0) << "nothing is restored";
  panel->Show("Q?", kConfirmTitle);
  // The panel is still open from the line before, so this second Show is ignored and kind keeps
  // the first question's value.
  panel->Show("again", kConfirmQuickLoad);
  EXPECT_EQ(kind, kConfirmTitle) << "a second question waits for the first to be answered";
}

TEST_F(ConfirmPanelTest, ThePicturePanelLightsItsButtonsAndNoWinsWhereTheyOverlap) {
  UsePicturePanel();
  ASSERT_TRUE(panel->picture_panel());
  const Surface before = surfaces.ScreenSurface;
  panel->Show("Q", kConfirmQuickLoad);
  // Drawn through opaque masks: each colour c becomes c x 255 / 256.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 105, 105), 0x3F3F3Fu) << "the panel";
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 115, 125), 0x4F4F4Fu) << "yes";
  // Frame x 45 lies in both yes (10..49) and no (40..79); no is drawn after yes, so its grey
  // shows.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 145, 125), 0x5F5F5Fu) << "no, drawn over yes";
  // Frame y 65 is past the 60-row panel, so the mask half is never drawn as colour.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 105, 165), PixelAt(before, 105, 165)) << "below the colour half";

  panel->Hover(115, 125);
  EXPECT_EQ(panel->choice(), kYesChoice);
  // Lit yes is 0x70 masked to 0x6F; lit no is 0x80 masked to 0x7F.
  EXPECT_EQ(PixelAt(host.window.picture, 115, 125), 0x6F6F6Fu) << "yes lit";
  panel->Hover(145, 125);
  EXPECT_EQ(panel->choice(), kNoButtonChoice) << "the overlap belongs to no";
  EXPECT_EQ(PixelAt(host.window.picture, 145, 125), 0x7F7F7Fu) << "no lit";
  EXPECT_EQ(PixelAt(host.window.picture, 115, 125), 0x4F4F4Fu) << "yes back to its plain look";
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 145, 125), 0x5F5F5Fu) << "only the window lights";

  // With no lit, the left click acts on nothing and the screen returns to its picture from before
  // the panel.
  panel->Answer(PanelClick::Left, false);
  EXPECT_EQ(host.loads, 0) << "no answers no";
  EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, before), 0);
}

// Without sys_panel the panel falls back to the band, so いいえ shows yellow at the band's spot.
TEST_F(ConfirmPanelTest, WithoutItsPictureThePanelAsksWithTheBand) {
  UsePicturePanel(false);
  EXPECT_FALSE(panel->picture_panel());
  panel->Show("Q?", kConfirmTitle);
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 400, 198), kYellowPixel) << "いいえ on the band";
}

}  // namespace
}  // namespace tallow
