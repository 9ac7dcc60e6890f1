// Effect sequences: the reader of the definition script's blocks as a table
// of lines and the steps they give, and playback on a virtual clock.
#include <gtest/gtest.h>

#include "graphics/effect_definition.h"
#include "graphics/effect_sequence.h"
#include "tests/graphics/frame_effects_test_support.h"

namespace tallow::test {
namespace {

using K = EffectStepKind;

// Checks how a named block of effect-definition lines is read into steps and warnings, and how
// such a block plays through the frame effects on a virtual clock. Read passes a list of lines and
// a block name, defaulting to "FX", to ReadEffectDefinition. The run fixture sets its hooks in
// SetUp, because the effects are built on the first Effects() call with the hooks as they are at
// that moment. Playback is checked through the recorded corner pixels, the times frames were
// shown, and the window moves.
EffectDefinition Read(std::vector<std::string_view> lines, std::string_view name = "FX") {
  return ReadEffectDefinition(lines, name);
}

TEST(EffectDefinition, LinesGiveTheirSteps) {
  struct Case {
    const char* line;
    std::vector<EffectStep> steps;
  };
  // An S line gives one shake step per x,y pair, each lasting the line's first number. An N line
  // alternates negative and show steps.
  const Case cases[] = {
      {"F,40", {{K::kShow, 0, 0, 40}}},
      {"Fggg,30,F,20", {{K::kFill, 0xFFFFFF, 0, 30}, {K::kShow, 0, 0, 20}}},
      {"F8008,50", {{K::kTint, 0x800000, 128, 50}}},  // weight digit 8 is 128
      {"F00fg,10", {{K::kTint, 0x0000F0, 255, 10}}},
      {"F,10,X,20,F,30", {{K::kShow, 0, 0, 10}}},     // the pairs end at a token not starting with F
      {"F,10,,20,F,30", {{K::kShow, 0, 0, 10}}},      // or at an empty one
      {"N,100,50,100", {{K::kNegative, 0, 0, 100}, {K::kShow, 0, 0, 50}, {K::kNegative, 0, 0, 100}}},
      {"N, 60 ,,70", {{K::kNegative, 0, 0, 60}}},
      {"S,20,5,0,-5,3", {{K::kShake, 5, 0, 20}, {K::kShake, -5, 3, 20}}},
      {"S,20", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The line under test is the second line of a block named ":FX", so it is read as part of that
    // block.
    const EffectDefinition d = Read({":FX", c.line});
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.steps, c.steps);
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when there is at least one warning.
    EXPECT_TRUE(d.warnings.empty()) << d.warnings.front();
  }
}

TEST(EffectDefinition, MalformedLinesAreWarnedWithTheirLineNumber) {
  struct Case {
    const char* line;
    const char* warning;  // what the warning names
    size_t steps;         // the steps the line still gives
  };
  const Case cases[] = {
      {"X,10", "not an F, N or S line", 0},
      {"F12,10", "\"F12\"", 0},
      {"F,ten,F,20", "\"ten\" is not a number", 1},
      {"F,10,F", "\"F\" has no duration", 1},
      {"N,10,x,10", "\"x\" is not a number", 1},
      {"S", "needs a duration", 0},
      {"S,20,5,0,7", "an x offset without its y", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The line under test is sixth in the script. The comment line, the other block and the blank
    // line all count towards the number, but none of them adds a warning.
    const EffectDefinition d = Read({";effects", ":OTHER", "F,10", ":FX", "", c.line});
    ASSERT_EQ(d.warnings.size(), 1u);
    EXPECT_TRUE(d.warnings[0].starts_with("line 6: ")) << d.warnings[0];
    EXPECT_NE(d.warnings[0].find(c.warning), std::string::npos) << d.warnings[0];
    EXPECT_EQ(d.steps.size(), c.steps);
  }
}

TEST(EffectDefinition, TheNamedBlockOnlyAnyCase) {
  // ":fx" matches the name "FX" whatever its case. The block ends at the next ":" header, so "F,3"
  // stays out.
  const EffectDefinition d = Read({":ONE", "F,1", ":fx", "; a comment", "F,2", ":THREE", "F,3"}, "FX");
  EXPECT_TRUE(d.found);
  EXPECT_EQ(d.steps, (std::vector<EffectStep>{{K::kShow, 0, 0, 2}}));
  EXPECT_FALSE(Read({":ONE", "F,1"}).found);
}

TEST(EffectDefinition, AtMostTwoHundredSteps) {
  std::vector<std::string> text(1, ":FX");
  // Each "N,1,2,3" gives three steps: negative 1, show 2, negative 3.
  for (int i = 0; i < 70; ++i) text.push_back("N,1,2,3");  // 210 steps
  const std::vector<std::string_view> lines(text.begin(), text.end());
  const EffectDefinition d = ReadEffectDefinition(lines, "FX");
  ASSERT_EQ(d.steps.size(), kMaxEffectSteps);
  EXPECT_EQ(d.steps.back(), (EffectStep{K::kShow, 0, 0, 2})) << "step 200 is the second of line 68";
  ASSERT_EQ(d.warnings.size(), 1u) << "one warning for the cut";
  EXPECT_TRUE(d.warnings[0].starts_with("line 68: ")) << d.warnings[0];
}

class EffectSequenceRun : public FrameEffectsFixture {
 protected:
  void SetUp() override {
    LoadScriptsFromArchive();
    clock.keep_frames = true;
    // The pixel bytes are stored in B, G, R order, so the corner pixel reads as kScreen.
    surfaces.ScreenSurface = SolidPicture(800, 600, 0x30, 0x20, 0x10);  // RGB 10 20 30
    effect_hooks.window_position = [this] { return window; };
    effect_hooks.place_window = [this](WindowPosition p) {
      window = p;
      moves.push_back(p);
    };
  }

  std::vector<uint32_t> Corners() const {
    std::vector<uint32_t> out;
    for (const RecordingClock::Shown& s : clock.shown) out.push_back(s.corner);
    return out;
  }

  // Starts at (100, 50). Shake offsets are applied to this position and it is restored at the end.
  WindowPosition window{100, 50};
  std::vector<WindowPosition> moves;
};

constexpr uint32_t kScreen = 0x102030;
// Each channel of kScreen subtracted from 0xFF.
constexpr uint32_t kNegative = 0xEFDFCF;

TEST_F(EffectSequenceRun, FlashNegativeAndShakeInTime) {
  Scripts({{"effect", {":FLASH", "Fggg,40,F,40", "N,30,30,30", "S,20,5,0,-5,2"}}});
  const uint32_t start = clock.now;
  Effects().EffectSequence("flash");
  EXPECT_EQ(Corners(), (std::vector<uint32_t>{0xFFFFFF, kScreen, kNegative, kScreen, kNegative, kScreen}));
  std::vector<uint32_t> times;
  for (const RecordingClock::Shown& s : clock.shown) times.push_back(s.ms - start);
  // The shake's two 20 ms steps move the window without showing a frame. The last frame, at 140 +
  // 30 + 40 = 210, is the screen shown at the end.
  EXPECT_EQ(times, (std::vector<uint32_t>{0, 40, 80, 110, 140, 210}));
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].left, 105);
  EXPECT_EQ(moves[1].left, 95);
  EXPECT_EQ(moves[1].top, 52);
  EXPECT_EQ(moves[2].left, 100) << "the window is put back";
  EXPECT_EQ(moves[2].top, 50);
  // The second negative frame matches the first pixel for pixel.
  EXPECT_EQ(clock.frames[2].pixels, clock.frames[4].pixels);
  EXPECT_FALSE(flags.PresentationBusy);
}

TEST_F(EffectSequenceRun, ATintBlendsByItsWeightAndTheNegativeIsMadeAgainAfterIt) {
  Scripts({{"effect", {":T", "N,10", "F8008,10", "N,10"}}});
  Effects().EffectSequence("T");
  ASSERT_EQ(clock.shown.size(), 4u);
  // Red 128 at weight 128 over (0x10, 0x20, 0x30).
  const uint32_t tint = ((0x80 * 128 + 0x10 * 128) >> 8) << 16 | ((0x20 * 128) >> 8) << 8 | ((0x30 * 128) >> 8);
  // The tint's corner is red (0x80·128 + 0x10·128) >> 8 = 0x48, green 0x10, blue 0x18. The next
  // negative is built from the screen, not from the tinted frame.
  EXPECT_EQ(Corners(), (std::vector<uint32_t>{kNegative, tint, kNegative, kScreen}));
}

TEST_F(EffectSequenceRun, AMissingScriptOrBlockDoesNothing) {
  // Neither call shows a frame or moves the window: the first has no script at all, the second has
  // no FLASH block. Each reports its reason on stderr.
  testing::internal::CaptureStderr();
  Effects().EffectSequence("FLASH");
  Scripts({{"effect", {":OTHER", "F,10", "Q"}}});
  Effects().EffectSequence("FLASH");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no \"effect\" script"), std::string::npos) << err;
  EXPECT_NE(err.find("\"FLASH\" is not defined"), std::string::npos) << err;
  EXPECT_TRUE(clock.shown.empty());
  EXPECT_TRUE(moves.empty());
}

TEST_F(EffectSequenceRun, AClosingWindowEndsItWithTheWindowPutBack) {
  Scripts({{"effect", {":Q", "S,100,9,9,8,8,7,7"}}});
  // The abort flag is set at every pump, so the shake stops after its first offset. Its two moves
  // are that offset and the put-back.
  clock.on_pump = [this](uint32_t) { flags.EffectAbort = 2; };
  Effects().EffectSequence("Q");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].left, 100);
  EXPECT_EQ(clock.shown.size(), 1u) << "only the screen, at the end";
}

}  // namespace
}  // namespace tallow::test
