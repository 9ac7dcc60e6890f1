// Choice lists, click maps and switch on the headless engine: the script
// opens them, scripted mouse and keys take options, and the case that runs
// shows in the variables it sets.
#include <gtest/gtest.h>

#include <string>

#include "engine/state_dump.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// The story fixture's game with choice bands around y = 300, 50 apart.
std::string ChoiceConfig() {
  std::string config = testing_support::kStoryConfig;
  config.erase(config.rfind("END"));
  return config + "SELECT_Y_POS:300\nSELECT_Y_PITCH:50\nSELECT_EXPAND:0\nEND\n";
}

// A 300 x 80 option picture: its colour above an opaque mask.
Surface OptionPicture(uint8_t b, uint8_t g, uint8_t r) {
  Surface s(300, 80);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 300; ++x) {
      uint8_t* p = s.Row(y) + x * 3;
      if (y < 40) {
        p[0] = b, p[1] = g, p[2] = r;
      } else {
        p[0] = p[1] = p[2] = 255;
      }
    }
  }
  return s;
}

// A game on the headless platform, stepped pass by pass so that tests can
// look at it on the way.
struct ChoiceGame {
  explicit ChoiceGame(const std::string& main, std::map<std::string, std::string> scripts = {})
      : run(main, WithConfig(std::move(scripts))) {
    run.SetPictures({{"sys_sw", OptionPicture(200, 0, 0)}, {"sys_sw2", OptionPicture(0, 0, 200)}});
  }
  static std::map<std::string, std::string> WithConfig(std::map<std::string, std::string> scripts) {
    scripts["_config"] = ChoiceConfig();
    return scripts;
  }

  void Begin(std::string_view input = "") {
    HeadlessConfig config;
    std::string error;
    ASSERT_TRUE(ParseInputScript(input, config.input, error)) << error;
    run.FirstPass(std::move(config));
  }
  void RunUntil(uint32_t ms) {
    while (run.platform->TickCount() < ms && !run.form->Closed()) {
      run.platform->ProcessMessages();
      run.form->AppIdle();
    }
  }
  int32_t V(int i) const { return run.form->vars.V[static_cast<size_t>(i)]; }
  int32_t S(int i) const { return run.form->vars.S[static_cast<size_t>(i)]; }
  int32_t Mode() const { return run.form->interpreter.state.InteractionMode; }
  // The window's blue and red at (x, y).
  std::pair<int, int> BlueRed(int x, int y) const {
    const uint8_t* p = run.platform->window().Row(y) + x * 3;
    return {p[0], p[2]};
  }

  StoryRun run;
};

// Two options at bands 250..300 and 300..350; each case sets V010, and the
// line after the construct copies it to V011.
constexpr const char* kTwoOptions =
    "*select\n{左へ行く\n!V010=1\n{右へ行く\n!V010=2\n}\n!V011=V010+10";

TEST(Choices, ClickTakesTheOptionUnderTheMouseAndTheScriptGoesOnAfterTheConstruct) {
  struct Case {
    const char* input;
    int chosen;
  };
  const Case cases[] = {
      {"500 click 400 270", 1},
      {"500 click 400 320", 2},
      {"500 move 400 270\n600 click 400 320", 2},
  };
  for (const Case& c : cases) {
    ChoiceGame game(kTwoOptions);
    game.Begin(c.input);
    game.RunUntil(400);
    EXPECT_EQ(game.Mode(), 1) << c.input;
    EXPECT_EQ(game.run.form->choices.ChoiceCount, 2);
    game.RunUntil(2000);
    EXPECT_EQ(game.Mode(), 0) << c.input;
    EXPECT_EQ(game.V(10), c.chosen) << c.input;
    EXPECT_EQ(game.V(11), c.chosen + 10) << c.input;
    EXPECT_EQ(game.run.form->choices.last_blinks, 4);
  }
}

TEST(Choices, ListIsDrawnAndTheHoveredBandIsHighlighted) {
  ChoiceGame game(kTwoOptions);
  game.Begin("500 move 400 320\n700 move 100 100");
  game.RunUntil(400);
  // Band 1 from y 250, the pictures' left edge at x 250.
  EXPECT_GT(game.BlueRed(260, 255).first, 150);
  EXPECT_GT(game.BlueRed(260, 305).first, 150);
  game.RunUntil(600);
  EXPECT_EQ(game.run.form->choices.HoverIndex, 2);
  EXPECT_GT(game.BlueRed(260, 305).second, 150);  // the highlighted picture
  EXPECT_GT(game.BlueRed(260, 255).first, 150);
  const std::string dump = StateDumpJson(*game.run.form);
  EXPECT_NE(dump.find("\"ChoiceCount\":2"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"HoverIndex\":2"), std::string::npos) << dump;
  game.RunUntil(800);
  EXPECT_EQ(game.run.form->choices.HoverIndex, 0);
  EXPECT_GT(game.BlueRed(260, 305).first, 150);
}

TEST(Choices, ClickOutsideEveryOptionDoesNothing) {
  ChoiceGame game(kTwoOptions);
  game.Begin("500 click 100 100\n700 click 400 250\n900 click 600 270");
  game.RunUntil(2000);
  EXPECT_EQ(game.Mode(), 1);
  EXPECT_EQ(game.V(10), 0);
  EXPECT_EQ(game.run.form->choices.HoverIndex, 0);
}

TEST(Choices, KeysMoveThePointerOntoAnOptionAndEnterTakesIt) {
  struct Case {
    const char* input;
    int chosen;
  };
  const Case cases[] = {
      {"500 key Down\n700 key Return", 2},
      {"500 key Up\n700 key Return", 1},
      {"500 key Down\n600 key Up\n700 char z", 1},
      {"500 move 400 270\n600 key Down\n700 key Return", 2},
  };
  for (const Case& c : cases) {
    ChoiceGame game(kTwoOptions);
    game.Begin(c.input);
    game.RunUntil(2000);
    EXPECT_EQ(game.V(10), c.chosen) << c.input;
    EXPECT_EQ(game.Mode(), 0) << c.input;
  }
}

TEST(Choices, FalseConditionRenumbersTheOptions) {
  ChoiceGame game("*select\n{一\n!V010=1\n{(V001=1)二\n!V010=2\n{三\n!V010=3\n}");
  game.Begin("500 click 400 320");
  game.RunUntil(2000);
  EXPECT_EQ(game.run.form->choices.ChoiceCount, 2);
  EXPECT_EQ(game.V(10), 3);
}

TEST(Choices, SelectWithANumberTakesThatCaseWithoutShowingTheList) {
  ChoiceGame game("!V001=2\n*select V001\n{一\n!V010=1\n{二\n!V010=2\n}\n!V011=1");
  game.Begin();
  game.RunUntil(300);
  EXPECT_EQ(game.V(10), 2);
  EXPECT_EQ(game.V(11), 1);
  EXPECT_EQ(game.Mode(), 0);
  EXPECT_EQ(game.BlueRed(260, 255).first, 0);  // nothing drawn
}

TEST(Choices, RecordedChoiceIsReplayedWithFourteenBlinks) {
  ChoiceGame game(
      "!S161=1\n" + std::string(kTwoOptions) +
      "\n!S161=2\n!S163=0\n*select\n{上\n!V012=1\n{下\n!V012=2\n}\n!V013=1");
  game.Begin("500 click 400 320");
  game.RunUntil(700);
  EXPECT_EQ(game.V(10), 2);
  EXPECT_EQ(game.S(162), 1);
  // The click's 4 blinks, then the replayed choice's 14, each 100 ms.
  EXPECT_GE(game.run.platform->TickCount(), 500u + 400 + 1400);
  game.RunUntil(4000);
  EXPECT_EQ(game.V(12), 2);
  EXPECT_EQ(game.V(13), 1);
  EXPECT_EQ(game.run.form->choices.last_blinks, 14);
  // The record has run out: recording goes on from here.
  EXPECT_EQ(game.S(161), 1);
  EXPECT_EQ(game.S(162), 1);
  EXPECT_EQ(game.S(163), 1);
}

constexpr const char* kRoomMap =
    ":room\n3\n*door,100,100,200,200\n$F00,2\n#desk,300,100,400,200,0,0,10,10,500,500\n";

TEST(ClickMaps, TimeoutCaseIsTakenAfterSixtyTicks) {
  ChoiceGame game("*clickmap room\n{\n!V010=1\n{\n!V010=2\n{@3\n!V010=3\n}\n!V011=1", {{"map", kRoomMap}});
  game.Begin();
  game.RunUntil(100);
  EXPECT_EQ(game.Mode(), 4);
  EXPECT_EQ(game.run.form->choices.ChoiceCount, 3);
  // Opened at 20 ms, before the first tick at 55 ms: the 60th is at 3300 ms.
  game.RunUntil(3250);
  EXPECT_EQ(game.Mode(), 4);
  game.RunUntil(3400);
  EXPECT_EQ(game.Mode(), 0);
  EXPECT_EQ(game.V(10), 3);
  EXPECT_EQ(game.V(11), 1);
}

TEST(ClickMaps, HoverHighlightsFromThePartsPictureAndAClickTakesTheSpot) {
  ChoiceGame game("*clickmap room\n{\n!V010=1\n{\n!V010=2\n{\n!V010=3\n}", {{"map", kRoomMap}});
  game.Begin("200 move 150 150\n300 move 600 300\n400 move 350 150\n500 click 150 150");
  // The parts picture: red, with a colour-key area (0xF4 red) on the right.
  Surface& parts = game.run.form->surfaces.PartsSurface;
  parts.Resize(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      uint8_t* p = parts.Row(y) + x * 3;
      p[2] = x >= 500 ? 0xF4 : 180;
    }
  }
  game.RunUntil(250);
  EXPECT_EQ(game.run.form->choices.HoverIndex, 1);
  EXPECT_EQ(game.BlueRed(150, 150).second, 180);  // "*": the spot's own rectangle
  EXPECT_EQ(game.BlueRed(50, 50).second, 0);
  game.RunUntil(350);
  EXPECT_EQ(game.run.form->choices.HoverIndex, 2);  // the colour key
  EXPECT_EQ(game.run.platform->cursor(), 31);
  EXPECT_EQ(game.BlueRed(150, 150).second, 0);     // the old highlight is gone
  game.RunUntil(450);
  EXPECT_EQ(game.run.form->choices.HoverIndex, 3);
  EXPECT_EQ(game.BlueRed(505, 505).second, 180);  // "#": (0,0)-(10,10) copied to (500,500)
  game.RunUntil(1000);
  EXPECT_EQ(game.Mode(), 0);
  EXPECT_EQ(game.V(10), 1);
  EXPECT_EQ(game.run.platform->cursor(), 0);
}

// A map that is missing, or has nothing to click, could never be answered:
// the construct is passed over with a warning.
TEST(ClickMaps, MapsWithoutSpotsAreSkipped) {
  const struct {
    const char* what;
    const char* map;
  } cases[] = {
      {"no such map", kRoomMap},
      {"an empty definition", ":hall\n"},
      {"a count of 0", ":hall\n0\n*door,100,100,200,200\n"},
      {"a negative count", ":hall\n-3\n*door,100,100,200,200\n"},
      {"a count but no spot lines", ":hall\n2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChoiceGame game("*clickmap hall\n{\n!V010=1\n}\n!V011=1", {{"map", c.map}});
    game.Begin();
    testing::internal::CaptureStderr();
    game.RunUntil(300);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.Mode(), 0);
    EXPECT_EQ(game.V(10), 0);
    EXPECT_EQ(game.V(11), 1);
    EXPECT_NE(warning.find("hall"), std::string::npos) << warning;
  }
}

TEST(ClickMaps, ACountBeyondTheSpotLinesKeepsTheSpotsThatAreThere) {
  ChoiceGame game("*clickmap hall\n{\n!V010=1\n}\n!V011=1", {{"map", ":hall\n5\n*door,100,100,200,200"}});
  game.Begin("200 click 150 150");
  game.RunUntil(100);
  EXPECT_EQ(game.Mode(), 4);
  EXPECT_EQ(game.run.form->choices.ChoiceCount, 1);
  game.RunUntil(400);
  EXPECT_EQ(game.V(10), 1);
}

TEST(Switch, RunsTheCaseOfTheFirstHoldingConditionOrGoesOnAfterTheEnd) {
  struct Case {
    const char* script;
    int v10;
  };
  const Case cases[] = {
      {"!V001=2\n*switch\n{(V001=1)\n!V010=1\n{(V001=2)\n!V010=2\n{\n!V010=9\n}\n!V011=1", 2},
      {"!V001=5\n*switch\n{(V001=1)\n!V010=1\n{\n!V010=9\n}\n!V011=1", 9},
      {"!V001=5\n*switch\n{(V001=1)\n!V010=1\n{(V001=2)\n!V010=2\n}\n!V011=1", 0},
      {"!V001=1\n*switch sw\n{:sw(V001=2)\n!V010=2\n{:sw(V001=1)\n{\n!V010=7\n}\n!V010=1\n}:sw\n!V011=1", 1},
  };
  for (const Case& c : cases) {
    ChoiceGame game(c.script);
    game.Begin();
    game.RunUntil(300);
    EXPECT_EQ(game.V(10), c.v10) << c.script;
    EXPECT_EQ(game.V(11), 1) << c.script;
  }
}

}  // namespace
}  // namespace tallow
