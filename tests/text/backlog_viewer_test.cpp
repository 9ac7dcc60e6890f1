// The log viewer on the headless platform with fixed glyphs and small
// pictures: opening and closing, the scroll limits, held buttons, the thumb
// and the voice icons.
#include "text/backlog_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/packed_picture_encoder.h"
#include "platform/headless/headless_platform.h"
#include "tests/engine/game_fixture.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::FilledSurface;
using test::PixelAt;

// Counts open sounds and records each voice name and each shown or hidden notice in call order, so
// the tests can check what the viewer asked of its host and how often.
class RecordingHost final : public BacklogHost {
 public:
  void PlayBacklogOpenSound() override { ++open_sounds; }
  void PlayVoiceByName(std::string_view name) override { voices.emplace_back(name); }
  void BacklogShown(bool open) override { shown.push_back(open); }

  int open_sounds = 0;
  std::vector<std::string> voices;
  std::vector<bool> shown;
};

// A picture with its colour on the left and an opaque mask on the right.
Surface SideBySide(int w, int h, uint8_t colour) {
  // Each pixel is 3 bytes, so bytes w*3 to 2w*3 of a row are the right half; setting them to 255
  // makes the whole mask opaque.
  Surface s = FilledSurface(2 * w, h, colour);
  for (int y = 0; y < h; ++y) std::fill(s.Row(y) + w * 3, s.Row(y) + 2 * w * 3, uint8_t{255});
  return s;
}

// A picture with its colour above and an opaque mask below.
Surface Stacked(int w, int h, uint8_t colour) {
  // Rows h to 2h-1 are the lower half, the mask, set to 255 on all three channels.
  Surface s = FilledSurface(w, 2 * h, colour);
  for (int y = h; y < 2 * h; ++y) std::fill(s.Row(y), s.Row(y) + w * 3, uint8_t{255});
  return s;
}

// A colour drawn through an opaque mask: the blend's weight is 255/256.
constexpr uint32_t Drawn(uint32_t grey) { return ((grey * 255) >> 8) * 0x10101u; }

// A screen pixel equal to Drawn(0x80) can only come from the thumb, since no other picture uses
// this grey.
constexpr int kThumbColour = 0x80;
constexpr int kTrackTop = 120;     // LOG_BAR y1 + LOG_BAR_INSIDE y1
constexpr int kTrackRange = 340;   // 360 rows of track less the thumb's 20
// Five pixels right of LOG_WINDOW's left edge of 40.
constexpr int kRowX = 45;          // inside the icon column
// Equal to LOG_WINDOW's top, so row n starts at 60 + 26n: row 2 starts at 112.
constexpr int kFirstRowY = 60;
constexpr int kPitch = 26;

// Sets up the definition, an archive of the viewer's pictures and the surfaces, then builds the
// viewer last from all of them; members are destroyed in reverse order, so the viewer goes before
// what it was given and the folder goes last.
class BacklogViewerTest : public ::testing::Test {
 protected:
  BacklogViewerTest() {
    // 32 by 400, the size of sys_bl_bar's colour half.
    definition.LogRects[LOG_BAR] = {740, 100, 772, 500};
    // Relative to the bar: the track runs from row 100 + 20 = 120 to 100 + 380 = 480, 360 rows in
    // all.
    definition.LogRects[LOG_BAR_INSIDE] = {0, 20, 32, 380};
    // The tests press this button at (750, 80).
    definition.LogRects[LOG_BAR_UP] = {740, 70, 772, 100};
    // The tests press this button at (750, 510).
    definition.LogRects[LOG_BAR_DOWN] = {740, 500, 772, 530};
    definition.LogRects[LOG_WINDOW] = {40, kFirstRowY, 0, 0};
    definition.LogFontSize = 16;
    definition.LogPitch = kPitch;
    // Ten rows per view: with 200 lines the oldest view starts 190 lines back.
    definition.LogLines = 10;
    // The first test shows OpenLog refusing while this is 0.
    vars.S[28] = 1;
    layout[TX_PITCH_X] = 13;

    // Each picture is paired with its name; the greys differ by one between a "1" and a "2"
    // picture so a test can tell which was drawn, as with VR2 once a voice icon is pointed at.
    std::vector<ArchiveEntrySource> entries = {
        {"sys_bl_bar", EncodePackedPicture(SideBySide(32, 400, 0x20))},
        {"sys_bl_cur", EncodePackedPicture(SideBySide(32, 20, kThumbColour))},
        {"sys_bl_up1", EncodePackedPicture(SideBySide(32, 30, 0x30))},
        {"sys_bl_up2", EncodePackedPicture(SideBySide(32, 30, 0x31))},
        {"sys_bl_down1", EncodePackedPicture(SideBySide(32, 30, 0x40))},
        {"sys_bl_down2", EncodePackedPicture(SideBySide(32, 30, 0x41))},
        {"sys_bl_VR1", EncodePackedPicture(Stacked(16, 16, 0x50))},
        {"sys_bl_VR2", EncodePackedPicture(Stacked(16, 16, 0x51))},
    };
    std::vector<uint8_t> bytes;
    BuildVariableArchive(entries, 0, bytes, nullptr);
    // The archive goes into the temporary folder, which ReadDataIndexes then indexes.
    testing_support::WriteBytes(folder.Sub("qz_gra.tlw"), bytes);
    archives.ReadDataIndexes(folder.path(), "NULL", {}, {});

    surfaces.Create();
    // Scene grey 200 and screen grey 120 (0x78); opening darkens the scene to 200 * 40 >> 8 = 31
    // (0x1F), and closing brings back the 0x78 screen.
    surfaces.SceneSurface = FilledSurface(800, 600, 200);
    surfaces.ScreenSurface = FilledSurface(800, 600, 120);
    viewer = std::make_unique<BacklogViewer>(definition, vars, log, surfaces, archives, platform, glyphs, host);
  }

  void Fill(int lines) {
    for (int i = 0; i < lines; ++i) {
      log.Append("line " + std::to_string(i));
      log.Commit();
    }
  }

  testing_support::TempFolder folder;
  GameDefinition definition;
  LayoutParams layout;
  Settings settings;
  Variables vars;
  InterpreterState interpreter;
  BacklogBuffer log;
  SurfaceSet surfaces;
  ArchiveSet archives;
  HeadlessPlatform platform{HeadlessConfig{}};
  test::FakeGlyphSource source;
  GlyphRenderer glyphs{source, settings, layout, vars, interpreter};
  RecordingHost host;
  std::unique_ptr<BacklogViewer> viewer;
};

TEST_F(BacklogViewerTest, OpensOverTheDarkenedSceneAndClosesToTheScreenOfBefore) {
  vars.S[28] = 0;
  EXPECT_FALSE(viewer->OpenLog()) << "not while saving is off";
  vars.S[28] = 1;
  ASSERT_TRUE(viewer->OpenLog());
  EXPECT_FALSE(viewer->OpenLog()) << "not twice";
  EXPECT_EQ(host.open_sounds, 1);
  EXPECT_EQ(host.shown, std::vector<bool>{true});
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 10, 590), 0x1F1F1Fu) << "the scene at 40/256";
  EXPECT_EQ(PixelAt(platform.window(), 10, 590), 0x1F1F1Fu);
  EXPECT_EQ(PixelAt(surfaces.BlendSurface, 10, 590), 0x787878u) << "the screen kept for closing";
  // Drawn(0x30) is 48 * 255 >> 8 = 47, that is 0x2F2F2F.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 750, 80), Drawn(0x30)) << "the scroll-back button";
  // A right click anywhere closes the log, even outside every button.
  viewer->LogMouseDown(MouseButton::Right, 400, 300);
  EXPECT_FALSE(viewer->open());
  EXPECT_EQ(host.shown, (std::vector<bool>{true, false}));
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 10, 590), 0x787878u);
  EXPECT_EQ(PixelAt(platform.window(), 10, 590), 0x787878u);
}

TEST_F(BacklogViewerTest, ScrollingStopsAtTheNewestAndTheOldestScreen) {
  Fill(200);
  viewer->OpenLog();
  // A positive wheel delta scrolls toward older lines; 60 notches overshoot, and the scroll is
  // held at 200 - 10 = 190.
  for (int i = 0; i < 60; ++i) viewer->LogWheel(120);
  EXPECT_EQ(viewer->scroll(), 190) << "the oldest ten lines fill the view";
  for (int i = 0; i < 60; ++i) viewer->LogWheel(-120);
  EXPECT_EQ(viewer->scroll(), 0);
}

TEST_F(BacklogViewerTest, WithFewerLinesThanRowsScrollingShowsTheSameRows) {
  Fill(5);
  viewer->OpenLog();
  const Surface before = surfaces.ScreenSurface;
  viewer->LogWheel(120);
  // The scroll is held at 5 - 10 = -5, which leaves the picture unchanged.
  EXPECT_EQ(viewer->scroll(), -5);
  EXPECT_EQ(test::DifferingPixels(before, surfaces.ScreenSurface), 0);
  // Row 465 is where the thumb would sit at the newest lines.
  EXPECT_NE(PixelAt(surfaces.ScreenSurface, 750, kTrackTop + kTrackRange + 5), Drawn(kThumbColour))
      << "no thumb while everything fits";
}

TEST_F(BacklogViewerTest, AHeldButtonRepeatsOnThe12thPassThenEvery5th) {
  Fill(100);
  viewer->OpenLog();
  viewer->LogMouseDown(MouseButton::Left, 750, 80);
  EXPECT_EQ(viewer->press(), BacklogPress::ScrollBack);
  std::vector<int> scrolls;
  // Each repeat moves two lines: 2 from the first pass, 4 on the 12th, 6 on the 17th.
  for (int pass = 1; pass <= 17; ++pass) {
    viewer->LogIdle();
    scrolls.push_back(viewer->scroll());
  }
  EXPECT_EQ(scrolls, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6}));
  viewer->LogMouseUp();
  // Once released, idle passes no longer scroll.
  for (int pass = 0; pass < 20; ++pass) viewer->LogIdle();
  EXPECT_EQ(viewer->scroll(), 6);
  viewer->LogMouseDown(MouseButton::Left, 750, 510);
  // The scroll-forward button moves two lines back toward the newest, from 6 to 4.
  EXPECT_EQ(viewer->scroll(), 4);
}

TEST_F(BacklogViewerTest, TheThumbJumpsAndDrags) {
  Fill(200);
  viewer->OpenLog();
  ASSERT_EQ(viewer->track_range(), kTrackRange);
  // At scroll 0 the thumb covers rows 460 to 479, so row 465 shows its grey.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 750, kTrackTop + kTrackRange + 5), Drawn(kThumbColour))
      << "at the newest lines the thumb sits at the bottom";
  // A click on the track's top row jumps straight to the oldest view.
  viewer->LogMouseDown(MouseButton::Left, 750, kTrackTop);
  EXPECT_EQ(viewer->scroll(), 190);
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 750, kTrackTop + 5), Drawn(kThumbColour));
  viewer->LogMouseMove(10, kTrackTop + kTrackRange / 2);
  // Half the track's range gives half of 190: 190 * 170 / 340 = 95; x = 10 lies outside the bar,
  // yet the drag goes on.
  EXPECT_EQ(viewer->scroll(), 95);
  // Far below the track the scroll is held at 0.
  viewer->LogMouseMove(10, 2000);
  EXPECT_EQ(viewer->scroll(), 0);
  viewer->LogMouseUp();
  viewer->LogMouseMove(10, kTrackTop);
  EXPECT_EQ(viewer->scroll(), 0) << "released, the mouse no longer drags";
}

TEST_F(BacklogViewerTest, VoiceIconsReplayTheirVoiceExceptInTheTopRow) {
  for (const char* line : {"@V000", "first", "@T0001", "second"}) {
    log.Append(line);
    log.Commit();
  }
  viewer->OpenLog();
  EXPECT_EQ(viewer->row_voices()[0], "") << "a voice line in the top row has no icon";
  EXPECT_EQ(viewer->row_voices()[2], "T0001");
  // Drawn(0x50) is 80 * 255 >> 8 = 79 (0x4F), at row 2's top, y 112.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, kRowX, kFirstRowY + 2 * kPitch), Drawn(0x50));
  viewer->LogMouseMove(kRowX, kFirstRowY + 2 * kPitch + 3);
  // The pointed-at icon shows up in the window, drawn from VR2.
  EXPECT_EQ(PixelAt(platform.window(), kRowX, kFirstRowY + 2 * kPitch), Drawn(0x51)) << "pointed at";
  // A click on row 0 plays nothing, since its voice line has no icon.
  viewer->LogMouseDown(MouseButton::Left, kRowX, kFirstRowY + 3);
  EXPECT_TRUE(host.voices.empty());
  viewer->LogMouseDown(MouseButton::Left, kRowX, kFirstRowY + 2 * kPitch + 3);
  EXPECT_EQ(host.voices, std::vector<std::string>{"T0001"});
  viewer->LogMouseDown(MouseButton::Left, kRowX, kFirstRowY - 5);
  EXPECT_EQ(host.voices.size(), 1u) << "above the first row is no row";
}

}  // namespace
}  // namespace tallow
