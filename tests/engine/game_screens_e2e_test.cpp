// The rolls, the map, the plug screen and the day indicator in whole runs of
// the headless engine: screenshots at known virtual times, clicks on the
// map's places, saving and loading on the map, the unlocked plug items.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// Pixels are 3 bytes each, packed first to last into 0xAABBCC. A grey of 0x80 therefore reads
// 0x808080 whatever the channel order.
uint32_t PixelAt(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + static_cast<size_t>(x) * 3;
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// Sets every byte, and so every channel of every pixel, to `level`.
Surface Grey(int w, int h, uint8_t level) {
  Surface s(w, h);
  std::fill(s.pixels.begin(), s.pixels.end(), level);
  return s;
}

/// Colour `level` over a full mask: `colour` on the left (or top) half.
Surface Masked(int w, int h, uint8_t level, bool side_by_side) {
  // The mask half is 255 in every channel. Side by side doubles the width, otherwise the height
  // doubles. For example, Masked(72, 72, 0x60, true) is 144x72, with the colour at x 0..71.
  Surface s(side_by_side ? w * 2 : w, side_by_side ? h : h * 2);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const bool colour = side_by_side ? x < w : y < h;
      std::fill_n(s.Row(y) + x * 3, 3, colour ? level : uint8_t{255});
    }
  }
  return s;
}

// Gives the grey expected on screen from a masked picture: level * 255 >> 8. For 0x60 (96) that is
// 24480 >> 8 = 95 (0x5F). For 0xC0 it is 191 (0xBF), and for 0xE0 it is 223.
uint32_t DrawnGrey(uint32_t level) {
  const uint32_t v = level * 255 >> 8;
  return v << 16 | v << 8 | v;
}

/// Runs the whole loop for `run_for` ms with `input`, taking screenshots at
/// the given times into the run's folder; returns them.
std::vector<Surface> Play(StoryRun& run, uint32_t run_for, std::string_view input, std::vector<uint32_t> shots = {}) {
  // Only the screenshots are kept from the helper's result.
  return testing_support::PlayWithScreenshots(run, run_for, input, shots).shots;
}

// Counts the pixels in [left, right) x [top, bottom) that equal `value`. Rect{200, 200, 600, 600}
// holds at most 400 * 400 pixels.
int CountPixels(const Surface& s, Rect area, uint32_t value) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) n += PixelAt(s, x, y) == value ? 1 : 0;
  }
  return n;
}

// --- Rolls -----------------------------------------------------------------------

TEST(StaffRollRun, PictureAndTextAtKnownTimes) {
  // The credits script shows PIC, waits, puts the text, waits and erases it. !V001=5 follows
  // *roll, so V[1] == 5 shows that the story resumed after the roll.
  StoryRun run("*roll credits\n!V001=5\n",
               {{"credits", "*RESET\n*GRA pic,1\n*WAIT 20\nスタッフ\n*PUT 1\n*WAIT 40\n*ERA 1\n"}});
  run.SetPictures({{"PIC", Grey(800, 600, 0x80)}});
  // The fade ends 480 ms in, the text is at full weight from 2,960 ms, the
  // roll ends after 6,000 ms and its ERA.
  const std::vector<Surface> shots = Play(run, 10000, "", {250, 1000, 3500});
  const Rect window{200, 200, 600, 600};
  // (10, 10) lies outside the text window, so it shows only the picture. At 250 ms its low byte
  // must lie strictly between 0x10 and 0x80; at 1000 ms it must be exactly 0x80.
  const uint32_t mid = PixelAt(shots[0], 10, 10);
  EXPECT_GT(mid & 0xFF, 0x10u) << "half way through the fade";
  EXPECT_LT(mid & 0xFF, 0x80u);
  EXPECT_EQ(PixelAt(shots[1], 10, 10), 0x808080u);
  // All 400x400 window pixels are still the picture's grey at 1000 ms, which proves no text has
  // been drawn yet.
  EXPECT_EQ(CountPixels(shots[1], window, 0x808080u), 400 * 400) << "no text yet";
  EXPECT_GT(CountPixels(shots[2], window, 0xFFFFFFu), 30) << "the text in full white";
  EXPECT_GT(CountPixels(shots[2], window, 0x000000u), 30) << "its shadow";
  EXPECT_EQ(CountPixels(shots[2], Rect{0, 0, 800, 200}, 0x808080u), 800 * 200) << "nothing outside the window";
  EXPECT_EQ(run.form->vars.V[1], 5) << "the story went on after the roll";
  EXPECT_EQ(run.form->gates.GameMode, kModeStory);
}

TEST(StaffRollRun, CloseQuestionNoGoesOnAndYesEndsTheRoll) {
  const std::map<std::string, std::string> scripts{{"credits", "*WAIT 30\n*MUSIC 0\n"}};
  {
    StoryRun run("*roll credits\n!V001=5\n", scripts);
    // The close request at 1000 ms is answered cancel, so the roll plays out and the story
    // continues after it.
    Play(run, 6000, "1000 close\n1000 answer cancel\n");
    EXPECT_EQ(run.form->vars.V[1], 5) << "the roll went on to its end and the story after it";
  }
  {
    StoryRun run("*roll credits\n!V001=5\n", scripts);
    Play(run, 20000, "1000 close\n1000 answer ok\n");
    EXPECT_TRUE(run.form->Closed());
    EXPECT_FALSE(run.form->staff_roll.running());
    // The request and the answer both come at 1000 ms of a 20000 ms run. A tick count under 1500
    // shows that the loop stopped soon after the answer.
    EXPECT_LT(run.platform->TickCount(), 1500u) << "the roll ended at once";
  }
}

TEST(TextRollRun, ScrollsOneRowEveryThirtyMilliseconds) {
  std::string lines;
  // Forty numbered credit lines follow, and the "}" appended below ends the roll's text.
  for (int i = 0; i < 40; ++i) lines += "クレジット" + std::to_string(i) + "\n";
  StoryRun run("*sroll\n!V001=5\n", {{"sroll", lines + "}\n"}});
  const std::vector<Surface> shots = Play(run, 30000, "", {1000, 1300});
  // 300 ms later the column stands 10 rows higher.
  int compared = 0;
  // 300 ms at one pixel line per 30 ms is 10 lines. Each sampled pixel in the later shot must
  // equal the one 10 pixels lower in the earlier shot. Every third x in 270..689 is sampled.
  for (int y = 20; y < 560; ++y) {
    for (int x = 270; x < 690; x += 3) {
      ASSERT_EQ(PixelAt(shots[1], x, y), PixelAt(shots[0], x, y + 10)) << x << "," << y;
      // Counts the non-black samples, so two all-black shots could not pass the > 100 check.
      compared += PixelAt(shots[0], x, y + 10) != 0 ? 1 : 0;
    }
  }
  EXPECT_GT(compared, 100) << "text was compared, not only black";
  EXPECT_EQ(CountPixels(shots[0], Rect{0, 0, 270, 600}, 0), 270 * 600) << "black outside the column";
  EXPECT_EQ(run.form->vars.V[1], 5);
  // Traced: 24 * 40 - 240 = 960 - 240 = 720.
  EXPECT_EQ(run.form->text_roll.offset(), 24 * 40 - 240);
}

TEST(TextRollRun, ClicksEndItOnlyOnceTheGameIsCompleted) {
  // A roll of 200 empty lines. Without *gameclr the click at 1000 ms does not end it, and V[1] is
  // still 0 at 3000 ms.
  const std::string lines(200, '\n');
  for (bool completed : {false, true}) {
    StoryRun run(std::string(completed ? "*gameclr\n" : "") + "*sroll\n!V001=5\n", {{"sroll", lines + "}\n"}});
    Play(run, 3000, "1000 click 400 300\n");
    EXPECT_EQ(run.form->vars.V[1], completed ? 5 : 0) << completed;
  }
}

// --- The map ---------------------------------------------------------------------

const char* kMapMain =
    "*map\n"
    "!V002=V001\n"
    "戻った。\n"
    "\\\n";
// As the tests use these fields: places 1 and 3 need S150, and place 2 needs S151 and jumps to
// label "second". Place 3 names a script that no archive holds. The x and y give the icon's
// corner, so (120, 120) lies on place 1, (320, 120) on place 2 and (520, 120) on place 3.
const char* kMapCtrl =
    "1,150,100,100,place1\n"
    "2,151,300,100,place2:second\n"
    "3,150,500,100,nothere\n"
    "9,150,0,0,broken\n"
    ":END\n";

/// The map story: "main" with extra assignments, "mapctrl", the two places and the pictures.
struct MapStory {
  StoryRun run;
  // S150 is always set. `vars` appends assignments such as ";S151=1" to the same "!" line.
  explicit MapStory(const std::string& vars = "")
      : run("!S028=1;S150=1" + vars + "\n" + kMapMain,
            {{"mapctrl", kMapCtrl},
             {"place1", "!V001=11\n*end\n"},
             {"place2", "!V001=1\n*end\n:second\n!V001=22\n*end\n"}}) {
    // MPI11 and MPI12 are place 1's normal and lit icons; MPI21 and MPI22 are place 2's. The grey
    // levels differ, so each picture can be told apart on screen.
    run.SetPictures({{"MAP_BASE1", Grey(800, 600, 0x30)},
                     {"MPI11", Masked(72, 72, 0x60, true)},
                     {"MPI12", Masked(72, 72, 0xC0, true)},
                     {"MPI21", Masked(72, 72, 0x61, true)},
                     {"MPI22", Masked(72, 72, 0xC1, true)}});
  }
};

TEST(MapRun, ClickOnAPlaceRunsItsTargetAndReturns) {
  MapStory story;
  StoryRun& run = story.run;
  const std::vector<Surface> shots = Play(run, 3000, "1000 move 120 120\n2000 click 120 120\n", {500, 1500});
  // Expected 0x5F5F5F, from DrawnGrey(0x60).
  EXPECT_EQ(PixelAt(shots[0], 120, 120), DrawnGrey(0x60)) << "the normal icon";
  EXPECT_EQ(PixelAt(shots[0], 320, 120), 0x303030u) << "a locked place is not drawn";
  EXPECT_EQ(PixelAt(shots[1], 120, 120), DrawnGrey(0xC0)) << "lit under the pointer";
  EXPECT_EQ(run.form->vars.V[2], 11) << "the target ran and the story returned after the map";
  EXPECT_EQ(run.form->gates.GameMode, kModeStory);
  // A call depth of 0 shows that the call into place1 returned.
  EXPECT_EQ(run.form->interpreter.state.CallDepth, 0);
}

TEST(MapRun, LockedPlaceDoesNothingAndALabelIsFollowed) {
  {
    MapStory story;
  StoryRun& run = story.run;
    // Place 2 is clicked without S151, so nothing runs and the map stays up.
    Play(run, 3000, "1000 click 320 120\n");
    EXPECT_EQ(run.form->gates.GameMode, kModeMap);
    EXPECT_EQ(run.form->vars.V[1], 0);
  }
  {
    MapStory story(";S151=1");
    StoryRun& run = story.run;
    Play(run, 3000, "1000 click 320 120\n");
    EXPECT_EQ(run.form->vars.V[2], 22) << "place 2 ran from its label";
  }
  {
    // A target no archive holds: the map closes and the story goes on after
    // it, at the same call depth, as after a failed call.
    MapStory story;
    StoryRun& run = story.run;
    Play(run, 3000, "1000 click 520 120\n");
    EXPECT_EQ(run.form->gates.GameMode, kModeStory);
    EXPECT_EQ(run.form->interpreter.state.CallDepth, 0);
    // The script name is held in upper case even though mapctrl spells it in lower case.
    EXPECT_EQ(std::string(run.form->interpreter.state.CurrentScriptName.data()), "NOTHERE");
    bool shown = false;
    // The page after the map may land on any row, so every grid row is searched.
    for (int row = 0; row < kGridRows; ++row) shown = shown || run.Row(row).find("戻った。") != std::string::npos;
    EXPECT_TRUE(shown) << "the page after the map";
  }
}

TEST(MapRun, SaveOnTheMapLoadsBackOntoTheMap) {
  MapStory story;
  StoryRun& run = story.run;
  run.FirstPass();
  // Runs at most 20 idle passes to reach the map; the ASSERT then confirms it came up.
  for (int i = 0; i < 20 && run.form->gates.GameMode != kModeMap; ++i) run.form->AppIdle();
  ASSERT_EQ(run.form->gates.GameMode, kModeMap);
  ASSERT_TRUE(run.form->SaveGame(4, true));
  std::ifstream file(run.Game() + "/save/save04.dat", std::ios::binary);
  // The save's first 96 bytes hold a header, and a map save is marked "(Map)" there.
  std::string header(96, '\0');
  file.read(header.data(), 96);
  EXPECT_NE(header.find("(Map)"), std::string::npos) << header;

  // The mouse-down goes straight to the mode screen at place 1. The idle passes then run place1
  // and return, which leaves V[2] = 11.
  run.form->ModeScreenMouse(MouseAction::Down, MouseButton::Left, 120, 120);
  for (int i = 0; i < 20; ++i) run.form->AppIdle();
  ASSERT_EQ(run.form->vars.V[2], 11);

  // A story save loaded while the map is up leaves the map behind.
  ASSERT_TRUE(run.form->SaveGame(5, true));
  // Puts the map up over a state that was saved in story mode.
  run.form->OpenMap("");
  ASSERT_TRUE(run.form->LoadGame(5, true));
  EXPECT_FALSE(run.form->map_screen.open());
  EXPECT_EQ(run.form->gates.GameMode, kModeStory);

  // Slot 4 holds the state from before the click, so V[2] goes back to 0 and the idle passes bring
  // the map up again.
  ASSERT_TRUE(run.form->LoadGame(4, true));
  for (int i = 0; i < 20; ++i) run.form->AppIdle();
  EXPECT_EQ(run.form->gates.GameMode, kModeMap) << "the map is up again";
  EXPECT_EQ(run.form->vars.V[2], 0);
  EXPECT_TRUE(run.form->map_screen.open());
}

// --- The plug screen and the day indicator ----------------------------------------

TEST(PlugRun, ShowsExactlyTheUnlockedItems) {
  StoryRun run("!S000=0;S119=1;S128=1\nページ。\n\\\n");
  // Expected on screen: PLUG_0 (0x11) where an item is hidden, PLUG_1 (0x22) where it is shown,
  // PLUG_2 (0x33) for the lit item and PLUG_EXP (0x44) for its explanation strip.
  run.SetPictures({{"PLUG_0", Grey(800, 600, 0x11)},
                   {"PLUG_1", Grey(800, 600, 0x22)},
                   {"PLUG_2", Grey(800, 600, 0x33)},
                   {"PLUG_EXP", Grey(616, 28 * 23, 0x44)}});
  // F3 at 1000 ms opens the plug screen. The move at 2000 ms puts the pointer on item 1.
  const std::vector<Surface> shots = Play(run, 3000, "1000 key F3\n2000 move 50 40\n", {1500, 2500});
  for (int item = 1; item <= kPlugItemCount; ++item) {
    const Rect r = PlugItemRect(item);
    // With S119 and S128 set, the test expects items 1 and 10 and the exit item to be shown.
    const bool shown = item == 1 || item == 10 || item == kPlugExitItem;
    EXPECT_EQ(PixelAt(shots[0], r.left + 2, r.top + 2), shown ? 0x222222u : 0x111111u) << item;
  }
  EXPECT_EQ(PixelAt(shots[1], 50, 40), 0x333333u) << "item 1 lit";
  EXPECT_EQ(PixelAt(shots[1], kPlugStripX + 1, kPlugStripY + 1), 0x444444u) << "its explanation";
  EXPECT_EQ(run.form->gates.GameMode, kModePlug);
  EXPECT_TRUE(run.form->gates.MenusLocked);
}

TEST(PlugRun, RightClickLeavesForTheStory) {
  StoryRun run("!S000=0\nページ。\n\\\n");
  // The right click comes at 2000 ms, after F3 has opened the plug screen.
  Play(run, 3000, "1000 key F3\n2000 click 400 300 right\n");
  EXPECT_EQ(run.form->gates.GameMode, kModeStory);
  EXPECT_FALSE(run.form->gates.MenusLocked);
}

TEST(DayIndicatorRun, DrawnByDayWhileS004IsSet) {
  struct Case {
    std::string vars;
    uint32_t corner;  // the pixel at (20, 20)
  };
  // With S004 on and S110 = 3, DAY03 is drawn. With S110 = 0 there is no DAY00 picture, so DAY01
  // stays. With S004 off, only the background shows.
  const Case cases[] = {
      {"!S004=1;S110=3\n", DrawnGrey(0xE0)},
      {"!S004=1;S110=0\n", DrawnGrey(0xD0)},  // no "day00": the start-up day01 stays
      {"!S004=0;S110=3\n", 0x404040u},
  };
  for (const Case& c : cases) {
    StoryRun run(c.vars + "*gra A_BG 1\nページ。\n\\\n");
    run.SetPictures({{"A_BG", Grey(800, 600, 0x40)},
                     {"DAY01", Masked(40, 20, 0xD0, false)},
                     {"DAY03", Masked(40, 20, 0xE0, false)}});
    const std::vector<Surface> shots = Play(run, 2000, "", {1500});
    EXPECT_EQ(PixelAt(shots[0], 20, 20), c.corner) << c.vars;
    // (14, 14) and (60, 40) are expected to show the background grey in every case.
    EXPECT_EQ(PixelAt(shots[0], 14, 14), 0x404040u) << c.vars;
    EXPECT_EQ(PixelAt(shots[0], 60, 40), 0x404040u) << c.vars;
  }
}

}  // namespace
}  // namespace tallow
