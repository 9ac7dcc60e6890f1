// The gallery viewer over a fake window and small test pictures: states and
// plates, the percentage digits, hover and fade, pages, the tall-picture
// scroll, the music room and the scene replay hand-off.
#include "screens/gallery_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/picture_loader.h"
#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;

// Each look has its own grey, so a window pixel shows which was drawn: kNormal comes from N, kLit
// from L, and the other two from the plates.
constexpr uint8_t kNormal = 40;
constexpr uint8_t kLit = 200;
constexpr uint8_t kPlate = 10;
constexpr uint8_t kPlate2 = 90;
constexpr int kCell = 20;  // cells are 20 x 20
constexpr int kDigitW = 8;
constexpr int kDigitH = 12;

// A colour drawn through a full mask comes out one step darker.
constexpr uint8_t Masked(uint8_t v) { return static_cast<uint8_t>(v * 255 >> 8); }
// Packs the grey into three bytes the way PixelAt returns pixels.
constexpr uint32_t Grey(uint8_t v) { return uint32_t{v} << 16 | uint32_t{v} << 8 | v; }

// Colour in the left half, an opaque mask in the right half.
Surface SideBySide(int w, int h, uint8_t colour) {
  Surface s = test::Grey(2 * w, h, colour);
  // The whole surface is filled with the colour first, then the right w pixels of each row become
  // the 255 mask.
  for (int y = 0; y < h; ++y) std::fill(s.Row(y) + w * 3, s.Row(y) + 2 * w * 3, uint8_t{255});
  return s;
}

// Ten digits stacked, digit d in grey 100 + 10 d.
Surface Digits() {
  Surface s(2 * kDigitW, 10 * kDigitH);
  for (int y = 0; y < s.height; ++y) {
    // Digit d fills rows 12d to 12d + 11, so digit 7 is grey 170 and comes out as 169 through the
    // mask.
    std::fill(s.Row(y), s.Row(y) + kDigitW * 3, static_cast<uint8_t>(100 + 10 * (y / kDigitH)));
    std::fill(s.Row(y) + kDigitW * 3, s.Row(y) + 2 * kDigitW * 3, uint8_t{255});
  }
  return s;
}

// 800 x 1000, each row's grey its row number / 4: a scrolled view shows
// its offset in its top row.
Surface Tall() {
  Surface s(kScreenWidth, 1000);
  // The last row, 999, gives 249, so every value fits in a byte; row 400 is grey 100.
  for (int y = 0; y < s.height; ++y) std::fill(s.Row(y), s.Row(y) + s.Stride(), static_cast<uint8_t>(y / 4));
  return s;
}

// Right and bottom are exclusive; the function returns true as soon as one pixel differs.
bool AreaDiffers(const Surface& s, Rect r, uint32_t colour) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (PixelAt(s, x, y) != colour) return true;
    }
  }
  return false;
}

// Records each call the viewer makes. ShowBackground also marks the picture seen and loads it into
// BgSurface. SceneFlag holds only for lit_flag, MusicPlaying is true while the last track is
// non-zero, and mode becomes 6 on opening and 0 on leaving.
class FakeViewerHost final : public GalleryViewerHost {
 public:
  FakeViewerHost(SurfaceSet& surfaces, const ArchiveSet& archives, SceneUnlocks& unlocks)
      : surfaces_(surfaces), archives_(archives), unlocks_(unlocks) {}
  // The views point into `lines`, so they stay valid only while that vector is unchanged.
  std::vector<std::string_view> ViewDefinitionLines() override { return {lines.begin(), lines.end()}; }
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override { window.Copy(picture, area, x, y); }
  void PlayMusic(int32_t track) override {
    music.push_back(track);
    playing = track;
  }
  bool MusicPlaying() override { return playing != 0; }
  bool SceneFlag(int32_t flag) override { return flag == lit_flag; }
  void ShowBackground(std::string_view name) override {
    shown.emplace_back(name);
    unlocks_.MarkPictureSeen(name);
    LoadPicture(archives_, name, surfaces_.BgSurface);
  }
  void ViewerOpened() override { mode = 6; }
  void ViewerLeft() override { mode = 0; }
  bool ReplayScene(std::string_view script) override {
    replayed.emplace_back(script);
    return true;
  }
  int WaitPeriods(int) override { return 1; }
  void Warn(std::string_view m) override { warnings.emplace_back(m); }

  std::vector<std::string> lines;
  test::FakeWindow window;
  std::vector<int32_t> music;
  int32_t playing = 0;
  int32_t lit_flag = -1;
  std::vector<std::string> shown, replayed, warnings;
  int mode = 0;

 private:
  SurfaceSet& surfaces_;
  const ArchiveSet& archives_;
  SceneUnlocks& unlocks_;
};

class GalleryViewerTest : public ::testing::Test {
 protected:
  // The archive holds the whole-screen N, L and A1..A3, the 20 x 20 plates, the digit strip and
  // the tall picture. The viewer is built once they are stored.
  GalleryViewerTest() {
    surfaces.Create();
    test::LoadPictureArchive(folder,
                             {{"N", test::Grey(kScreenWidth, kScreenHeight, kNormal)},
                              {"L", test::Grey(kScreenWidth, kScreenHeight, kLit)},
                              {"PL", SideBySide(kCell, kCell, kPlate)},
                              {"PL2", SideBySide(kCell, kCell, kPlate2)},
                              {"DG", Digits()},
                              {"A1", test::Grey(kScreenWidth, kScreenHeight, 61)},
                              {"A2", test::Grey(kScreenWidth, kScreenHeight, 62)},
                              {"A3", test::Grey(kScreenWidth, kScreenHeight, 63)},
                              {"TALL", Tall()}},
                             archives);
    viewer = std::make_unique<GalleryViewer>(surfaces, archives, glyphs, unlocks, host);
  }

  // A picture view: cell 1 at (100, 100) holds A1..A3, cell 2 at (200, 100)
  // holds the tall picture, cells 3 and on hold `fillers` pictures never shown.
  void PictureView(bool plate2, int fillers = 0) {
    host.lines = {":VIEW_1", "TYPE:0", "GRA:N,L", "PLATE:PL", "SET:2", "THM_SIZE:20,20", "PER_NUM:DG",
                  "PER_POS:600,20", "NEXT:700,500,760,540", "PREV:620,500,680,540", "EXIT:700,560,760,590",
                  "1:100,100", "2:200,100", "3:300,100", "P1:10,10,40,30,0,0,1"};
    if (plate2) host.lines.push_back("PLATE2:PL2");
    host.lines.push_back("}");
    host.lines.push_back("1:A1,A2,A3");
    host.lines.push_back("2:TALL");
    // Entries hold at most 50 pictures: the fillers go to entries 3, 4, ...
    for (int i = 0, entry = 3; i < fillers; ++entry) {
      std::string filler = std::to_string(entry) + ":";
      for (int k = 0; k < 50 && i < fillers; ++k, ++i) filler += (k ? ",F" : "F") + std::to_string(i);
      host.lines.push_back(filler);
    }
    host.lines.push_back("}");
    host.lines.push_back("}");
    std::vector<std::string_view> lines(host.lines.begin(), host.lines.end());
    // The start-up lists are read here; Open later reads the view through ViewDefinitionLines.
    viewer->ReadStartupLists(lines);
  }

  uint32_t Window(int x, int y) const { return PixelAt(host.window.picture, x, y); }

  test_support::TempFolder folder;
  ArchiveSet archives;
  LayoutParams layout;
  Settings settings;
  Variables vars;
  InterpreterState interpreter;
  SurfaceSet surfaces;
  SceneUnlocks unlocks;
  test::FakeGlyphSource source;
  GlyphRenderer glyphs{source, settings, layout, vars, interpreter};
  FakeViewerHost host{surfaces, archives, unlocks};
  std::unique_ptr<GalleryViewer> viewer;
};

TEST_F(GalleryViewerTest, WithoutSecondPlateOneSeenPictureUnlocksTheWholeEntry) {
  PictureView(false);
  // Seeing A2 counts for the whole entry: bits 0..2 are set and TALL's bit 3 is not, so 3 of 4
  // pictures gives 75.
  unlocks.MarkPictureSeen("A2");
  ASSERT_TRUE(viewer->Open("view_1"));
  EXPECT_EQ(host.mode, 6);
  EXPECT_EQ(viewer->state(0, 1), CellState::Seen);
  EXPECT_EQ(viewer->state(0, 2), CellState::Locked);
  for (int bit = 0; bit < 3; ++bit) EXPECT_TRUE(unlocks.CgSeen.Test(bit)) << "the entry's bits are set at once";
  EXPECT_FALSE(unlocks.CgSeen.Test(3));
  EXPECT_EQ(viewer->seen_total(), 3);
  EXPECT_EQ(viewer->picture_total(), 4);
  EXPECT_EQ(viewer->percentage(), 75);
  // The seen cell shows the set; the locked one wears the plate.
  EXPECT_EQ(Window(105, 105), Grey(kNormal));
  EXPECT_EQ(Window(205, 105), Grey(Masked(kPlate)));
  // Cell 3 has no entry when there are no fillers.
  EXPECT_EQ(Window(305, 105), Grey(kNormal)) << "no entry, no plate";
}

TEST_F(GalleryViewerTest, WithSecondPlateAPartlySeenEntryIsMarkedInBothLooks) {
  PictureView(true);
  // With PLATE2 only A2 counts as seen, so the entry is Partly and A1's bit stays clear.
  unlocks.MarkPictureSeen("A2");
  ASSERT_TRUE(viewer->Open("VIEW_1"));
  EXPECT_EQ(viewer->state(0, 1), CellState::Partly);
  EXPECT_FALSE(unlocks.CgSeen.Test(0));
  EXPECT_EQ(viewer->seen_total(), 1);
  EXPECT_EQ(Window(105, 105), Grey(Masked(kPlate2)));
  // BgSurface keeps the plate2 look while BlendSurface holds the plain lit picture; the window
  // shows BgSurface's look.
  EXPECT_EQ(PixelAt(surfaces.BgSurface, 105, 105), Grey(Masked(kPlate2)));
  EXPECT_EQ(PixelAt(surfaces.BlendSurface, 105, 105), Grey(kLit)) << "the lit look without marks";
}

// The percentage's digits at PER_POS (600, 20), each 8 pixels wide.
TEST_F(GalleryViewerTest, PercentageDigitsByTable) {
  struct Case {
    int fillers;
    int seen;         // pictures marked: A1 when 1, A1 and TALL when 2...
    uint32_t hundreds, tens, units;
  };
  const uint32_t blank = Grey(kNormal);
  const auto digit = [](int d) { return Grey(Masked(static_cast<uint8_t>(100 + 10 * d))); };
  // The percentage is truncated: 3 of 200 is 1.5, shown as 1. Leading zeros stay blank, so only
  // the needed digits appear at x 603, 611 and 619, eight pixels apart from PER_POS 600. y 25
  // falls in row 5 of each 12-row digit.
  const Case cases[] = {
      {196, 1, blank, blank, digit(1)},      // 3 of 200 (the entry's three): 1 %
      {0, 1, blank, digit(7), digit(5)},     // 3 of 4: 75 %
      {0, 2, digit(1), digit(0), digit(0)},  // all seen: 100
  };
  for (const Case& c : cases) {
    // The fixture carries over between cases, so the seen bits are cleared before the lists are
    // read again.
    unlocks.CgSeen.ClearAll();
    PictureView(false, c.fillers);
    unlocks.MarkPictureSeen("A1");
    if (c.seen > 1) unlocks.MarkPictureSeen("TALL");
    ASSERT_TRUE(viewer->Open("VIEW_1"));
    EXPECT_EQ(Window(603, 25), c.hundreds) << c.fillers;
    EXPECT_EQ(Window(611, 25), c.tens) << c.fillers;
    EXPECT_EQ(Window(619, 25), c.units) << c.fillers;
  }
}

TEST_F(GalleryViewerTest, OneSeenOfTwoHundredShowsTheSingleDigitZero) {
  // With PLATE2, A1 alone counts as one seen picture. 1 of 200 is 0.5, truncated to 0 and drawn as
  // one digit in the units place, where grey 100 comes out as 99.
  PictureView(true, 196);  // 3 + 1 + 196 pictures; a second plate keeps A2 and A3 unseen
  unlocks.MarkPictureSeen("A1");
  ASSERT_TRUE(viewer->Open("VIEW_1"));
  EXPECT_EQ(viewer->picture_total(), 200);
  EXPECT_EQ(viewer->percentage(), 0);
  EXPECT_EQ(Window(611, 25), Grey(kNormal));
  EXPECT_EQ(Window(619, 25), Grey(Masked(100)));
}

TEST_F(GalleryViewerTest, HoverLightsTheCellAndTheFrameStepFadesItBack) {
  PictureView(false);
  unlocks.MarkPictureSeen("A1");
  ASSERT_TRUE(viewer->Open("VIEW_1"));
  // Hovering a seen cell lights it fully at once.
  viewer->Hover(105, 105);
  EXPECT_EQ(viewer->hovered(), 1);
  EXPECT_EQ(Window(105, 105), Grey(kLit));
  viewer->FrameStep();
  EXPECT_EQ(Window(105, 105), Grey(kLit)) << "the hovered element keeps its light";
  viewer->Hover(500, 400);
  EXPECT_EQ(viewer->hovered(), 0);
  // Leaving the cell lets each FrameStep fade it toward kNormal. After this step it lies between
  // the two looks, and by sixteen steps its level is 0.
  viewer->FrameStep();
  const uint32_t first = Window(105, 105);
  EXPECT_NE(first, Grey(kLit));
  EXPECT_NE(first, Grey(kNormal));
  for (int i = 0; i < 15; ++i) viewer->FrameStep();
  EXPECT_EQ(viewer->level(1), 0);
  EXPECT_EQ(Window(105, 105), Grey(kNormal));
  // A locked cell takes no hover.
  viewer->Hover(205, 105);
  EXPECT_EQ(viewer->hovered(), 0);
  EXPECT_EQ(Window(205, 105), Grey(Masked(kPlate)));
}

TEST_F(GalleryViewerTest, PressingASeenCellShowsItsPicturesAndTheRightButtonBacksOut) {
  PictureView(true);
  unlocks.MarkPictureSeen("A1");
  unlocks.MarkPictureSeen("A3");
  ASSERT_TRUE(viewer->Open("VIEW_1"));
  viewer->Hover(105, 105);
  // Each left press shows the entry's next seen picture, wrapping from A3 back to A1.
  viewer->Press(0);
  viewer->Press(0);
  viewer->Press(0);
  EXPECT_EQ(host.shown, (std::vector<std::string>{"A1", "A3", "A1"})) << "A2 is unseen and skipped";
  EXPECT_EQ(Window(5, 5), Grey(61));
  viewer->Hover(705, 505);  // no hover while a picture is up
  // With a picture up, Press(1) returns to the set and the view stays open.
  viewer->Press(1);
  EXPECT_FALSE(viewer->showing_picture());
  EXPECT_EQ(Window(5, 5), Grey(kNormal));
  EXPECT_TRUE(viewer->open());
  // From the set the right button leaves the view, wherever the pointer is.
  viewer->Hover(0, 0);
  // From the set, Press(1) leaves the view, plays track 0 and tells the host it left.
  viewer->Press(1);
  EXPECT_FALSE(viewer->open());
  EXPECT_EQ(host.mode, 0);
  EXPECT_EQ(host.music.back(), 0);
}

TEST_F(GalleryViewerTest, TallPictureShowsItsBottomThenScrollsUpThenDown) {
  PictureView(false);
  unlocks.MarkPictureSeen("TALL");
  ASSERT_TRUE(viewer->Open("VIEW_1"));
  viewer->Hover(205, 105);
  // A 1000-row picture on a 600-row screen first shows offset 400, whose top row is grey 100.
  viewer->Press(0);
  EXPECT_EQ(Window(0, 0), Grey(400 / 4)) << "the bottom: offset 1000 - 600";
  viewer->Press(0);
  EXPECT_EQ(Window(0, 0), Grey(0)) << "scrolled up to the top";
  // The third press goes back down to offset 400.
  viewer->Press(0);
  EXPECT_EQ(Window(0, 0), Grey(100)) << "and down to the bottom again";
}

TEST_F(GalleryViewerTest, NextAndPrevWrapAroundAndPageButtonsJump) {
  PictureView(false);
  ASSERT_TRUE(viewer->Open("VIEW_1"));
  // With two sets NEXT lights on hover. NEXT wraps from set 1 to 0, and PREV wraps from 0 to 1.
  viewer->Hover(705, 505);
  EXPECT_EQ(Window(705, 505), Grey(kLit)) << "two sets: NEXT lights";
  viewer->Press(0);
  EXPECT_EQ(viewer->set(), 1);
  viewer->Hover(705, 505);
  viewer->Press(0);
  EXPECT_EQ(viewer->set(), 0);
  viewer->Hover(625, 505);
  viewer->Press(0);
  EXPECT_EQ(viewer->set(), 1);
  // On set 1 P1 is hidden. After PREV returns to set 0, P1 is hovered as kElementPage0 + 1, and
  // pressing it jumps to set 1.
  viewer->Hover(15, 15);
  EXPECT_EQ(viewer->hovered(), 0) << "P1 shows on set 0 only";
  viewer->Hover(625, 505);
  viewer->Press(0);
  viewer->Hover(15, 15);
  EXPECT_EQ(viewer->hovered(), kElementPage0 + 1);
  viewer->Press(0);
  EXPECT_EQ(viewer->set(), 1);
  // EXIT leaves the view and plays track 0.
  viewer->Hover(705, 565);
  viewer->Press(0);
  EXPECT_FALSE(viewer->open());
  EXPECT_EQ(host.mode, 0);
  EXPECT_EQ(host.music.back(), 0);
}

TEST_F(GalleryViewerTest, SingleSetTakesNoLightOnNextAndStays) {
  host.lines = {":V", "SET:1", "GRA:N,L", "NEXT:700,500,760,540", "PREV:620,500,680,540", "}", "}"};
  ASSERT_TRUE(viewer->Open("V"));
  // With one set NEXT stays unlit, and neither NEXT nor PREV leaves set 0.
  viewer->Hover(705, 505);
  EXPECT_EQ(Window(705, 505), Grey(kNormal));
  viewer->Press(0);
  viewer->Hover(625, 505);
  viewer->Press(0);
  EXPECT_EQ(viewer->set(), 0);
}

TEST_F(GalleryViewerTest, PageButtonToAMissingSetIsRefused) {
  // P0's last field names set 5 while the view has one set.
  host.lines = {":V", "SET:1", "GRA:N,L", "P0:10,10,40,30,,,5", "}", "}"};
  ASSERT_TRUE(viewer->Open("V"));
  viewer->Hover(15, 15);
  // The press is refused: the set stays 0 and the host gets a warning naming set 5.
  viewer->Press(0);
  EXPECT_EQ(viewer->set(), 0);
  ASSERT_FALSE(host.warnings.empty());
  EXPECT_NE(host.warnings.back().find("set 5"), std::string::npos);
}

TEST_F(GalleryViewerTest, MusicRoomPlaysStopsAndReplaysTheLastTrack) {
  host.lines = {":VIEW_3", "TYPE:3", "GRA:N,L", "PLATE:PL", "MUSIC:9", "THM_SIZE:20,20", "1:100,100", "2:200,100",
                "NEXT:700,500,760,540", "PREV:620,500,680,540", "EXIT:700,560,760,590", "}", "}"};
  // TYPE:3 opens a music room with no view music and no plates.
  ASSERT_TRUE(viewer->Open("VIEW_3"));
  EXPECT_TRUE(host.music.empty()) << "a music room starts no view music";
  EXPECT_EQ(Window(105, 105), Grey(kNormal)) << "no plates in a music room";
  viewer->Hover(205, 105);
  // Pressing cell 2 plays track 2, PREV then plays 0, and NEXT plays 2 again, the last track.
  viewer->Press(0);
  viewer->Hover(625, 505);
  viewer->Press(0);
  viewer->Hover(705, 505);
  viewer->Press(0);
  EXPECT_EQ(host.music, (std::vector<int32_t>{2, 0, 2}));
  viewer->Hover(705, 505);
  // While a track is current, NEXT starts nothing.
  viewer->Press(0);
  EXPECT_EQ(host.music.size(), 3u) << "NEXT does nothing while a track is current";
  for (int i = 0; i < 32; ++i) viewer->FrameStep();
  viewer->Hover(705, 565);
  viewer->Press(0);
  EXPECT_EQ(host.mode, 0);
}

TEST_F(GalleryViewerTest, SceneEntriesUnlockByFlagAndReplayTheirScript) {
  host.lines = {":VIEW_2", "TYPE:1", "GRA:N,L", "PLATE:PL", "MUSIC:4", "THM_SIZE:20,20", "CAPTION:300,500,500,540",
                "1:100,100", "2:200,100", "}", "1:30,K_ONE,One", "2:31,K_TWO,Two", "}"};
  // Only flag 31 is set, so entry 1 (flag 30) is locked and wears the plate while entry 2 is open.
  host.lit_flag = 31;
  ASSERT_TRUE(viewer->Open("VIEW_2"));
  EXPECT_EQ(host.music, (std::vector<int32_t>{4}));
  EXPECT_EQ(Window(105, 105), Grey(Masked(kPlate)));
  viewer->Hover(105, 105);
  viewer->Press(0);
  EXPECT_TRUE(host.replayed.empty()) << "a locked scene takes no press";
  viewer->Hover(205, 105);
  // Hovering an open scene draws its caption inside CAPTION's rectangle.
  EXPECT_TRUE(AreaDiffers(host.window.picture, Rect{300, 500, 500, 540}, Grey(kNormal))) << "the caption is drawn";
  viewer->Press(0);
  EXPECT_EQ(host.replayed, (std::vector<std::string>{"K_TWO"}));
  // Resume after the replay restarts view music 4 and draws the cell unlit.
  viewer->Resume();
  EXPECT_EQ(host.music.back(), 4);
  EXPECT_EQ(Window(205, 105), Grey(kNormal));
}

TEST_F(GalleryViewerTest, ViewButtonsOpenAnotherViewButNotTheirOwn) {
  // VIEW_0 holds the view buttons M1 and M2.
  host.lines = {":VIEW_0", "M1:700,10,790,40", "M2:700,50,790,80", "}", ":VIEW_1", "GRA:N,L", "}", "}",
                ":VIEW_2", "TYPE:2", "GRA:N,L", "}", "}"};
  ASSERT_TRUE(viewer->Open("VIEW_1"));
  viewer->Hover(705, 15);
  // In VIEW_1 M1 takes no hover, while pressing M2 opens VIEW_2, whose TYPE:2 reads as
  // PictureMusic.
  EXPECT_EQ(viewer->hovered(), 0) << "VIEW_1 excludes M1";
  viewer->Hover(705, 55);
  viewer->Press(0);
  EXPECT_EQ(viewer->view().name, "VIEW_2");
  EXPECT_EQ(viewer->view().kind, GalleryKind::PictureMusic);
}

TEST_F(GalleryViewerTest, MissingViewOpensNothing) {
  host.lines = {":VIEW_1", "}", "}"};
  // A missing view is refused before anything is drawn or the host is told.
  EXPECT_FALSE(viewer->Open("NOPE"));
  EXPECT_FALSE(viewer->open());
  EXPECT_EQ(host.mode, 0);
  EXPECT_EQ(host.window.copies, 0);
}

TEST_F(GalleryViewerTest, SecondPictureViewNumbersOnFromTheFirst) {
  // 2_VIEW_1's pictures are numbered after VIEW_1's two, so the start-up list runs A1, A2, A3.
  host.lines = {":VIEW_1", "GRA:N,L", "}", "1:A1,A2", "}", ":2_VIEW_1", "GRA:N,L", "THM_SIZE:20,20", "1:100,100",
                "}", "1:A3", "}"};
  std::vector<std::string_view> lines(host.lines.begin(), host.lines.end());
  viewer->ReadStartupLists(lines);
  EXPECT_EQ(unlocks.gallery_pictures, (std::vector<std::string>{"A1", "A2", "A3"}));
  unlocks.MarkPictureSeen("A3");
  ASSERT_TRUE(viewer->Open("2_VIEW_1"));
  // A3 is bit 2, the view's first; seeing it makes cell 1 Seen.
  EXPECT_EQ(viewer->FirstPictureBit(), 2);
  EXPECT_EQ(viewer->state(0, 1), CellState::Seen);
}

}  // namespace
}  // namespace tallow
