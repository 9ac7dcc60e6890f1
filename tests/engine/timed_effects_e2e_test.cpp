// The picture scroll, the sprite glide, effect sequences and the overlay
// animation in whole runs of the headless engine. A recorder between the
// engine and the headless platform keeps every distinct window picture with
// the virtual time it appeared, so frames that stand for a single period
// are seen too; PNG screenshots check what stays on screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

uint32_t PixelAt(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + static_cast<size_t>(x) * 3;
  return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

Surface Solid(int w, int h, uint32_t rgb) {
  Surface s(w, h);
  for (size_t i = 0; i < s.pixels.size(); i += 3) {
    s.pixels[i] = static_cast<uint8_t>(rgb);
    s.pixels[i + 1] = static_cast<uint8_t>(rgb >> 8);
    s.pixels[i + 2] = static_cast<uint8_t>(rgb >> 16);
  }
  return s;
}

// Forwards everything to the headless platform; after each change of the
// window picture keeps a copy of it (up to kMaxFrames) with its time.
class FrameRecorder final : public Platform {
 public:
  struct Frame {
    uint32_t ms;
    Surface picture;
  };
  static constexpr size_t kMaxFrames = 48;

  explicit FrameRecorder(HeadlessPlatform& inner) : inner_(inner) {}

  uint32_t TickCount() override { return inner_.TickCount(); }
  void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
  bool WaitForEvent(uint32_t ms) override { return inner_.WaitForEvent(ms); }
  uint32_t NextDueTick() override { return inner_.NextDueTick(); }
  void SetEventSink(WindowEvents* sink) override { inner_.SetEventSink(sink); }
  void ProcessMessages() override { inner_.ProcessMessages(); }
  bool HostQuit() override { return inner_.HostQuit(); }
  void CopyToWindow(const Surface& picture, Rect src, int dst_x, int dst_y) override {
    inner_.CopyToWindow(picture, src, dst_x, dst_y);
    Keep();
  }
  void FillWindow(Rect area, uint32_t rgb) override {
    inner_.FillWindow(area, rgb);
    Keep();
  }
  void ReadWindow(Surface& out) override { inner_.ReadWindow(out); }
  void SetCaption(std::string_view caption) override { inner_.SetCaption(caption); }
  void DesktopSize(int& width, int& height) override { inner_.DesktopSize(width, height); }
  WindowGeometry GetWindowGeometry() override { return inner_.GetWindowGeometry(); }
  bool OnConnectedDisplay(const WindowGeometry& g) override { return inner_.OnConnectedDisplay(g); }
  void SetWindowGeometry(const WindowGeometry& g) override {
    inner_.SetWindowGeometry(g);
    lefts.push_back(g.left);
  }
  void SetBorderless(bool b) override { inner_.SetBorderless(b); }
  void SetResizable(bool r) override { inner_.SetResizable(r); }
  bool EnterFullScreen() override { return inner_.EnterFullScreen(); }
  void LeaveFullScreen() override { inner_.LeaveFullScreen(); }
  void SetScaleFilter(ScaleFilter filter) override { inner_.SetScaleFilter(filter); }
  void SetMenuBar(const std::vector<MenuItem>& items) override { inner_.SetMenuBar(items); }
  void SetMenuBarVisible(bool visible) override { inner_.SetMenuBarVisible(visible); }
  void SetTopBar(const std::vector<MenuItem>& buttons, bool visible) override { inner_.SetTopBar(buttons, visible); }
  void ShowPopupMenu(const std::vector<MenuItem>& items, int x, int y) override { inner_.ShowPopupMenu(items, x, y); }
  void ClosePopupMenu() override { inner_.ClosePopupMenu(); }
  bool PopupMenuIsOpen() override { return inner_.PopupMenuIsOpen(); }
  bool MenuLoopActive() override { return inner_.MenuLoopActive(); }
  void WarpMouse(int x, int y) override { inner_.WarpMouse(x, y); }
  void SetMouseCursor(int cursor) override { inner_.SetMouseCursor(cursor); }
  MessageAnswer ShowMessage(std::string_view t, std::string_view c, MessageKind k) override {
    return inner_.ShowMessage(t, c, k);
  }
  void ShowDialog(Dialog* dialog) override { inner_.ShowDialog(dialog); }
  SoundDevice* Sound() override { return inner_.Sound(); }
  bool IsOpticalDrive(const std::string& path) override { return inner_.IsOpticalDrive(path); }
  bool OpenAddress(std::string_view address) override { return inner_.OpenAddress(address); }

  std::vector<Frame> frames;
  std::vector<int> lefts;  ///< every window move's left edge

 private:
  void Keep() {
    const Surface& now = inner_.window();
    if (!frames.empty() && frames.back().picture.pixels == now.pixels) return;
    if (frames.size() < kMaxFrames) frames.push_back({inner_.TickCount(), now});
  }

  HeadlessPlatform& inner_;
};

/// The whole application loop for `run_for` ms through a recorder, with
/// PNG screenshots at `shots`; returns the screenshots.
std::vector<Surface> Play(StoryRun& run, FrameRecorder*& recorder, std::unique_ptr<FrameRecorder>& holder,
                          uint32_t run_for, std::string_view input = "", std::vector<uint32_t> shots = {}) {
  const auto wrap = [&](HeadlessPlatform& inner) -> Platform& {
    holder = std::make_unique<FrameRecorder>(inner);
    recorder = holder.get();
    return *holder;
  };
  return testing_support::PlayWithScreenshots(run, run_for, input, shots, wrap).shots;
}

class TimedEffectsRun : public ::testing::Test {
 protected:
  std::vector<Surface> Run(StoryRun& run, uint32_t run_for, std::vector<uint32_t> shots = {},
                           std::string_view input = "") {
    return Play(run, recorder, holder, run_for, input, std::move(shots));
  }
  FrameRecorder* recorder = nullptr;
  std::unique_ptr<FrameRecorder> holder;
};

// --- Picture scroll ---------------------------------------------------------

/// 800 x 603: row y is coloured with its number (green high byte, blue low).
Surface NumberedRows() {
  Surface s(800, 603);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      s.Row(y)[x * 3] = static_cast<uint8_t>(y & 0xFF);
      s.Row(y)[x * 3 + 1] = static_cast<uint8_t>(y >> 8);
    }
  }
  return s;
}

/// The offset of the view a frame shows: its top row's number, when every
/// row of the frame follows on from it; -1 otherwise.
int ViewOffset(const Surface& frame) {
  const int top = static_cast<int>(PixelAt(frame, 0, 0));
  for (int y : {0, 1, 299, 599}) {
    for (int x : {0, 400, 799}) {
      if (static_cast<int>(PixelAt(frame, x, y)) != top + y) return -1;
    }
  }
  return top;
}

TEST_F(TimedEffectsRun, ScrollShowsTheBottomFirstAndEndsAtTheTop) {
  StoryRun run("*scroll tall,0,400,4\n!V001=5\n");
  run.SetPictures({{"TALL", NumberedRows()}});
  const std::vector<Surface> shots = Run(run, 3000, {2900});
  std::vector<int> views;
  std::vector<uint32_t> times;
  for (const FrameRecorder::Frame& f : recorder->frames) {
    const int offset = ViewOffset(f.picture);
    if (offset < 0) continue;
    views.push_back(offset);
    times.push_back(f.ms);
  }
  ASSERT_EQ(views, (std::vector<int>{3, 2, 1, 0})) << "one pixel a period from the bottom up";
  EXPECT_EQ(times[1] - times[0], 400u);
  EXPECT_EQ(times[3] - times[0], 1200u);
  EXPECT_EQ(ViewOffset(shots[0]), 0) << "the top view stays on screen";
  EXPECT_EQ(run.form->vars.V[1], 5) << "the story goes on";
  EXPECT_EQ(run.form->gates.GameMode, kModeStory);
  EXPECT_FALSE(run.form->gates.MenusLocked);
}

// A screenshot taken while the scroll waits between views shows the view
// on screen at that time, the first one included (it is drawn right after
// the event pump of its own moment, and stays up through the sleep).
TEST_F(TimedEffectsRun, ScreenshotsBetweenViewsShowTheViewOnScreen) {
  StoryRun first("*scroll tall,0,400,4\n");
  first.SetPictures({{"TALL", NumberedRows()}});
  Run(first, 3000);
  uint32_t start = 0;
  for (const FrameRecorder::Frame& f : recorder->frames) {
    if (ViewOffset(f.picture) == 3) start = f.ms;
  }
  ASSERT_GT(start, 0u);

  StoryRun run("*scroll tall,0,400,4\n");
  run.SetPictures({{"TALL", NumberedRows()}});
  const std::vector<Surface> shots = Run(run, 3000, {start + 1, start + 200, start + 600, start + 1000, start + 1399});
  std::vector<int> views;
  for (const Surface& shot : shots) views.push_back(ViewOffset(shot));
  EXPECT_EQ(views, (std::vector<int>{3, 3, 2, 1, 0}));
}

TEST_F(TimedEffectsRun, AClickEndsTheScrollWhereItIs) {
  StoryRun run("*scroll tall,0,400,4\n!V001=5\n");
  run.SetPictures({{"TALL", NumberedRows()}});
  const std::vector<Surface> shots = Run(run, 3000, {2900}, "500 click 400 300\n");
  // The click comes while view 2 is up and is handled at the next period,
  // where view 1 has just been drawn: that view stays, the top is not reached.
  EXPECT_EQ(ViewOffset(shots[0]), 1);
  EXPECT_EQ(ViewOffset(run.form->surfaces.ScreenSurface), 1);
  EXPECT_EQ(run.form->vars.V[1], 5);
}

// --- Sprite glide -----------------------------------------------------------

TEST_F(TimedEffectsRun, GlideMovesBothSpritesOfATwoSetOnlyForWholeGroups) {
  struct Case {
    const char* numbers;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"300,10,5,0,500,40,3,0", 300, 10, 500, 40},
      {"300,10,5,0,500,40", 250, 0, 550, 0},  // six numbers: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    StoryRun run(std::string("*spr BA,BB\n*sprmv ") + c.numbers + "\n!V001=5\n");
    run.SetPictures({{"BA", Solid(100, 200, 0xC00000)},
                     {"MA", Solid(100, 200, 0xFFFFFF)},
                     {"BB", Solid(100, 200, 0x00C000)},
                     {"MB", Solid(100, 200, 0xFFFFFF)}});
    const std::vector<Surface> shots = Run(run, 2000, {1900});
    const Variables& v = run.form->vars;
    EXPECT_EQ(v.V[1], 5);
    EXPECT_EQ((std::vector<int>{v.S[81], v.S[91], v.S[82], v.S[92]}), (std::vector<int>{c.x1, c.y1, c.x2, c.y2}));
    // Each sprite stands centred on its point, its top at the point's y.
    EXPECT_EQ(PixelAt(shots[0], c.x1, c.y1 + 100) >> 16, 0xC0u * 255 >> 8);
    EXPECT_EQ(PixelAt(shots[0], c.x2, c.y2 + 100) >> 8 & 0xFF, 0xC0u * 255 >> 8);
    EXPECT_EQ(PixelAt(shots[0], c.x1 - 60, c.y1 + 100), 0u) << "left of the first sprite";
  }
}

// --- Effect sequence --------------------------------------------------------

TEST_F(TimedEffectsRun, EffectSequenceShowsTheNegativeAndPutsTheWindowBack) {
  StoryRun run("*gra S248 4\n*effect FX\n!V001=5\n",
               {{"effect", ":OTHER\nF,9000\n:FX\nF,1000\nN,1000\nS,50,8,0,-8,0\n:END\n"}});
  const std::vector<Surface> shots = Run(run, 4000, {3900});
  const uint32_t screen = 0x204080;
  std::vector<uint32_t> corners;
  for (const FrameRecorder::Frame& f : recorder->frames) corners.push_back(PixelAt(f.picture, 400, 300));
  const auto negative = std::find(corners.begin(), corners.end(), ~screen & 0xFFFFFF);
  ASSERT_NE(negative, corners.end()) << "a negative frame was shown";
  const Surface& frame = recorder->frames[static_cast<size_t>(negative - corners.begin())].picture;
  for (size_t i = 0; i < frame.pixels.size(); i += 4099) {
    ASSERT_EQ(frame.pixels[i], static_cast<uint8_t>(~run.form->surfaces.ScreenSurface.pixels[i])) << i;
  }
  EXPECT_EQ(PixelAt(shots[0], 400, 300), screen) << "the screen again at the end";
  const int left = run.form->platform.GetWindowGeometry().left;
  const std::vector<int>& lefts = recorder->lefts;
  ASSERT_GE(lefts.size(), 3u);
  EXPECT_EQ((std::vector<int>(lefts.end() - 3, lefts.end())), (std::vector<int>{left + 8, left - 8, left}))
      << "shaken by 8 each way, then back where it was";
  EXPECT_EQ(run.form->vars.V[1], 5);
}

TEST_F(TimedEffectsRun, WithNoFlashesTheSequenceIsAPlainCut) {
  StoryRun run("*gra S248 4\n*effect FX\n*shake 1,8\n*special 0\n!V001=5\n",
               {{"effect", ":FX\nF,1000\nN,1000\nFggg,500\nS,50,8,0,-8,0\n:END\n"}});
  run.SetSetting("NoFlashes", 1);
  Run(run, 3000);
  const uint32_t screen = 0x204080;
  for (const FrameRecorder::Frame& f : recorder->frames) {
    const uint32_t middle = PixelAt(f.picture, 400, 300);
    EXPECT_TRUE(middle == screen || middle == 0) << std::hex << middle << " at " << std::dec << f.ms;
  }
  const int left = run.form->platform.GetWindowGeometry().left;
  for (int moved : recorder->lefts) EXPECT_EQ(moved, left) << "the window is never shaken";
  EXPECT_EQ(run.form->vars.V[1], 5);
}

// --- Overlay animation --------------------------------------------------------

/// A 1,600 x 600 overlay frame: `grey` through a full mask everywhere.
Surface OverlayFrame(uint8_t grey) {
  Surface s(1600, 600);
  for (int y = 0; y < 600; ++y) {
    std::fill_n(s.Row(y), 800 * 3, grey);
    std::fill_n(s.Row(y) + 800 * 3, 800 * 3, uint8_t{255});
  }
  return s;
}

TEST_F(TimedEffectsRun, OverlayAnimationWithANameAlonePlaysUntilAPictureIsMissing) {
  StoryRun run("*gra S000 4\n*efxanim spark\n!V001=5\n");
  run.SetPictures({{"SPARK_000", OverlayFrame(0x40)},
                   {"SPARK_001", OverlayFrame(0x60)},
                   {"SPARK_002", OverlayFrame(0x80)},
                   {"SPARK_004", OverlayFrame(0xA0)}});  // after the gap: never shown
  const std::vector<Surface> shots = Run(run, 2000, {1900});
  std::vector<uint32_t> greys;
  std::vector<uint32_t> times;
  for (const FrameRecorder::Frame& f : recorder->frames) {
    greys.push_back(PixelAt(f.picture, 400, 300) & 0xFF);
    times.push_back(f.ms);
  }
  const uint32_t drawn[] = {0x40 * 255 >> 8, 0x60 * 255 >> 8, 0x80 * 255 >> 8};
  const auto first = std::find(greys.begin(), greys.end(), drawn[0]);
  ASSERT_NE(first, greys.end());
  const size_t i = static_cast<size_t>(first - greys.begin());
  ASSERT_GE(greys.size(), i + 4);
  EXPECT_EQ((std::vector<uint32_t>(greys.begin() + i, greys.begin() + i + 4)),
            (std::vector<uint32_t>{drawn[0], drawn[1], drawn[2], 0}));
  EXPECT_EQ(times[i + 1] - times[i], 50u) << "the default period";
  EXPECT_EQ(times[i + 3] - times[i], 150u);
  EXPECT_EQ(PixelAt(shots[0], 400, 300), 0u);
  EXPECT_EQ(run.form->vars.V[1], 5);
}

}  // namespace
}  // namespace tallow
