// Whole runs of a small story with scripted input on the virtual clock:
// clicking through its pages, skipping with Ctrl held, auto mode, and the
// log opened by the wheel, in process and through the `tallow` program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// Three pages, each ended by a backslash line; `!V001=1` runs only after the last page is passed,
// so the tests read V[1] == 1 as "the story reached its end".
constexpr const char* kStory =
    "!S028=1\n"
    ">灯子\n"
    "「おはよう」\n"
    "\\\n"
    "港の朝は静かだった。\n"
    "\\\n"
    "手紙が一通、届いていた。\n"
    "\\\n"
    "!V001=1\n";

// The backlog holds the speaker's name as its own entry, then each text line in order: four
// entries for three pages.
const std::vector<std::string> kStoryLog = {"灯子", "「おはよう」", "港の朝は静かだった。",
                                           "手紙が一通、届いていた。"};

TEST(StoryEndToEnd, ClickingThroughThePagesReachesTheEnd) {
  StoryRun run(kStory);
  // One click per page end, at 1000, 2000 and 3000 ms; the third click passes the last page and
  // runs `!V001=1`.
  run.Start(4000, "1000 click 400 300\n2000 click 400 300\n3000 click 400 300\n");
  EXPECT_EQ(run.form->vars.V[1], 1);
  EXPECT_EQ(run.Backlog(), kStoryLog);
  EXPECT_EQ(run.form->page_history.counter, 3);
}

TEST(StoryEndToEnd, TooFewClicksLeaveTheStoryAtItsPageEnd) {
  StoryRun run(kStory);
  // A single click passes only the first page, so the run stops waiting at the second page's end.
  run.Start(4000, "1000 click 400 300\n");
  EXPECT_EQ(run.form->vars.V[1], 0);
  EXPECT_EQ(run.state().WaitKind, 1);
  // The page's line is shown indented by two spaces in the text grid.
  EXPECT_EQ(run.Row(1), "  港の朝は静かだった。");
}

TEST(StoryEndToEnd, HoldingCtrlSkipsToTheEnd) {
  StoryRun run(kStory);
  // Ctrl is held from 200 ms to 2000 ms; all three pages are passed in that time, and skipping
  // stops when the key comes up.
  run.Start(3000, "200 key Left Ctrl\n2000 keyup Left Ctrl\n");
  EXPECT_EQ(run.form->vars.V[1], 1);
  EXPECT_EQ(run.state().SkipState, 0) << "skipping ended with the key";
  EXPECT_EQ(run.Backlog(), kStoryLog);
}

TEST(StoryEndToEnd, AutoModeTurnsThePagesByItself) {
  StoryRun run(kStory);
  // Space at 200 ms starts auto mode; 15 s gives the three pages' countdowns time to run out.
  run.Start(15000, "200 key Space\n");
  EXPECT_EQ(run.form->vars.S[26], 5) << "the level start-up gave S027";
  EXPECT_EQ(run.form->vars.V[1], 1);
}

// Auto mode turns a page when its countdown has run out, but not while the
// page's voice still plays.
TEST(StoryEndToEnd, AutoModeHoldsThePageWhileItsVoicePlays) {
  // What the loop saw on its last pass, which is the pass that set V001.
  struct Turn {
    uint32_t at = 0;             // virtual ms when the page turned
    bool voice_playing = false;  // at that moment
  };
  // The loop is stepped by hand rather than through Start so that each pass records the clock and
  // whether the voice is playing; it stops on the pass where V[1] becomes 1.
  auto play = [](bool with_voice) {
    StoryRun run("!S028=1\n*cv T0001\nあ\n\\\n!V001=1\n");
    if (with_voice) run.SetVoices({"T0001"});
    HeadlessConfig config;
    std::string error;
    EXPECT_TRUE(ParseInputScript("100 key Space\n", config.input, error)) << error;
    run.FirstPass(std::move(config));
    Turn turn;
    while (run.platform->TickCount() < 10000 && run.form->vars.V[1] == 0) {
      run.platform->ProcessMessages();
      run.form->AppIdle();
      turn = {run.platform->TickCount(), run.form->sound.IsVoiceOrEffectPlaying()};
    }
    EXPECT_EQ(run.form->vars.V[1], 1) << "the page turned by itself";
    return turn;
  };
  // Captured and dropped, so the runs' messages stay out of the test output.
  testing::internal::CaptureStderr();
  const Turn silent = play(false);
  const Turn voiced = play(true);
  testing::internal::GetCapturedStderr();
  // The length of the demo voice T0001, the same figure the next test checks against.
  constexpr uint32_t kVoiceMs = 1122;  // the demo voice T0001
  EXPECT_LT(silent.at, kVoiceMs) << "a one-character page turns sooner than the voice lasts";
  EXPECT_GE(voiced.at, kVoiceMs) << "the voice held the page";
  EXPECT_FALSE(voiced.voice_playing);
}

// `wait_v_end` holds the script until the voice has ended on the virtual
// clock; the voice is not cut short by it.
TEST(StoryEndToEnd, WaitVEndHoldsUntilTheVoiceEnds) {
  // V001 is set only after the wait, so V[1] turning to 1 marks the end of the hold.
  StoryRun run("*cv T0001\n*wait_v_end\n!V001=1\n\\\n");
  run.SetVoices({"T0001"});
  testing::internal::CaptureStderr();
  run.FirstPass();
  const uint32_t start = run.platform->TickCount();
  bool voice_seen = false;
  // The 5000 ms bound keeps the loop from running forever if the hold never ends.
  while (run.platform->TickCount() - start < 5000 && run.form->vars.V[1] == 0) {
    run.platform->ProcessMessages();
    run.form->AppIdle();
    voice_seen = voice_seen || run.form->sound.IsVoiceOrEffectPlaying();
  }
  testing::internal::GetCapturedStderr();
  const uint32_t held = run.platform->TickCount() - start;
  EXPECT_TRUE(voice_seen);
  EXPECT_EQ(run.form->vars.V[1], 1) << "the script went on once the voice ended";
  EXPECT_GE(held, 1122u) << "the demo voice T0001 lasts 1,122 ms";
  EXPECT_LT(held, 1400u) << "and the hold ends within a few passes of its end";
  EXPECT_FALSE(run.form->sound.IsVoiceOrEffectPlaying());
}

TEST(StoryEndToEnd, TheWheelOpensTheLogOnTheLastLines) {
  StoryRun run(kStory);
  // With WHEEL_MODE at 1, a wheel move opens the log instead of turning a page.
  run.SetSetting("WHEEL_MODE", 1);
  run.Start(5000, "1000 click 400 300\n2000 click 400 300\n4000 wheel 120\n");
  EXPECT_TRUE(run.form->gates.BacklogOpen);
  EXPECT_EQ(run.form->backlog_viewer.scroll(), 0) << "the newest lines at the bottom";
  EXPECT_EQ(run.Backlog(), kStoryLog);
  EXPECT_EQ(run.form->vars.V[1], 0) << "the story waits while the log is up";
}

// Reads a whole file as raw bytes; used both for the dump and for the program's captured stderr.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StoryEndToEnd, TheProgramDumpsTheLogAndThePage) {
  StoryRun run(kStory);
  run.SetSetting("WHEEL_MODE", 1);
  const std::string input = run.folder.Sub("input.txt");
  std::ofstream(input) << "1000 click 400 300\n2000 click 400 300\n4000 wheel 120\n";
  const std::string dump = run.folder.Sub("state.json");
  // The same input as the wheel test, run through the built program; its stderr goes to err.txt,
  // which is printed if the program fails.
  const std::string command = std::string(TALLOW_BINARY_DIR) + "/apps/tallow --headless --config-dir " +
                              run.options.config_dir + " --input " + input + " --run-for 5000 --dump-state " +
                              dump + " " + run.Game() + " 2>" + run.folder.Sub("err.txt");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(run.folder.Sub("err.txt"));
  const std::string json = ReadText(dump);
  const std::string log = "\"Backlog\":[\"灯子\",\"「おはよう」\",\"港の朝は静かだった。\",\"手紙が一通、届いていた。\"]";
  EXPECT_NE(json.find(log), std::string::npos) << json;
  // After two clicks the third page is the one on screen, in the grid's second row.
  EXPECT_NE(json.find("\"TextGrid\":[\"\",\"  手紙が一通、届いていた。\",\"\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"WaitKind\":1"), std::string::npos) << json;
}

}  // namespace
}  // namespace tallow
