// The presentation commands that work on the window: shake, the specials,
// the parts pictures, the time-limited picture and the movie, and the
// results of the frame-effect commands, on a headless engine whose virtual
// clock shows how long each one took.
#include "engine/effect_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/screen_effects.h"
#include "script/command_keywords.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;
using testing_support::TickWatcher;

/// Runs one command line through the executor; returns its result.
int RunCommand(StoryRun& run, const std::string& line) {
  // The executor gets a copy of the line with a NUL appended, so the buffer it parses is
  // terminated and the caller's string is not touched.
  std::string buffer = line;
  buffer.push_back('\0');
  // The lookup starts one character in, skipping the leading asterisk, so "*shake 0" is looked up
  // as "shake 0".
  const int opcode = LookupCommand(std::string_view(line).substr(1));
  // A negative opcode means the keyword was not found; the failure is recorded and the command is
  // still passed on.
  EXPECT_GE(opcode, 0) << line;
  // The span covers the whole copy, NUL included.
  return ExecuteCommand(*run.form, opcode, std::span<char>(buffer.data(), buffer.size()));
}

// Pixels are three bytes in blue, green, red order; the result is 0xRRGGBB, so bytes {0x10, 0x20,
// 0x30} give 0x302010.
uint32_t Pixel(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + x * 3;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// Writes the colour's low byte as blue, the reverse of Pixel, so Pixel of Solid(w, h, c) returns c
// at every point.
Surface Solid(int w, int h, uint32_t rgb) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.Row(y) + x * 3;
      p[0] = rgb & 0xFF;
      p[1] = (rgb >> 8) & 0xFF;
      p[2] = (rgb >> 16) & 0xFF;
    }
  }
  return s;
}

// Every pixel tells where it came from: B, G the low bytes of x and y, R
// their high bits with bit 7 set so that no pixel is black.
Surface Coordinates() {
  Surface s(kScreenWidth, kScreenHeight);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      uint8_t* p = s.Row(y) + x * 3;
      p[0] = x & 0xFF;
      p[1] = y & 0xFF;
      // For x = 400 (0x190) and y = 300 (0x12C) this stores B 0x90, G 0x2C and R 0x80 | 0x10 |
      // 0x01 = 0x91.
      p[2] = static_cast<uint8_t>(0x80 | ((x >> 8) << 4) | (y >> 8));
    }
  }
  return s;
}

// The less-than compares dx first and then dy, which lets shifts be kept in a std::set.
struct Shift {
  int dx;
  int dy;
  bool operator<(const Shift& o) const { return dx != o.dx ? dx < o.dx : dy < o.dy; }
  bool operator==(const Shift& o) const { return dx == o.dx && dy == o.dy; }
};

// How far the window shows the coordinates picture moved, read at its centre.
Shift ShiftOf(const Surface& window) {
  const uint8_t* p = window.Row(300) + 400 * 3;
  // The top bits of x come from R bits 4 to 6 and those of y from R's low nibble, undoing the
  // packing in Coordinates.
  const int x = p[0] | ((p[2] >> 4 & 0x7) << 8);
  const int y = p[1] | ((p[2] & 0xF) << 8);
  // If the centre shows source row 320, the picture has moved up by 20, giving dy = -20; an
  // unshifted window gives {0, 0}.
  return {400 - x, 300 - y};
}

// The coordinates picture is put in after the first pass, so the shift tests read this picture and
// not what start-up drew.
StoryRun& Started(StoryRun& run) {
  run.FirstPass();
  run.form->surfaces.ScreenSurface = Coordinates();
  return run;
}

TEST(ShakeCommand, AmplitudePeriodAndDirectionByType) {
  struct Case {
    const char* line;
    uint32_t ms;
    std::set<Shift> allowed;  // what a timer tick may see
  };
  // For "*shake 1,6,30", three 30 ms periods (90 ms) go horizontally with amplitude 6, 4, 2.
  // "*shake 5" takes its 500 ms but never moves the picture.
  const Case cases[] = {
      // Amplitude 20 falling by 2 each 50 ms period, the sign by bit 1.
      {"*shake 0", 500, {{0, -20}, {0, 18}, {0, -16}, {0, 14}, {0, -12}, {0, 10}, {0, -8}, {0, 6}, {0, -4}, {0, 2}}},
      {"*shake 1,6,30", 90, {{6, 0}, {-4, 0}, {2, 0}}},
      {"*shake 5", 500, {{0, 0}}},
  };
  // Each case gets a fresh run, so no state carries over from the case before.
  for (const Case& c : cases) {
    StoryRun run("");
    Started(run);
    const Surface& window = run.platform->window();
    std::vector<Shift> seen;
    // The strip the shift uncovers must be black; each check reads the first uncovered row or
    // column on that side.
    bool strips_black = true;
    {
      TickWatcher watch(run, [&] {
        const Shift s = ShiftOf(window);
        seen.push_back(s);
        // With dy = -20 the picture moved up, so row 580, the top row of the uncovered bottom
        // strip, must be black.
        if (s.dy < 0) strips_black &= Pixel(window, 400, kScreenHeight + s.dy) == 0;
        // With dy = 18 rows 0 to 17 are uncovered, and row 17 is checked.
        if (s.dy > 0) strips_black &= Pixel(window, 400, s.dy - 1) == 0;
        if (s.dx < 0) strips_black &= Pixel(window, kScreenWidth + s.dx, 300) == 0;
        if (s.dx > 0) strips_black &= Pixel(window, s.dx - 1, 300) == 0;
      });
      const uint32_t start = run.platform->TickCount();
      EXPECT_EQ(RunCommand(run, c.line), 1) << c.line;
      // The virtual time is exact: ten 50 ms periods give 500 ms for "*shake 0".
      EXPECT_EQ(run.platform->TickCount() - start, c.ms) << c.line;
    }
    ASSERT_FALSE(seen.empty()) << c.line;
    for (const Shift& s : seen) EXPECT_TRUE(c.allowed.contains(s)) << c.line << ": " << s.dx << "," << s.dy;
    EXPECT_TRUE(strips_black) << c.line;
    // After the command the window is back in place and matches the screen surface pixel for
    // pixel.
    EXPECT_EQ(ShiftOf(window), (Shift{0, 0})) << c.line;
    EXPECT_EQ(window.pixels, run.form->surfaces.ScreenSurface.pixels) << c.line;
    // The presentation-busy gate must be cleared again once the shake ends.
    EXPECT_EQ(run.form->gates.PresentationBusy, 0) << c.line;
  }
}

TEST(ShakeCommand, RandomDirectionsStayOnTheEightLines) {
  StoryRun run("");
  Started(run);
  const Surface& window = run.platform->window();
  std::set<Shift> seen;
  {
    TickWatcher watch(run, [&] { seen.insert(ShiftOf(window)); });
    EXPECT_EQ(RunCommand(run, "*shake 2,40,50"), 1);
  }
  ASSERT_FALSE(seen.empty());
  for (const Shift& s : seen) {
    // The larger of the two offsets is the amplitude. Starting at 40 and falling by 2, it stays
    // even, positive and no more than 40.
    const int a = std::max(std::abs(s.dx), std::abs(s.dy));
    EXPECT_TRUE(a > 0 && a <= 40 && a % 2 == 0) << s.dx << "," << s.dy;
    // A shift that is horizontal, vertical or diagonal lies on one of the eight lines through the
    // centre.
    EXPECT_TRUE(s.dx == 0 || s.dy == 0 || std::abs(s.dx) == std::abs(s.dy)) << s.dx << "," << s.dy;
  }
}

TEST(EffectCommands, CutWhileSkippingWithEfxCut) {
  struct Case {
    const char* line;
    uint32_t ms_without_cut;  // how long it runs while skipping without EFX_CUT
  };
  // These durations are the full effect times, for example 7 flashes of 40 ms for "*special 0".
  const Case cases[] = {{"*shake 0", 500}, {"*special 0", 280}, {"*special 1", 500}, {"*special 3", 520}};
  for (const Case& c : cases) {
    // Each command runs twice: once with EFX_CUT on and once with it off.
    for (const int cut : {1, 0}) {
      StoryRun run("");
      Started(run);
      run.form->settings.EFX_CUT = cut;
      // SkipState 1 puts the story in skipping, the only state in which EFX_CUT applies here.
      run.state().SkipState = 1;
      // The window is filled with one colour, so any drawing by the effect would show as a changed
      // pixel.
      run.platform->FillWindow(Rect{0, 0, kScreenWidth, kScreenHeight}, 0x123456);
      const Surface before = run.platform->window();
      const uint32_t start = run.platform->TickCount();
      EXPECT_EQ(RunCommand(run, c.line), 1) << c.line;
      // With the cut, no virtual time passes. Without it, the effect runs its full length even
      // while skipping.
      EXPECT_EQ(run.platform->TickCount() - start, cut ? 0u : c.ms_without_cut) << c.line << " EFX_CUT " << cut;
      if (cut) {
        EXPECT_EQ(run.platform->window().pixels, before.pixels) << c.line;
      }
    }
  }
}

TEST(SpecialCommand, FlashEndsOnThePictureItStartedWith) {
  StoryRun run("");
  Started(run);
  run.platform->FillWindow(Rect{0, 0, kScreenWidth, kScreenHeight}, 0x203040);
  std::set<uint32_t> seen;
  {
    TickWatcher watch(run, [&] { seen.insert(Pixel(run.platform->window(), 10, 10)); });
    const uint32_t start = run.platform->TickCount();
    EXPECT_EQ(RunCommand(run, "*special 0"), 1);
    // The flash takes seven frames of 40 ms, 280 ms in all.
    EXPECT_EQ(run.platform->TickCount() - start, 7u * 40u);
  }
  EXPECT_TRUE(seen.contains(0xFFFFFF));
  // A tick sees only white or the colour the window started with, and the last frame is the
  // starting colour.
  for (uint32_t v : seen) EXPECT_TRUE(v == 0xFFFFFF || v == 0x203040) << std::hex << v;
  EXPECT_EQ(Pixel(run.platform->window(), 799, 599), 0x203040u);
}

TEST(SpecialCommand, JoltMovesTheWindowAndPutsItBack) {
  StoryRun run("");
  Started(run);
  // The window top starts at 100, so the jolt's offsets can be read against it.
  run.platform->SetWindowGeometry(WindowGeometry{30, 100, 800, 620});
  std::set<int> tops;
  {
    TickWatcher watch(run, [&] { tops.insert(run.platform->GetWindowGeometry().top); });
    const uint32_t start = run.platform->TickCount();
    EXPECT_EQ(RunCommand(run, "*special 1"), 1);
    EXPECT_EQ(run.platform->TickCount() - start, 500u);
  }
  // The window top is seen only at 80 and 120, which is 20 either side of 100.
  EXPECT_EQ(tops, (std::set<int>{80, 120}));
  const WindowGeometry after = run.platform->GetWindowGeometry();
  // Position and width are put back exactly once the jolt ends.
  EXPECT_EQ(after.top, 100);
  EXPECT_EQ(after.left, 30);
  EXPECT_EQ(after.width, 800);
}

TEST(SpecialCommand, SepiaBecomesSceneAndScreenAfterAFadeFrom48) {
  StoryRun run("");
  Started(run);
  SurfaceSet& s = run.form->surfaces;
  s.SceneSurface = Solid(kScreenWidth, kScreenHeight, 0x3C140A);  // R 60, G 20, B 10: g = 30
  s.PrevSurface = Solid(kScreenWidth, kScreenHeight, 0x000000);
  int busy_at_tick = 0;
  uint32_t first_frame = 0;
  {
    TickWatcher watch(run, [&] {
      busy_at_tick = run.form->gates.PresentationBusy;
      if (first_frame == 0) first_frame = Pixel(run.platform->window(), 0, 0);
    });
    const uint32_t start = run.platform->TickCount();
    EXPECT_EQ(RunCommand(run, "*special 4"), 1);
    // (256 - 48) / 8 = 26 frames of 20 ms.
    EXPECT_EQ(run.platform->TickCount() - start, 520u);
  }
  // Worked through with g = 30: R 30, G 90 >> 2 = 22, B 30 >> 2 = 7.
  const uint32_t sepia = (30u << 16) | (22u << 8) | 7u;  // R = g, G = 3g >> 2, B = g >> 2
  EXPECT_EQ(Pixel(s.SceneSurface, 0, 0), sepia);
  EXPECT_EQ(Pixel(s.ScreenSurface, 799, 400), sepia);
  EXPECT_EQ(Pixel(run.platform->window(), 400, 300), sepia);
  // The busy gate is still 1 at the last tick inside the fade, and it is 0 afterwards.
  EXPECT_EQ(busy_at_tick, 1);
  EXPECT_EQ(run.form->gates.PresentationBusy, 0);
  // Part way through the fade from black: darker than the sepia, not black.
  EXPECT_NE(first_frame, 0u);
  // The first frame's red is above zero but below the final 30, so the fade has begun but not
  // finished.
  EXPECT_LT(first_frame >> 16, 30u);
}

TEST(SpecialCommand, CompletionRateCountsTheSceneFlags) {
  struct Case {
    const char* name;
    std::vector<int> flags;
    int percent;
  };
  std::vector<int> all;
  for (int first : {1, 101, 201, 301, 401, 501, 601}) {
    // Fifty flags from each range's start also set flags past the range's end. The result must
    // still cap at 100, so those extra flags count for nothing.
    for (int i = first; i < first + 50; ++i) all.push_back(i);  // past each range's end too
  }
  std::vector<int> first_chapter;
  for (int i = 1; i <= 38; ++i) first_chapter.push_back(i);
  const Case cases[] = {
      {"none", {}, 0},
      {"flags outside the ranges", {0, 39, 100, 132, 251, 338, 445, 522, 600, 608, 1000}, 0},
      {"the first range", first_chapter, 16},  // 38 x 100 / 228
      {"one of each range's ends", {1, 38, 101, 131, 201, 250, 301, 337, 401, 444, 501, 521, 601, 607}, 6},
      {"every flag", all, 100},
  };
  for (const Case& c : cases) {
    // Flag 1000 fits in the 1024-bit array, so the "outside" case can set it.
    BitArray<1024> e;
    for (int i : c.flags) e.Set(i);
    EXPECT_EQ(CompletionPercent(e), c.percent) << c.name;
  }
}

TEST(SpecialCommand, CompletionRateIsDrawnOnTheWindowEndingAt570) {
  StoryRun run("");
  Started(run);
  // Flags 1 to 38 make 16 percent, two digits, which the bounds below allow for.
  for (int i = 1; i <= 38; ++i) run.form->vars.E.Set(i);
  const Surface before = run.platform->window();
  const Surface screen = run.form->surfaces.ScreenSurface;
  EXPECT_EQ(RunCommand(run, "*special 6"), 1);
  const Surface& after = run.platform->window();
  // The rectangle starts inverted, so the first changed pixel sets all four edges through min and
  // max.
  Rect changed{kScreenWidth, kScreenHeight, 0, 0};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (Pixel(after, x, y) == Pixel(before, x, y)) continue;
      changed = Rect{std::min(changed.left, x), std::min(changed.top, y), std::max(changed.right, x + 1),
                     std::max(changed.bottom, y + 1)};
    }
  }
  // An empty change means nothing could be drawn, and the test is skipped instead of failed.
  if (changed.Empty()) GTEST_SKIP() << "no font to draw with";
  EXPECT_LE(changed.right, 570);
  EXPECT_GT(changed.right, 540);
  EXPECT_GT(changed.left, 500);  // two digits
  EXPECT_GE(changed.top, 12);
  EXPECT_LE(changed.bottom, 12 + 48);
  // The percentage is drawn on the window only; the screen surface stays as it was.
  EXPECT_EQ(run.form->surfaces.ScreenSurface.pixels, screen.pixels);
}

TEST(SpecialCommand, OtherDigitsDoNothing) {
  StoryRun run("");
  Started(run);
  const Surface before = run.platform->window();
  const uint32_t start = run.platform->TickCount();
  // Digits 2, 5 and 9, and a missing digit, return 1 without using time or drawing.
  for (const char* line : {"*special 2", "*special 5", "*special 9", "*special "}) EXPECT_EQ(RunCommand(run, line), 1);
  EXPECT_EQ(run.platform->TickCount(), start);
  EXPECT_EQ(run.platform->window().pixels, before.pixels);
}

// --- parts pictures ------------------------------------------------------------

StoryRun& WithParts(StoryRun& run) {
  Surface piece = Solid(4, 3, 0xFF0000);
  for (int x : {1, 2}) {
    uint8_t* p = piece.Row(1) + x * 3;
    // The bytes are B 255, G 255, R 0, which is 0x00FFFF (cyan), at piece (1, 1) and (2, 1).
    p[0] = 255, p[1] = 255, p[2] = 0;  // cyan, the key colour
  }
  // The pictures are registered before the first pass runs.
  run.SetPictures({{"P1", piece}, {"P2", Solid(100, 50, 0x0000FF)}, {"D1", Solid(20, 10, 0x00FF00)}});
  Started(run);
  // A grey window shows key-coloured pixels as 0x808080 where they are not drawn.
  run.platform->FillWindow(Rect{0, 0, kScreenWidth, kScreenHeight}, 0x808080);
  return run;
}

TEST(PartsCommands, PartsloadSetsS015ByTheNumberOfNames) {
  StoryRun run("");
  WithParts(run);
  SurfaceSet& s = run.form->surfaces;
  // Two names leave S015 at 1; the first picture goes to the parts surface.
  EXPECT_EQ(RunCommand(run, "*partsload P1,P2"), 0);
  EXPECT_EQ(run.form->vars.S[15], 1);
  EXPECT_EQ(s.PartsSurface.width, 4);
  EXPECT_EQ(Pixel(s.PartsSurface, 0, 0), 0xFF0000u);
  // The second picture lies in the top left of a full frame.
  EXPECT_EQ(s.BlendSurface.width, kScreenWidth);
  EXPECT_EQ(s.BlendSurface.height, kScreenHeight);
  EXPECT_EQ(Pixel(s.BlendSurface, 99, 49), 0x0000FFu);
  // Outside the 100 × 50 picture, the full-frame blend surface is black.
  EXPECT_EQ(Pixel(s.BlendSurface, 100, 50), 0u);

  // The lower-case name still finds P2. One name sets S015 to 0 and replaces the parts picture.
  EXPECT_EQ(RunCommand(run, "*partsload p2"), 0);
  EXPECT_EQ(run.form->vars.S[15], 0);
  EXPECT_EQ(s.PartsSurface.width, 100);
}

TEST(PartsCommands, PtsetDrawsAPieceWithTheCyanKeyOnTheWindowOnly) {
  StoryRun run("");
  WithParts(run);
  RunCommand(run, "*partsload P1");
  run.form->vars.V[1] = 1;
  const Surface screen = run.form->surfaces.ScreenSurface;
  // Lower-case letters are variables too; the piece is columns 1..3, rows 0..2.
  EXPECT_EQ(RunCommand(run, "*ptset v001,0,2+2,3,10,20"), 0);
  const Surface& w = run.platform->window();
  // The destination (10, 20) receives piece (1, 0), which is red.
  EXPECT_EQ(Pixel(w, 10, 20), 0xFF0000u);  // piece (1, 0)
  EXPECT_EQ(Pixel(w, 10, 21), 0x808080u);  // piece (1, 1): cyan, transparent
  EXPECT_EQ(Pixel(w, 11, 21), 0x808080u);  // piece (2, 1): cyan
  EXPECT_EQ(Pixel(w, 12, 21), 0xFF0000u);  // piece (3, 1)
  EXPECT_EQ(Pixel(w, 12, 22), 0xFF0000u);
  EXPECT_EQ(Pixel(w, 13, 20), 0x808080u);  // right of the piece
  EXPECT_EQ(Pixel(w, 9, 20), 0x808080u);
  EXPECT_EQ(Pixel(w, 10, 23), 0x808080u);  // below it
  // Only the window is drawn on; the screen surface does not change.
  EXPECT_EQ(run.form->surfaces.ScreenSurface.pixels, screen.pixels);
}

TEST(PartsCommands, PtsetOutsideThePictureOrWindowDrawsNothingOutOfPlace) {
  StoryRun run("");
  WithParts(run);
  RunCommand(run, "*partsload P1");
  const Surface before = run.platform->window();
  // These cases put the destination off the right edge, take the source from beyond the 4-pixel
  // width, give an empty source, and use extreme numbers. Each must leave the window unchanged.
  for (const char* line : {"*ptset 0,0,4,3,800,0", "*ptset 4,0,8,3,0,0", "*ptset 3,0,0,3,0,0",
                           "*ptset 0,0,2147483647,2147483647,0-2147483647,0"}) {
    EXPECT_EQ(RunCommand(run, line), 0);
    EXPECT_EQ(run.platform->window().pixels, before.pixels) << line;
  }
  // At (798, 598) only two columns and two rows fit. Piece (1, 0) lands at (799, 598) and piece
  // (1, 1), the key, at (799, 599).
  EXPECT_EQ(RunCommand(run, "*ptset 0,0,4,3,798,598"), 0);
  EXPECT_EQ(Pixel(run.platform->window(), 799, 598), 0xFF0000u);  // piece (1, 0)
  EXPECT_EQ(Pixel(run.platform->window(), 799, 599), 0x808080u);  // piece (1, 1): the key
}

TEST(DirectCommand, ShowsThePictureForItsTime) {
  StoryRun run("");
  WithParts(run);
  const Surface screen = run.form->surfaces.ScreenSurface;
  bool running_during = true;
  uint32_t shown_during = 0;
  uint32_t elapsed = 0;
  {
    TickWatcher watch(run, [&] {
      // The script is recorded as not running while the picture is up, and running again
      // afterwards.
      running_during = run.state().ScriptRunning;
      shown_during = Pixel(run.platform->window(), 50, 60);
    });
    const uint32_t start = run.platform->TickCount();
    EXPECT_EQ(RunCommand(run, "*direct D1,300,50,60"), 0);
    elapsed = run.platform->TickCount() - start;
  }
  EXPECT_EQ(elapsed, 300u);
  EXPECT_FALSE(running_during);
  EXPECT_EQ(shown_during, 0x00FF00u);
  EXPECT_TRUE(run.state().ScriptRunning);
  // D1 is 20 × 10, so at (50, 60) it covers x 50 to 69 and y 60 to 69, and (70, 60) stays grey.
  EXPECT_EQ(Pixel(run.platform->window(), 69, 69), 0x00FF00u);
  EXPECT_EQ(Pixel(run.platform->window(), 70, 60), 0x808080u);
  // The shown picture is left in the parts surface, which is 20 wide here.
  EXPECT_EQ(run.form->surfaces.PartsSurface.width, 20);
  EXPECT_EQ(run.form->surfaces.ScreenSurface.pixels, screen.pixels);
}

TEST(DirectCommand, MissingPictureOrNumbers) {
  struct Case {
    const char* line;
    uint32_t ms;
    uint32_t at_origin;
  };
  // A missing picture still waits its 120 ms. A missing or negative time waits nothing, and
  // missing coordinates draw at (0, 0).
  const Case cases[] = {
      {"*direct NOPE,120,0,0", 120, 0x808080},  // nothing drawn, still waits
      {"*direct D1", 0, 0x00FF00},              // at (0, 0) at once
      {"*direct D1,-50", 0, 0x00FF00},
  };
  for (const Case& c : cases) {
    StoryRun run("");
    WithParts(run);
    const uint32_t start = run.platform->TickCount();
    EXPECT_EQ(RunCommand(run, c.line), 0);
    EXPECT_EQ(run.platform->TickCount() - start, c.ms) << c.line;
    EXPECT_EQ(Pixel(run.platform->window(), 0, 0), c.at_origin) << c.line;
  }
}

// --- movie and the frame effects -------------------------------------------------

// A file that is no movie and a missing one are reported, and the script
// goes on.
TEST(MovieCommand, AFileThatDoesNotDecodeAndAMissingOneAreReported) {
  StoryRun run("");
  Started(run);
  // Three bytes make a file that exists but does not decode as a movie.
  testing_support::WriteBytes(run.Game() + "/op.mpg", std::vector<uint8_t>{1, 2, 3});
  for (const std::string line : {"*movie op.mpg", "*movie missing.mpg"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunCommand(run, line), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not played"), std::string::npos) << line << ": " << err;
    // The busy gate is cleared even when the movie is not played.
    EXPECT_EQ(run.form->gates.PresentationBusy, 0);
  }
}

// Every effect command is carried out: none says it is not available, and
// each returns what lets the story go on or ends the step.
TEST(FrameEffectCommands, ResultsAndWarningsOnAnEmptyGame) {
  struct Case {
    const char* line;
    int result;
    const char* says;  // part of the line on standard error; "" for none, nullptr unchecked
  };
  const Case cases[] = {
      {"*effect FLASH1", 1, "no \"effect\" script"},
      {"*bg_anim 2,BG1,BG2", 0, nullptr},
      {"*manpu M01,2,100,50", 0, nullptr},
      {"*sprmv 100,0,10,0", 1, nullptr},  // no sprites to glide; the window is recomposed
      {"*efxanim EX", 1, ""},             // no first frame
      {"*scroll PIC,0,10,3", 1, "no picture \"PIC\""},
      {"*anim OP,0,0,1", 1, ""},          // no such movie: nothing
      {"*animq OP,0,0,1", 1, ""},
      {"*obj_load 1,OBJ", 0, nullptr},
      {"*sprmv INIT", 1, ""},
  };
  for (const Case& c : cases) {
    StoryRun run("");
    Started(run);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunCommand(run, c.line), c.result) << c.line;
    const std::string err = ::testing::internal::GetCapturedStderr();
    // No command may report itself as not available, whatever it returns.
    EXPECT_EQ(err.find("not available"), std::string::npos) << c.line << ": " << err;
    // A null expectation skips the message check; an empty string requires that nothing was
    // written.
    if (c.says == nullptr) continue;
    if (*c.says == '\0') {
      EXPECT_EQ(err, "") << c.line;
    } else {
      EXPECT_NE(err.find(c.says), std::string::npos) << c.line << ": " << err;
    }
  }
}

TEST(FrameEffectCommands, SprmvInitPutsTheSpritePointsBack) {
  StoryRun run("");
  Started(run);
  std::array<int32_t, 20> start{};
  // The values are recorded as the first pass left them, then overwritten with 999, so INIT has to
  // restore all 20.
  for (int k = 0; k < 20; ++k) start[k] = run.form->vars.S[80 + k];
  for (int k = 0; k < 20; ++k) run.form->vars.S[80 + k] = 999;
  EXPECT_EQ(RunCommand(run, "*sprmv INIT"), 1);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(run.form->vars.S[80 + k], start[k]) << "S0" << 80 + k;
}

}  // namespace
}  // namespace tallow
