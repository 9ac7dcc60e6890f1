// The timed notice with fixed glyphs and a fake window and clock: the band's
// tint, the fades' weights on time and on a slow machine, the hold, the exact
// return of the window's pixels and a text wider than the band.
#include "screens/timed_message.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::PixelAt;

/// Every frame period reports `periods` elapsed periods, as a machine that
/// takes that long to draw a frame would.
class PacedHost final : public TimedMessageHost {
 public:
  void ReadWindow(Surface& out) override { out = window.picture; }
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override {
    window.Copy(picture, area, x, y);
    shown.push_back(picture);
  }
  void StartPacing() override { ++starts; }
  int WaitPeriods(int period_ms) override {
    EXPECT_EQ(period_ms, kNoticeFramePeriodMs);
    elapsed_ms += periods * period_ms;
    return periods;
  }
  void Sleep(uint32_t ms) override { slept.push_back(ms); }
  void LockMenus(bool on) override { locks.push_back(on); }

  int periods = 1;
  int elapsed_ms = 0;
  int starts = 0;
  test::FakeWindow window;
  std::vector<Surface> shown;
  std::vector<uint32_t> slept;
  std::vector<bool> locks;
};

// A black window: a fade frame's blue byte at a tinted, text-free pixel of
// the middle rows is then (80 x w) >> 8, 80 being the tint's blue at 160/256.
constexpr int kProbeX = 5;
constexpr int kProbeRow = 30;
constexpr int kTintedBlue = (0x80 * 160) >> 8;

std::vector<int> ExpectedBlues(std::initializer_list<int> weights) {
  std::vector<int> out;
  for (int w : weights) out.push_back((kTintedBlue * w) >> 8);
  return out;
}

class TimedMessageTest : public ::testing::Test {
 protected:
  // The blue byte of the probe in each frame shown, from `first` to `last`.
  std::vector<int> Blues(size_t first, size_t last) const {
    std::vector<int> out;
    for (size_t i = first; i < last; ++i) out.push_back(host.shown[i].Row(kProbeRow)[kProbeX * 3]);
    return out;
  }

  LayoutParams layout;
  Settings settings;
  Variables vars;
  InterpreterState interpreter;
  test::FakeGlyphSource source;
  GlyphRenderer glyphs{source, settings, layout, vars, interpreter};
  PacedHost host;
  TimedMessage notice{glyphs, host};
};

TEST(TimedMessageRules, TheTintShadesInFromTheEdgesAndTextCentresTowardZero) {
  const struct {
    int row, weight;
  } rows[] = {{0, 0}, {1, 20}, {7, 140}, {8, 160}, {43, 160}, {44, 140}, {51, 0}, {52, 0}};
  for (const auto& r : rows) EXPECT_EQ(NoticeRowWeight(r.row), r.weight) << "row " << r.row;
  Surface band = test::Grey(kScreenWidth, kNoticeHeight, 0);
  TintNoticeBand(band);
  EXPECT_EQ(PixelAt(band, 0, 0), 0u);
  EXPECT_EQ(PixelAt(band, 799, 20), 0x502800u) << "blue 128 and green 64 at 160/256";
  EXPECT_EQ(PixelAt(band, 400, 1), 0x0A0500u) << "20/256 of the tint";
  EXPECT_EQ(CentredTextLeft(100), 350);
  EXPECT_EQ(CentredTextLeft(801), 0) << "-0.5 truncates toward zero";
  EXPECT_EQ(CentredTextLeft(1000), -100);
}

TEST_F(TimedMessageTest, ZeroMillisecondsFadesInAndStraightOutAndPutsTheWindowBack) {
  Surface& window = host.window.picture;
  for (size_t i = 0; i < window.pixels.size(); ++i) window.pixels[i] = static_cast<uint8_t>(i * 7 % 251);
  const Surface before = window;
  notice.Show("OK", 0);
  EXPECT_EQ(host.locks, (std::vector<bool>{true, false}));
  EXPECT_TRUE(host.slept.empty()) << "no hold";
  EXPECT_EQ(host.starts, 2) << "one paced fade each way";
  // 16 frames in (0..240), the finished band, 16 frames out (240..0), the original.
  ASSERT_EQ(host.shown.size(), 34u);
  EXPECT_EQ(host.elapsed_ms, 2 * 16 * 20);
  EXPECT_EQ(test::DifferingPixels(window, before), 0) << "the window's pixels come back exactly";
}

TEST_F(TimedMessageTest, TheFadesStepSixteenAPeriodAndHoldInBetween) {
  notice.Show("OK", 500);
  ASSERT_EQ(host.shown.size(), 34u);
  EXPECT_EQ(Blues(0, 16), ExpectedBlues({0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240}));
  EXPECT_EQ(Blues(16, 17), std::vector<int>{kTintedBlue}) << "the finished band";
  EXPECT_EQ(Blues(17, 33), ExpectedBlues({240, 224, 208, 192, 176, 160, 144, 128, 112, 96, 80, 64, 48, 32, 16, 0}));
  EXPECT_EQ(host.slept, std::vector<uint32_t>{500});
}

TEST_F(TimedMessageTest, ASlowMachineTakesBiggerStepsAndEndsOnTime) {
  host.periods = 5;  // every frame takes 100 ms
  notice.Show("OK", 0);
  ASSERT_EQ(host.shown.size(), 2u + 4u + 4u);
  EXPECT_EQ(Blues(0, 4), ExpectedBlues({0, 80, 160, 240}));
  EXPECT_EQ(Blues(5, 9), ExpectedBlues({240, 160, 80, 0}));
  EXPECT_EQ(host.elapsed_ms, 2 * 4 * 100) << "no later than 20 periods a fade";
}

TEST_F(TimedMessageTest, ATextWiderThanTheBandIsCutOnBothSides) {
  notice.Show(std::string(200, 'W'), 0);  // 1,000 pixels of the fake glyphs
  const Surface& band = host.shown[16];
  EXPECT_EQ(PixelAt(band, 0, 5), 0xFFFFFFu) << "the text starts left of the edge";
  EXPECT_EQ(PixelAt(band, 799, 5), 0xFFFFFFu) << "and runs past the right one";
  EXPECT_EQ(PixelAt(band, 400, 12), 0u) << "its black shadow, 3 pixels down";
}

}  // namespace
}  // namespace tallow
