// The effects that stay up across script lines: the frame background
// (`bg_anim`) stepped by the frame loop, the blinking comic symbol (`manpu`)
// on the timer, and the object layer (`obj_`), on a headless engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "script/command_keywords.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;
using testing_support::TickWatcher;

int RunCommand(StoryRun& run, const std::string& line) {
  std::string buffer = line;
  buffer.push_back('\0');
  const int opcode = LookupCommand(std::string_view(line).substr(1));
  EXPECT_GE(opcode, 0) << line;
  return ExecuteCommand(*run.form, opcode, std::span<char>(buffer.data(), buffer.size()));
}

uint32_t Pixel(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + x * 3;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

Surface Solid(int w, int h, uint32_t rgb) {
  Surface s(w, h);
  for (size_t i = 0; i < s.pixels.size(); i += 3) {
    s.pixels[i] = rgb & 0xFF;
    s.pixels[i + 1] = (rgb >> 8) & 0xFF;
    s.pixels[i + 2] = (rgb >> 16) & 0xFF;
  }
  return s;
}

// A masked picture: `colour` in one half, a full mask in the other (side by
// side or stacked).
Surface Masked(int w, int h, uint32_t colour, bool stacked) {
  Surface s = Solid(stacked ? w : 2 * w, stacked ? 2 * h : h, 0xFFFFFF);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.Row(y) + x * 3;
      p[0] = colour & 0xFF, p[1] = (colour >> 8) & 0xFF, p[2] = (colour >> 16) & 0xFF;
    }
  }
  return s;
}

// A colour drawn through a full (255) mask keeps 255/256 of each byte.
uint32_t ThroughFullMask(uint32_t rgb) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) out |= ((((rgb >> shift) & 0xFF) * 255) >> 8) << shift;
  return out;
}

constexpr uint32_t kScene = 0x204060;
constexpr uint32_t kFrames[] = {0xC00000, 0x00C000, 0x0000C0};

// The engine after its first pass, the scene a plain colour on screen, and
// the pictures the effects load.
StoryRun& Started(StoryRun& run) {
  run.SetPictures({{"F0", Solid(800, 600, kFrames[0])},
                   {"F1", Solid(800, 600, kFrames[1])},
                   {"F2", Solid(800, 600, kFrames[2])},
                   {"BG", Solid(800, 600, kScene)},
                   {"MARK", Masked(20, 30, 0xFFFF00, false)},
                   {"OBJ", Masked(16, 10, 0x00FF00, true)},
                   {"SYS_TW", Masked(800, 160, 0x000000, true)}});
  run.FirstPass();
  run.form->scene.SetBackground("BG");
  run.form->scene.ComposeScene();
  run.form->scene.ComposeScreen();
  const Surface& screen = run.form->surfaces.ScreenSurface;
  run.platform->CopyToWindow(screen, screen.Bounds(), 0, 0);
  return run;
}

// Which frame picture the window shows (-1: none of them).
int FrameOnWindow(StoryRun& run) {
  const uint32_t p = Pixel(run.platform->window(), 400, 200);
  for (int i = 0; i < 3; ++i) {
    if (p == kFrames[i]) return i;
  }
  return -1;
}

// The frames the window shows over `passes` frame-loop passes, one entry a pass.
std::vector<int> FramesOverPasses(StoryRun& run, int passes) {
  std::vector<int> seen;
  for (int i = 0; i < passes; ++i) {
    run.form->AppIdle();
    seen.push_back(FrameOnWindow(run));
  }
  return seen;
}

// --- frame background ------------------------------------------------------------

TEST(FrameBackground, HashSequenceLoopsInItsOrderEveryPeriodPasses) {
  StoryRun run("");
  Started(run);
  EXPECT_EQ(RunCommand(run, "*bg_anim 2,F0,F1,F2,#0121"), 0);
  EXPECT_TRUE(run.form->EffectAnimationActive());
  EXPECT_EQ(FrameOnWindow(run), 0);
  const std::vector<int> seen = FramesOverPasses(run, 20);
  // The frame changes on every second pass (which pass depends on the
  // counter's parity), through 0 1 2 1 and round again.
  const int first_change = seen[0] == 0 ? 1 : 0;
  const int cycle[] = {0, 1, 2, 1};
  for (int i = first_change; i < 20; ++i) {
    EXPECT_EQ(seen[i], cycle[((i - first_change) / 2 + 1) % 4]) << "pass " << i;
  }
}

TEST(FrameBackground, PeriodOneChangesEveryPassAndLettersNameFramesPastNine) {
  StoryRun run("");
  Started(run);
  // Eleven frames: frame 10 ("A") is F2 again.
  RunCommand(run, "*bg_anim 1,F0,F1,F1,F1,F1,F1,F1,F1,F1,F1,F2,#0A");
  EXPECT_EQ(run.form->frame_effects.Frames().count, 11);
  EXPECT_EQ(FramesOverPasses(run, 4), (std::vector<int>{2, 0, 2, 0}));
}

TEST(FrameBackground, SequenceWithoutHashPlaysTheFramesInOrder) {
  StoryRun run("");
  Started(run);
  RunCommand(run, "*bg_anim 1,F0,F1,F2");
  EXPECT_EQ(FramesOverPasses(run, 4), (std::vector<int>{1, 2, 0, 1}));
}

TEST(FrameBackground, MissingPictureKeepsTheSlotsPreviousPicture) {
  StoryRun run("");
  Started(run);
  RunCommand(run, "*bg_anim 1,F0,F1");
  RunCommand(run, "*bg_anim 1,F2,NOPE");
  const EffectFrames& frames = run.form->frame_effects.Frames();
  EXPECT_EQ(Pixel(frames.slots[0].frame, 400, 200), kFrames[2]);
  EXPECT_EQ(Pixel(frames.slots[1].frame, 400, 200), kFrames[1]);
  EXPECT_EQ(frames.slots[1].name, "F1");
}

TEST(FrameBackground, OnceSequencePlaysAtOnceAndFrees) {
  StoryRun run("");
  Started(run);
  const uint32_t start = run.platform->TickCount();
  std::vector<int> seen;
  {
    TickWatcher watch(run, [&] {
      const int frame = FrameOnWindow(run);
      if (seen.empty() || seen.back() != frame) seen.push_back(frame);
      EXPECT_EQ(run.form->gates.PresentationBusy, 1);
    });
    // Each frame for 2 x 30 ms.
    RunCommand(run, "*bg_anim 2,F0,F1,F2,>210");
  }
  EXPECT_EQ(run.platform->TickCount() - start, 180u);
  // The ticks (every 55 ms) see the frames in the sequence's order.
  ASSERT_GE(seen.size(), 2u);
  const std::vector<int> order{2, 1, 0};
  auto at = order.begin();
  for (const int frame : seen) {
    at = std::find(at, order.end(), frame);
    EXPECT_NE(at, order.end()) << "frame " << frame << " out of order";
  }
  EXPECT_FALSE(run.form->EffectAnimationActive());
  EXPECT_EQ(run.form->gates.PresentationBusy, 0);
  EXPECT_EQ(Pixel(run.platform->window(), 400, 200), kScene);
}

TEST(FrameBackground, EndKeepsTheFrameShownAsTheScene) {
  StoryRun run("");
  Started(run);
  RunCommand(run, "*bg_anim 1,F0,F1,F2,#01");
  run.form->AppIdle();
  ASSERT_EQ(FrameOnWindow(run), 1);
  EXPECT_TRUE(run.form->gates.MenusLocked);
  RunCommand(run, "*bg_anim END");
  const SurfaceSet& s = run.form->surfaces;
  EXPECT_FALSE(run.form->EffectAnimationActive());
  EXPECT_FALSE(run.form->gates.MenusLocked);
  EXPECT_EQ(Pixel(s.BgSurface, 10, 590), kFrames[1]);
  EXPECT_EQ(Pixel(s.SceneSurface, 400, 200), kFrames[1]);
  EXPECT_EQ(FrameOnWindow(run), 1);
  // The loop no longer changes the window.
  EXPECT_EQ(FramesOverPasses(run, 3), (std::vector<int>{1, 1, 1}));
}

TEST(FrameBackground, ReleaseGoesBackToTheScene) {
  StoryRun run("");
  Started(run);
  RunCommand(run, "*bg_anim 1,F0,F1,F2");
  run.form->AppIdle();
  RunCommand(run, "*bg_anim RELEASE");
  EXPECT_FALSE(run.form->EffectAnimationActive());
  EXPECT_EQ(run.form->frame_effects.Frames().slots[0].frame.width, 0);
  EXPECT_EQ(Pixel(run.form->surfaces.BgSurface, 400, 200), kScene);
  EXPECT_EQ(Pixel(run.platform->window(), 400, 200), kScene);
}

TEST(FrameBackground, GeneratedFramesEndOnTheReloadedBackground) {
  StoryRun run("");
  Started(run);
  // Frames 0 and 1: the scene moved 300 pixels right, and not moved, at
  // weight 0; the left edge repeats into the uncovered strip.
  Surface& bg = run.form->surfaces.BgSurface;
  for (int y = 0; y < 600; ++y) std::fill(bg.Row(y), bg.Row(y) + 3, uint8_t{0xFF});  // a white left column
  run.form->scene.ComposeScene();
  RunCommand(run, "*bg_anim OFS,0,,300,0,,0,0,#01");
  EXPECT_TRUE(run.form->frame_effects.Frames().generated);
  EXPECT_EQ(Pixel(run.platform->window(), 200, 100), 0xFFFFFFu);
  run.form->AppIdle();
  EXPECT_EQ(Pixel(run.platform->window(), 200, 100), kScene);
  // The background is read again from its picture.
  bg = Solid(800, 600, 0);
  RunCommand(run, "*bg_anim END");
  EXPECT_EQ(Pixel(run.form->surfaces.BgSurface, 0, 0), kScene);
  EXPECT_EQ(Pixel(run.form->surfaces.SceneSurface, 0, 0), kScene);
  EXPECT_EQ(Pixel(run.platform->window(), 200, 100), kScene);
}

TEST(FrameBackground, BacklogHoldsTheAnimationAndReturnToTitleDropsIt) {
  StoryRun run("");
  Started(run);
  RunCommand(run, "*bg_anim 1,F0,F1,F2");
  run.form->vars.S[28] = 1;  // the story allows the backlog
  run.form->OpenLog();
  ASSERT_TRUE(run.form->gates.BacklogOpen);
  const int position = run.form->frame_effects.Frames().position;
  const Surface shown = run.platform->window();
  for (int i = 0; i < 5; ++i) run.form->AppIdle();
  EXPECT_EQ(run.form->frame_effects.Frames().position, position);
  EXPECT_EQ(run.platform->window().pixels, shown.pixels);
  run.form->backlog_viewer.CloseLog();
  run.form->AppIdle();
  EXPECT_NE(run.form->frame_effects.Frames().position, position);

  run.form->ReturnToTitle();
  EXPECT_FALSE(run.form->EffectAnimationActive());
}

TEST(FrameBackground, MessageWindowGoesOverEveryFrameAndEndTakesItOff) {
  StoryRun run("");
  Started(run);
  run.form->message_window.StartNewPage();  // opens the window
  ASSERT_TRUE(run.form->message_window.state.MessageWindowShown);
  RunCommand(run, "*bg_anim 1,F0,F1");
  const EffectFrames& frames = run.form->frame_effects.Frames();
  for (int i = 0; i < 2; ++i) {
    // Inside the window area the frame carries the window's backdrop, above
    // it its own picture; the saved area keeps the picture.
    EXPECT_NE(Pixel(frames.slots[i].frame, 400, 500), kFrames[i]) << i;
    EXPECT_EQ(Pixel(frames.slots[i].frame, 400, 200), kFrames[i]) << i;
    EXPECT_EQ(Pixel(frames.slots[i].clean_area, 400, 60), kFrames[i]) << i;
  }
  // The same pictures again are not reloaded, yet their saved areas stay clean.
  RunCommand(run, "*bg_anim 1,F0,F1");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Pixel(frames.slots[i].clean_area, 400, 60), kFrames[i]) << i;
  RunCommand(run, "*bg_anim END");
  EXPECT_EQ(Pixel(run.form->surfaces.BgSurface, 400, 500), kFrames[0]);
}

TEST(FrameBackground, HiddenWindowShowsTheFramesWithoutIt) {
  StoryRun run("");
  Started(run);
  run.form->message_window.StartNewPage();
  RunCommand(run, "*bg_anim 1,F0,F1");
  const Surface screen = run.form->surfaces.ScreenSurface;
  run.form->vars.S[28] = 1;  // the story lets the player hide the window
  run.form->frame_loop.HideMessageWindow();
  ASSERT_EQ(run.form->gates.GameMode, 1);
  for (int i = 0; i < 3; ++i) {
    run.form->AppIdle();
    const int shown = run.form->frame_effects.Frames().shown;
    EXPECT_EQ(Pixel(run.platform->window(), 400, 500), kFrames[shown]) << "pass " << i;
    EXPECT_EQ(Pixel(run.platform->window(), 400, 200), kFrames[shown]) << "pass " << i;
  }
  EXPECT_EQ(run.form->surfaces.ScreenSurface.pixels, screen.pixels);
  run.form->frame_loop.ShowMessageWindow();
  run.form->AppIdle();
  const int shown = run.form->frame_effects.Frames().shown;
  EXPECT_NE(Pixel(run.platform->window(), 400, 500), kFrames[shown]);
  EXPECT_EQ(Pixel(run.platform->window(), 400, 200), kFrames[shown]);
}

// --- comic symbol ----------------------------------------------------------------

TEST(ComicSymbol, ModeTwoBlinksWithAnEightTickPeriod) {
  StoryRun run("");
  Started(run);
  RunCommand(run, "*manpu MARK,2,100,50");
  EXPECT_EQ(run.form->vars.S[32], 100);
  EXPECT_EQ(run.form->vars.S[33], 50);
  const uint32_t symbol = ThroughFullMask(0xFFFF00);
  EXPECT_EQ(Pixel(run.platform->window(), 105, 60), symbol);
  EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, 105, 60), kScene);
  // Only ticks whose counter has bits 0 and 1 clear change the picture:
  // bit 2 set shows the symbol, clear the scene.
  uint32_t last = symbol;
  int changes = 0;
  for (int i = 0; i < 24; ++i) {
    run.form->Timer1Timer();
    const uint32_t counter = run.form->frame_loop.tick_counter();
    const uint32_t p = Pixel(run.platform->window(), 105, 60);
    if ((counter & 3) == 0) {
      EXPECT_EQ(p, (counter & 4) != 0 ? symbol : kScene) << "tick " << counter;
    } else {
      EXPECT_EQ(p, last) << "tick " << counter;
    }
    changes += p != last;
    last = p;
  }
  EXPECT_GE(changes, 5);

  run.form->scene.ComposeScreen();
  EXPECT_FALSE(run.form->frame_effects.Symbol().active());
  EXPECT_EQ(Pixel(run.platform->window(), 105, 60), kScene);
  run.form->Timer1Timer();
  run.form->Timer1Timer();
  run.form->Timer1Timer();
  run.form->Timer1Timer();
  EXPECT_EQ(Pixel(run.platform->window(), 105, 60), kScene);
}

TEST(ComicSymbol, ModeOneStaysAndKeepsPlaceAndModeOfTheLastCall) {
  StoryRun run("");
  Started(run);
  RunCommand(run, "*manpu MARK,1,-5,590");  // cut at the left and bottom edges
  const uint32_t symbol = ThroughFullMask(0xFFFF00);
  EXPECT_EQ(Pixel(run.platform->window(), 0, 595), symbol);
  EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, 14, 599), symbol);
  for (int i = 0; i < 9; ++i) run.form->Timer1Timer();
  EXPECT_EQ(Pixel(run.platform->window(), 0, 595), symbol);
  // Name alone: the same place and mode; the old symbol goes first.
  RunCommand(run, "*manpu MARK");
  EXPECT_EQ(run.form->frame_effects.Symbol().mode(), 1);
  EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, 14, 599), symbol);
  RunCommand(run, "*manpu MARK,1,300,300");
  EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, 14, 599), kScene);
  EXPECT_EQ(Pixel(run.platform->window(), 0, 595), kScene);
  // Far off the picture: nothing to show, nothing drawn.
  RunCommand(run, "*manpu MARK,1,-2147483648,2147483647");
  EXPECT_EQ(run.form->vars.S[32], INT32_MIN);
  RunCommand(run, "*manpu MARK,1,300,300");
  // A missing picture changes nothing.
  RunCommand(run, "*manpu NOPE,2,0,0");
  EXPECT_EQ(run.form->vars.S[32], 300);
  EXPECT_EQ(run.form->frame_effects.Symbol().mode(), 1);
}

// --- object layer ------------------------------------------------------------------

TEST(ObjectLayer, SetDrawsAndEraRestoresWhatWasUnder) {
  StoryRun run("");
  Started(run);
  run.form->vars.V[3] = 5;
  const Surface screen_before = run.form->surfaces.ScreenSurface;
  const uint32_t object = ThroughFullMask(0x00FF00);
  struct Case {
    const char* set;
    int x, y;  // a pixel inside the drawn object
  };
  const Case cases[] = {{"*obj_set 0,100+V003,20", 110, 25}, {"*obj_set 0,-8,-4", 0, 0}, {"*obj_set 0,790,595", 799, 599}};
  RunCommand(run, "*obj_load 0,OBJ");
  for (const Case& c : cases) {
    RunCommand(run, c.set);
    EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, c.x, c.y), object) << c.set;
    EXPECT_EQ(Pixel(run.platform->window(), c.x, c.y), object) << c.set;
    RunCommand(run, "*obj_era 0");
    EXPECT_EQ(run.form->surfaces.ScreenSurface.pixels, screen_before.pixels) << c.set;
    EXPECT_EQ(Pixel(run.platform->window(), c.x, c.y), kScene) << c.set;
  }
  // Deleted, numbered out of range or never loaded: nothing is drawn.
  RunCommand(run, "*obj_del 0");
  for (const char* line : {"*obj_set 0,10,10", "*obj_set 32,10,10", "*obj_set 5,10,10", "*obj_load 40,OBJ"}) {
    RunCommand(run, line);
  }
  EXPECT_EQ(run.form->surfaces.ScreenSurface.pixels, screen_before.pixels);
}

TEST(ObjectLayer, FixDrawsIntoTheSceneToo) {
  StoryRun run("");
  Started(run);
  RunCommand(run, "*obj_load 1,OBJ");
  RunCommand(run, "*obj_fix 1,40,40");
  const uint32_t object = ThroughFullMask(0x00FF00);
  EXPECT_EQ(Pixel(run.form->surfaces.SceneSurface, 41, 41), object);
  EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, 41, 41), object);
}

TEST(ObjectLayer, BufferedFrameShowsPacedAndEndsInTheScreen) {
  StoryRun run("");
  Started(run);
  RunCommand(run, "*obj_load 2,OBJ");
  RunCommand(run, "*obj_b_make");
  RunCommand(run, "*obj_b_set 2,200,100");
  EXPECT_EQ(Pixel(run.platform->window(), 201, 101), kScene);  // not shown yet
  const uint32_t start = run.platform->TickCount();
  RunCommand(run, "*obj_b_show");
  RunCommand(run, "*obj_b_show");
  EXPECT_EQ(run.platform->TickCount() - start, 2u * kBufferedFramePeriodMs);
  const uint32_t object = ThroughFullMask(0x00FF00);
  EXPECT_EQ(Pixel(run.platform->window(), 201, 101), object);
  EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, 201, 101), kScene);
  RunCommand(run, "*obj_b_reset");
  RunCommand(run, "*obj_b_set 2,300,100");
  RunCommand(run, "*obj_b_end");
  EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, 201, 101), kScene);
  EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, 301, 101), object);
  EXPECT_FALSE(run.form->frame_effects.Objects().buffering());
  // With a picture: it becomes the screen first.
  RunCommand(run, "*obj_b_make F1");
  EXPECT_EQ(Pixel(run.form->surfaces.ScreenSurface, 0, 0), kFrames[1]);
  RunCommand(run, "*obj_b_end");
}

}  // namespace
}  // namespace tallow
