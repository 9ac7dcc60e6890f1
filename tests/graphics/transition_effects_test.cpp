// Transitions on the headless platform's virtual clock: every effect ends
// with the new frame in the window, timing follows the speed table, a click
// ends an effect at once, fast graphics and skipping cut.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "graphics/transition_timing.h"
#include "graphics/transitions.h"
#include "platform/headless/headless_platform.h"
#include "tests/graphics/pixel_test_support.h"

namespace tallow {
namespace {

// Counts what the transitions ask of the platform and forwards it.
class CountingPlatform final : public Platform {
 public:
  // Every call goes straight to the wrapped headless platform; only message pumps and window
  // copies are counted.
  explicit CountingPlatform(HeadlessPlatform& inner) : inner_(inner) {}

  uint32_t TickCount() override { return inner_.TickCount(); }
  void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
  void SetEventSink(WindowEvents* sink) override { inner_.SetEventSink(sink); }
  void ProcessMessages() override {
    ++pumps;
    inner_.ProcessMessages();
  }
  bool HostQuit() override { return inner_.HostQuit(); }
  void CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) override {
    // The size is taken from the source rectangle clipped to the screen, ignoring where it lands;
    // a source of {−10, 0, 810, 600} counts as 800 × 600. Fully clipped copies are still forwarded
    // but not counted.
    const int w = std::min(src.right, kScreenWidth) - std::max(src.left, 0);
    const int h = std::min(src.bottom, kScreenHeight) - std::max(src.top, 0);
    if (w > 0 && h > 0) {
      ++copies;
      area += static_cast<long long>(w) * h;
      largest = std::max(largest, static_cast<long long>(w) * h);
    }
    inner_.CopyToWindow(picture, src, dst_x, dst_y);
  }
  void FillWindow(Rect area_, uint32_t rgb) override { inner_.FillWindow(area_, rgb); }
  void ReadWindow(Surface& out) override { inner_.ReadWindow(out); }
  void SetCaption(std::string_view caption) override { inner_.SetCaption(caption); }
  void DesktopSize(int& width, int& height) override { inner_.DesktopSize(width, height); }
  WindowGeometry GetWindowGeometry() override { return inner_.GetWindowGeometry(); }
  bool OnConnectedDisplay(const WindowGeometry& g) override { return inner_.OnConnectedDisplay(g); }
  void SetWindowGeometry(const WindowGeometry& g) override { inner_.SetWindowGeometry(g); }
  void SetBorderless(bool b) override { inner_.SetBorderless(b); }
  void SetResizable(bool r) override { inner_.SetResizable(r); }
  bool EnterFullScreen() override { return inner_.EnterFullScreen(); }
  void LeaveFullScreen() override { inner_.LeaveFullScreen(); }
  void SetMenuBar(const std::vector<MenuItem>& items) override { inner_.SetMenuBar(items); }
  void SetMenuBarVisible(bool visible) override { inner_.SetMenuBarVisible(visible); }
  void SetTopBar(const std::vector<MenuItem>& buttons, bool visible) override { inner_.SetTopBar(buttons, visible); }
  MessageAnswer ShowMessage(std::string_view t, std::string_view c, MessageKind k) override {
    return inner_.ShowMessage(t, c, k);
  }
  bool IsOpticalDrive(const std::string& path) override { return inner_.IsOpticalDrive(path); }

  // Start calls this after drawing the old frame and building the transitions, so the counts cover
  // only the transition run.
  void Reset() { pumps = copies = 0, area = largest = 0; }

  int pumps = 0;
  int copies = 0;
  // Pixels summed over every counted copy, so a partial effect can be checked against one screen's
  // area.
  long long area = 0;
  // The biggest single counted copy, in pixels.
  long long largest = 0;

 private:
  HeadlessPlatform& inner_;
};

// The engine's side of the window during a transition: a click only asks
// the effect to end; a timer tick may take a snapshot of the window.
class EffectInput final : public WindowEvents {
 public:
  EffectInput(PresentationFlags& flags, Platform& platform) : flags_(flags), platform_(platform) {}
  void PBMouseMove(int, int) override {}
  // A press sets EffectAbort only while an effect runs; ending the effect is left to the
  // transitions, which read the flag.
  void PBMouseDown(MouseButton, int, int) override {
    if (flags_.EffectRunning) flags_.EffectAbort = 1;
  }
  void PBMouseUp(MouseButton, int, int) override {}
  void FormMouseWheel(int) override {}
  void FormKeyDown(Key) override {}
  void FormKeyUp(Key) override {}
  void FormKeyPress(char) override {}
  void Timer1Timer() override {
    // A single snapshot is taken, on the first timer tick at or after snapshot_at. A zero
    // snapshot_at disables it, and once the snapshot has a width later ticks leave it alone.
    if (snapshot_at && snapshot.width == 0 && platform_.TickCount() >= snapshot_at) platform_.ReadWindow(snapshot);
  }
  void PBPaint() override {}
  void CloseRequested() override {}
  void FormResize() override {}
  void MenuClick(int) override {}
  void FormActivate(bool) override {}

  uint32_t snapshot_at = 0;
  Surface snapshot;

 private:
  PresentationFlags& flags_;
  Platform& platform_;
};

class TransitionTest : public ::testing::Test {
 protected:
  // A fresh platform (with scripted input), two random frames, the old one
  // in the window.
  void Start(std::vector<InputEvent> input = {}) {
    // Each call builds a new headless platform, so the scripted input and the virtual clock start
    // fresh.
    HeadlessConfig config;
    config.input = std::move(input);
    headless = std::make_unique<HeadlessPlatform>(std::move(config));
    counting = std::make_unique<CountingPlatform>(*headless);
    events = std::make_unique<EffectInput>(flags, *counting);
    counting->SetEventSink(events.get());
    surfaces.Create();
    // The fixed seed gives the same two random frames on every run.
    std::mt19937 rng(7);
    surfaces.PrevSurface = test::RandomSurface(rng, kScreenWidth, kScreenHeight);
    surfaces.ScreenSurface = test::RandomSurface(rng, kScreenWidth, kScreenHeight);
    old_frame = surfaces.PrevSurface;
    new_frame = surfaces.ScreenSurface;
    // The old frame goes into the window straight through the headless platform; effects 0 and
    // 23..127 leave it showing.
    headless->CopyToWindow(old_frame, old_frame.Bounds(), 0, 0);
    // The transitions talk to the counting wrapper and read cut_only through the lambda, so a test
    // can set it after Start.
    transitions = std::make_unique<Transitions>(*counting, surfaces, vars, flags, [this] { return cut_only; });
    counting->Reset();
  }

  // Runs a transition and returns the virtual milliseconds it took.
  uint32_t Run(int effect) {
    const uint32_t start = headless->TickCount();
    transitions->ShowTransition(effect);
    return headless->TickCount() - start;
  }

  bool WindowShows(const Surface& frame) const { return headless->window().pixels == frame.pixels; }

  // A press at the window centre (400, 300), scripted for virtual time ms.
  static InputEvent ClickAt(uint32_t ms) {
    InputEvent e;
    e.ms = ms;
    e.kind = InputEvent::Kind::Down;
    e.x = 400;
    e.y = 300;
    return e;
  }

  Variables vars;
  SurfaceSet surfaces;
  PresentationFlags flags;
  bool cut_only = false;
  Surface old_frame, new_frame;
  std::unique_ptr<HeadlessPlatform> headless;
  std::unique_ptr<CountingPlatform> counting;
  std::unique_ptr<EffectInput> events;
  std::unique_ptr<Transitions> transitions;
};

TEST_F(TransitionTest, EveryEffectEndsWithTheNewFrameInTheWindow) {
  for (int effect : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 127,
                     130}) {
    Start();
    vars.S[16] = 0;
    Run(effect);
    // Effects 0 and 23 through 127 keep the old frame; −1, 1..22, and 128 and above end on the new
    // one. Without a click each must clear EffectRunning and PresentationBusy and leave
    // EffectInterrupted false.
    const bool shows_nothing = effect == 0 || (effect >= 23 && effect < 128);
    EXPECT_TRUE(WindowShows(shows_nothing ? old_frame : new_frame)) << "effect " << effect;
    EXPECT_FALSE(flags.EffectRunning) << "effect " << effect;
    EXPECT_EQ(flags.PresentationBusy, 0) << "effect " << effect;
    EXPECT_FALSE(flags.EffectInterrupted) << "effect " << effect;
  }
}

// Index 0 of the speed table is step 4, delay 8, period 20. Effect 9 runs 60 frames of 20 / 2 = 10
// ms, and for effect 10, 20 / 3 truncates to 6. A crossfade of step s shows 256 / s + 1 blends and
// pumps once more: step 16 gives 17 blends and 18 pumps, and effect 130's (16, 8) takes 17 × 8 =
// 136 ms.
TEST_F(TransitionTest, FramesFollowTheSpeedTableOnTheVirtualClock) {
  const struct {
    int effect;
    int speed_index;
    uint32_t ms;
    int pumps;  // one per frame (the crossfades pump once more at the end)
  } cases[] = {
      {9, 0, 600, 60},      // 60 frames of p / 2 = 10 ms
      {10, 0, 480, 80},     // 80 frames of p / 3 = 6 ms
      {6, 0, 1400, 70},
      {7, 0, 1020, 51},     // radii 5 to 505
      {14, 0, 1000, 50},
      {15, 0, 1980, 99},
      {1, 0, 170, 18},      // (16, 10): 17 blends
      {130, 0, 136, 18},    // (16, 8)
      {6400, 0, 6425, 258}, // (1, 25)
      {3, 1, 36, 10},       // index 1: (32, 4)
      {17, 2, 32, 8},       // index 2: two levels of four phases, 2p = 4 ms each
  };
  for (const auto& c : cases) {
    Start();
    // S016 picks the table entry and must read back 0 after every run.
    vars.S[16] = c.speed_index;
    EXPECT_EQ(Run(c.effect), c.ms) << "effect " << c.effect;
    EXPECT_EQ(counting->pumps, c.pumps) << "effect " << c.effect;
    EXPECT_EQ(vars.S[16], 0) << "effect " << c.effect;
  }
}

TEST_F(TransitionTest, PartialEffectsSendOnlyWhatChanges) {
  // Effect 9 sends each 800-pixel row once, so the copied area is exactly one screen. Effect 11
  // copies no piece larger than 64 × 64.
  Start();
  Run(9);
  EXPECT_EQ(counting->area, 800LL * 600);  // every row once
  EXPECT_EQ(counting->largest, 800);
  Start();
  Run(11);
  EXPECT_LE(counting->largest, 64LL * 64);
}

TEST_F(TransitionTest, TheSpeedIndexLastsForOneTransition) {
  Start();
  vars.S[16] = 1;
  // Index 1, (32, 4), gives 9 blends × 4 ms = 36. Then S016 is back at 0, and the same effect
  // takes 65 × 8 = 520. An index outside the table, like 99, also uses index 0's entry.
  EXPECT_EQ(Run(3), 36u);   // (32, 4)
  EXPECT_EQ(vars.S[16], 0);
  EXPECT_EQ(Run(3), 520u);  // index 0 again: (4, 8), 65 blends
  vars.S[16] = 99;          // outside the table: index 0
  EXPECT_EQ(Run(3), 520u);
}

TEST_F(TransitionTest, AClickEndsTheEffectWithTheNewFrame) {
  const struct {
    int effect;
    uint32_t click_ms;
    uint32_t full_ms;
    bool interrupted;
  } cases[] = {
      {130, 68, 136, false}, {9, 300, 600, true}, {20, 100, 248, true}, {17, 500, 2560, false}, {5, 200, 1016, true},
  };
  // The click must end each effect no earlier than the click, within 40 ms after it and before the
  // full duration, with the new frame shown. EffectInterrupted differs by effect as listed: 9, 20
  // and 5 set it, while 130 and 17 do not.
  for (const auto& c : cases) {
    Start({ClickAt(c.click_ms)});
    const uint32_t took = Run(c.effect);
    EXPECT_GE(took, c.click_ms) << "effect " << c.effect;
    EXPECT_LT(took, c.full_ms) << "effect " << c.effect;
    EXPECT_LE(took, c.click_ms + 40) << "effect " << c.effect;
    EXPECT_TRUE(WindowShows(new_frame)) << "effect " << c.effect;
    EXPECT_EQ(flags.EffectAbort, 1) << "effect " << c.effect;  // left for the command to see
    EXPECT_EQ(flags.EffectInterrupted, c.interrupted) << "effect " << c.effect;
    EXPECT_FALSE(flags.EffectRunning) << "effect " << c.effect;
  }
}

TEST_F(TransitionTest, FastGraphicsAndSkippingCut) {
  // With cut_only set, each effect, even 0, which otherwise shows nothing, takes no virtual time
  // and copies the new frame to the window exactly once.
  for (int effect : {0, 9, 17, 130, 6400}) {
    Start();
    cut_only = true;
    EXPECT_EQ(Run(effect), 0u) << "effect " << effect;
    EXPECT_EQ(counting->copies, 1) << "effect " << effect;
    EXPECT_TRUE(WindowShows(new_frame)) << "effect " << effect;
  }
  cut_only = false;
}

TEST_F(TransitionTest, BrightAreasOfTheRulePictureChangeFirst) {
  Start();
  surfaces.PrevSurface = test::Filled(kScreenWidth, kScreenHeight, 0);
  surfaces.ScreenSurface = test::Filled(kScreenWidth, kScreenHeight, 200);
  // The first 1200 bytes of each WipeSurface row, the left 400 pixels at 3 bytes each, become
  // white, and the test treats the rest as black. The snapshot at 275 ms catches effect 5 midway
  // from black to grey 200: x = 100 under white has passed 50, while x = 700 is still 0.
  for (int y = 0; y < kScreenHeight; ++y) std::fill(surfaces.WipeSurface.Row(y), surfaces.WipeSurface.Row(y) + 1200, 255);
  events->snapshot_at = 275;
  Run(5);
  ASSERT_EQ(events->snapshot.width, kScreenWidth);
  EXPECT_GT(events->snapshot.Row(300)[100 * 3], 50);  // under white: well on the way
  EXPECT_EQ(events->snapshot.Row(300)[700 * 3], 0);   // under black: not yet
  EXPECT_TRUE(WindowShows(surfaces.ScreenSurface));
}

TEST_F(TransitionTest, FullScreenLayoutKeepsTheShownFrameAsTheOldOne) {
  Start();
  // With S160 at 1, effect 15 draws into PrevSurface on its way and must leave it equal to the new
  // frame.
  vars.S[160] = 1;
  Run(15);  // draws into PrevSurface on its way
  EXPECT_TRUE(surfaces.PrevSurface.pixels == new_frame.pixels);
  vars.S[160] = 0;
}

TEST_F(TransitionTest, DamagedFrameSurfacesAreCutIn) {
  Start();
  // A BlendSurface of the wrong size makes effect 20 cut to the new frame in 0 ms and write a
  // message naming the 800 x 600 size to stderr.
  surfaces.BlendSurface.Resize(10, 10);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(20), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("800 x 600"), std::string::npos);
  EXPECT_TRUE(WindowShows(new_frame));
}

TEST(TransitionTiming, SpeedTableAndTimedCrossfades) {
  const struct {
    int index;
    int s, d, p;
  } speeds[] = {{0, 4, 8, 20}, {1, 32, 4, 1}, {9, 4, 10, 30}, {16, 1, 20, 140}, {17, 4, 8, 20}, {-3, 4, 8, 20}};
  for (const auto& c : speeds) {
    const TransitionTiming t = TransitionTimingFor(c.index);
    EXPECT_EQ(t.step, c.s) << c.index;
    EXPECT_EQ(t.delay_ms, c.d) << c.index;
    EXPECT_EQ(t.period_ms, c.p) << c.index;
  }
  const struct {
    int effect, step, delay;
  } fades[] = {{128, 16, 8}, {130, 16, 8}, {799, 16, 49}, {800, 8, 25}, {1600, 4, 25},
               {3199, 4, 49}, {3200, 2, 25}, {6400, 1, 25}, {100000, 1, 390}};
  for (const auto& c : fades) {
    const CrossfadeSpeed speed = TimedCrossfadeSpeed(c.effect);
    EXPECT_EQ(speed.step, c.step) << c.effect;
    EXPECT_EQ(speed.delay_ms, c.delay) << c.effect;
  }
}

// Wait sleeps to the next multiple of the period counted from Start and returns the periods that
// spans. After 45 ms more the clock reads 65, so the next grid point is 80, three periods past 20.
TEST(FramePacer, SkipsWholePeriodsAfterASlowFrame) {
  HeadlessPlatform platform{HeadlessConfig{}};
  FramePacer pacer(platform);
  pacer.Start();
  EXPECT_EQ(pacer.Wait(20), 1);
  EXPECT_EQ(platform.TickCount(), 20u);
  platform.Sleep(45);  // a frame that took more than two periods
  EXPECT_EQ(pacer.Wait(20), 3);
  EXPECT_EQ(platform.TickCount(), 80u);  // back on the period grid
  EXPECT_EQ(pacer.Wait(0), 1);           // a period below 1 counts as 1
  EXPECT_EQ(platform.TickCount(), 81u);
  // WaitUntil takes an absolute tick and sleeps only when that tick is still ahead.
  WaitUntil(platform, 50);  // already passed: no sleep
  EXPECT_EQ(platform.TickCount(), 81u);
  WaitUntil(platform, 100);
  EXPECT_EQ(platform.TickCount(), 100u);
}

}  // namespace
}  // namespace tallow
