// The interpreter loop on a headless engine: text marks and inline tags, the
// page and the backlog they leave, pauses and the yield rules, click waits
// and the page history, blocks, labels, calls and the limits of its buffers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;
using Rows = std::map<int, std::string>;

// Stores the text in string slot i after converting it from UTF-8 to Shift JIS, the encoding the
// engine's buffers use, so that ＄n and [$n] in a script expand to it.
void SetString(StoryRun& run, int i, const std::string& utf8) { run.form->vars.SetString(i, Utf8ToSjis(utf8)); }

// Builds lines longer than a row; n of zero or less gives an empty string.
std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// Each case runs its script to the first wait, then compares the listed rows of the page grid and
// the whole backlog. Row 0 is the name row, and text rows carry a two-space indent except in the
// full-screen layout.
TEST(Interpreter, TextLinesLeaveThisPageAndBacklog) {
  struct Case {
    const char* name;
    std::string script;
    Rows rows;
    std::vector<std::string> backlog;
    std::function<void(StoryRun&)> setup = {};
  };
  // In the wrap case, 30 characters fill row 1 with 26 and row 2 with 4. The backlog, however,
  // holds 27 and 3, because the 27th character is logged before the wrap moves it down.
  const Case cases[] = {
      {"an empty line leaves an empty row", "あ\n\nい\n\\", {{1, "  あ"}, {2, ""}, {3, "  い"}}, {"あ", "い"}},
      {"ruby is drawn but kept neither in the grid nor the log", "<かん>漢字\n\\", {{1, "  漢字"}}, {"漢字"}},
      {"◆ § √ are shown but not logged", "◆あ§√\n\\", {{1, "  ◆あ§√"}}, {"あ"}},
      {"＄ before a non-digit eats both characters", "あ＄かい\n\\", {{1, "  あい"}}, {"あい"}},
      {"＄０ inserts string 0", "＄０です\n\\", {{1, "  湊です"}}, {"湊です"},
       [](StoryRun& r) { SetString(r, 0, "湊"); }},
      {"[?] inserts an expression's value", "!V001=5\n値[?V001+2]です\n\\", {{1, "  値7です"}}, {"値7です"}},
      {"[$n] inserts a string variable", "[$1]へ\n\\", {{1, "  海へ"}}, {"海へ"},
       [](StoryRun& r) { SetString(r, 1, "海"); }},
      {"a tag without its ] finishes the line without a new row", "あ[col 2\nい\n\\", {{1, "  あい"}, {2, ""}},
       {"あい"}},
      {"a voice tag inside a line", "あ[cv T0001]い\n\\", {{1, "  あい"}}, {"あい"}},
      {"unknown tags are skipped", "あ[zzz 1]い\n\\", {{1, "  あい"}}, {"あい"}},
      {"▽ starts a new page at once and drops the rest", "あ▽い\nう\n\\", {{1, "  う"}, {2, ""}}, {"あ", "う"}},
      {"\\ in the text ends the page and drops the rest", "あ\\い\nう\n", {{1, "  あ"}, {2, ""}}, {"あ"}},
      {"[2] advances three columns a character", "あ[2]いう[1]え\n\\", {{1, "  あい う え"}}, {"あいうえ"}},
      // The character that wraps was logged before it was put: it ends the old line.
      {"a wrapped row commits a backlog line", Repeat("あ", 30) + "\n\\",
       {{1, "  " + Repeat("あ", 26)}, {2, "  " + Repeat("あ", 4)}}, {Repeat("あ", 27), Repeat("あ", 3)}},
      {"a name line", ">花子\nあ\n\\", {{0, "花子"}, {1, "  あ"}}, {"花子", "あ"}},
      {"a name from ＄１", ">＄１\nあ\n\\", {{0, "湊"}, {1, "  あ"}}, {"湊", "あ"},
       [](StoryRun& r) { SetString(r, 1, "湊"); }},
      {"a name in the full-screen layout is text", "!S160=1\n>花子\nあ\n\\", {{0, "花子"}, {1, "あ"}},
       {"花子", "あ"}},
  };
  // Every case gets a fresh engine. Its setup runs after FirstPass and before the first step, so
  // the variables it writes are in place when the script reads them.
  for (const Case& c : cases) {
    StoryRun run(c.script);
    run.FirstPass();
    if (c.setup) c.setup(run);
    run.RunToWait();
    // Any non-zero WaitKind shows that the run stopped at a wait rather than running off the
    // script.
    EXPECT_NE(run.state().WaitKind, 0) << c.name;
    // Only the rows a case lists are checked; all other rows are left unchecked.
    for (const auto& [row, text] : c.rows) EXPECT_EQ(run.Row(row), text) << c.name << ", row " << row;
    EXPECT_EQ(run.Backlog(), c.backlog) << c.name;
  }
}

// Page(counter - 1) is the newest recorded page, so the voice is checked both as played and as
// stored with its page.
TEST(Interpreter, VoiceTagPlaysTheVoiceNamedUpToTheBracket) {
  StoryRun run("あ[cv T0001]い\n\\");
  run.FirstPass();
  run.RunToWait();
  EXPECT_EQ(run.form->sound.LastVoiceName(), "T0001");
  const PageHistory& history = run.form->page_history;
  EXPECT_EQ(history.Page(history.counter - 1).FirstVoice(), "T0001") << "a page rewind plays it again";
}

TEST(Interpreter, NameLineShowsTheWindowAndKeepsTheSpeaker) {
  StoryRun run(">花子\n\\");
  run.FirstPass();
  // The window stays hidden through FirstPass and appears only when the name line runs. NameBuffer
  // holds Shift JIS, so it is converted back before the comparison.
  EXPECT_FALSE(run.form->message_window.state.MessageWindowShown);
  run.RunToWait();
  EXPECT_TRUE(run.form->message_window.state.MessageWindowShown);
  EXPECT_EQ(SjisToUtf8(run.state().NameBuffer.data()), "花子");
}

// The pause each step ends with, as the frame loop would find it; the timer
// has counted the last one down before the next step.
std::vector<int> PausesOf(StoryRun& run) {
  // Zeroing PauseTimer before each step stands in for the timer running down. The value left
  // afterwards is that step's pause. The loop ends at a wait, when the engine is idle, or after
  // 100 steps, so a script that never waits cannot hang the test.
  std::vector<int> pauses;
  while (run.state().WaitKind == 0 && !run.Idle() && pauses.size() < 100) {
    run.state().PauseTimer = 0;
    run.form->interpreter.RunScriptStep();
    pauses.push_back(run.state().PauseTimer);
  }
  return pauses;
}

// In the first case, the steps go あ 0, % 10, い 0, % 10, then the 0 is printed as a character with
// 0, う 0, %12 12, え 0, and the line end and page end each take 0, giving ten entries.
TEST(Interpreter, PausesAndTheYieldRules) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<int> pauses;  // one per step, up to the wait
    std::string row1;
    std::function<void(StoryRun&)> setup = {};
  };
  const Case cases[] = {
      {"one character a step; % and %0 pause 10, %0 prints its 0", "あ%い%0う%12え\n\\",
       {0, 10, 0, 10, 0, 0, 12, 0, 0, 0}, "  あい0うえ"},
      {"[wait n] ends the step with its pause", "あ[wait 3]い\n\\", {0, 3, 0, 0, 0}, "  あい"},
      {"[delay n] pauses n - 1 after each character", "[delay 3]あい\n\\", {2, 2, 0, 0}, "  あい"},
      {"[delay 0] shows the rest of the line at once", "あ[delay 0]いう\n\\", {0, 0, 0}, "  あいう"},
      {"a negative delay is taken as 1", "[delay -4]あい\n\\", {0, 0, 0, 0}, "  あい"},
      {"a negative pause is none", "あ%-5い\n\\", {0, 0, 0, 0, 0}, "  あい"},
      {"Delay 1 shows a line a step", "あいう\nえ\n\\", {0, 0, 0}, "  あいう",
       [](StoryRun& r) { r.form->settings.Delay = 1; }},
      {"Delay 1 still types out in auto mode", "あい\n\\", {0, 0, 0, 0},  "  あい",
       [](StoryRun& r) {
         r.form->settings.Delay = 1;
         // The case name calls this setting auto mode. The four expected entries show that
         // characters still come one a step under Delay 1.
         r.form->vars.S[26] = 3;
       }},
      {"a click's fast reveal shows the text up to the wait", "あいう\nえ\n\\", {0, 0, 0}, "  あいう",
       [](StoryRun& r) { r.state().FastReveal = true; }},
      {"skipping runs through lines and does not pause", "あ%5い\nう\n\\", {0, 0}, "  あい",
       [](StoryRun& r) { r.state().SkipState = 1; }},
  };
  // Stderr is captured and thrown away, so warnings from the odd values in these cases stay out of
  // the test output.
  for (const Case& c : cases) {
    StoryRun run(c.script);
    run.FirstPass();
    if (c.setup) c.setup(run);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PausesOf(run), c.pauses) << c.name;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.Row(1), c.row1) << c.name;
    // A non-zero WaitKind here also shows that PausesOf stopped at the wait, not at its 100-step
    // cap.
    EXPECT_NE(run.state().WaitKind, 0) << c.name;
  }
}

TEST(Interpreter, ClickWaitMarkOpeningALineFinishesIt) {
  StoryRun run("〓\nあ\n\\");
  run.FirstPass();
  run.RunToWait();
  // A 〓 at the start of a line waits with kind 2. NeedLine stays set, so the click reads the next
  // line, and that line's page end then waits with kind 1.
  EXPECT_EQ(run.state().WaitKind, 2);
  EXPECT_TRUE(run.form->scripts.NeedLine);
  run.ClickAndRun();
  EXPECT_EQ(run.Row(1), "  あ");
  EXPECT_EQ(run.state().WaitKind, 1);
}

TEST(Interpreter, ClickWaitMarkInsideALineGoesOnAfterTheClick) {
  StoryRun run("あ〓い\n\\");
  run.FirstPass();
  run.RunToWait();
  EXPECT_EQ(run.state().WaitKind, 2);
  // Only the text before the 〓 is on the row during the wait; the click puts the rest on the same
  // row.
  EXPECT_EQ(run.Row(1), "  あ");
  run.ClickAndRun();
  EXPECT_EQ(run.Row(1), "  あい");
  EXPECT_EQ(run.state().WaitKind, 1);
}

TEST(Interpreter, WaitKindsAndThePagesTheyRecord) {
  struct Case {
    const char* script;
    int wait_kind;
    int pages;  // page counter afterwards
  };
  const Case cases[] = {
      {"あ\n\\", 1, 1}, {"あ\n~", 4, 1}, {"あ\n+", 5, 0}, {"あ\\", 1, 1}, {"あ▼", 1, 0}, {"あ〓", 2, 0},
  };
  for (const Case& c : cases) {
    StoryRun run(c.script);
    run.FirstPass();
    run.RunToWait();
    EXPECT_EQ(run.state().WaitKind, c.wait_kind) << c.script;
    EXPECT_EQ(run.form->page_history.counter, c.pages) << c.script;
    if (c.pages == 0) continue;
    // The text is read 102 bytes into the saved grid, past the two-space indent that the Row
    // checks show. Because the string_view is built from a char pointer, it stops at the first
    // NUL.
    EXPECT_EQ(SjisToUtf8(std::string_view(run.form->page_history.Page(0).grid.data() + 100 + 2)), "あ") << c.script;
  }
}

TEST(Interpreter, AnEqualsLineRecordsAProvisionalPage) {
  StoryRun run("あ\n=\nい\n\\");
  run.FirstPass();
  run.RunToWait();
  EXPECT_EQ(run.state().WaitKind, 2);
  EXPECT_EQ(run.form->page_history.counter, 0);
  // While the = wait is pending, S[39] is 1 and no page is counted. The click's page end then
  // fills that slot and sets S[39] back to 0.
  EXPECT_EQ(run.form->vars.S[39], 1);
  run.ClickAndRun();
  EXPECT_EQ(run.state().WaitKind, 1);
  EXPECT_EQ(run.form->page_history.counter, 1) << "the page's end took the provisional slot";
  EXPECT_EQ(run.form->vars.S[39], 0);
  EXPECT_EQ(run.Row(2), "  い") << "the click did not clear the page";
}

TEST(Interpreter, WhileSkippingAnEqualsLineIsPassedButAPageEndIsNot) {
  StoryRun run("あ\n=\nい\n\\\nう\n\\");
  run.FirstPass();
  run.state().SkipState = 1;
  run.RunToWait();
  EXPECT_EQ(run.state().WaitKind, 1);
  EXPECT_EQ(run.Row(1), "  あ");
  EXPECT_EQ(run.Row(2), "  い");
  EXPECT_EQ(run.form->page_history.counter, 1);
}

TEST(Interpreter, BlocksAreSkippedUnlessJumpedInto) {
  struct Case {
    const char* name;
    std::string script;
    std::map<int, int> v;  // V index -> value expected
  };
  // V001 stays 0 wherever its assignment sits inside a skipped block, since V values start at 0.
  // The closing }:BLK ends {:blk(x) even though the case and the (x) differ, while a named block
  // whose end name does not match runs to the end of the script.
  const Case cases[] = {
      {"a plain block", "{\n!V001=1\n}\n!V002=1\n", {{1, 0}, {2, 1}}},
      {"a named block holding a plain one", "{:blk(x)\n{\n!V001=1\n}\n!V003=1\n}:BLK\n!V002=1\n",
       {{1, 0}, {2, 1}, {3, 0}}},
      {"a block without its end ends the script", "{\n!V001=1\n", {{1, 0}}},
      {"a named block without its end ends the script", "{:open\n!V001=1\n}:other\n!V002=1\n", {{1, 0}, {2, 0}}},
      {"unknown commands are no-ops", "*nosuch 1\n@nosuch\n!V001=4\n", {{1, 4}}},
  };
  for (const Case& c : cases) {
    StoryRun run(c.script);
    run.FirstPass();
    run.RunToWait();
    // Each script runs out with no wait, so the engine ends idle.
    EXPECT_TRUE(run.Idle()) << c.name;
    for (const auto& [index, value] : c.v) EXPECT_EQ(run.form->vars.V[index], value) << c.name << ", V" << index;
  }
}

TEST(Interpreter, LabelsAndLineSearch) {
  StoryRun run("; see:mid\n!V001=1\n:Mid\n!V002=2\n:end\n");
  run.FirstPass();
  Interpreter& in = run.form->interpreter;
  // Every ":" counts, the first in buffer order wins, case does not matter.
  ASSERT_TRUE(in.GoToLabel("MID"));
  EXPECT_EQ(run.form->scripts.ReadPos, static_cast<int32_t>(std::string("; see:mid").size() + 1));
  run.form->scripts.ReadPos = 40;
  EXPECT_FALSE(in.GoToLabel("nowhere"));
  // A failed lookup leaves ReadPos where it was.
  EXPECT_EQ(run.form->scripts.ReadPos, 40);
  // FindLineStartingWith counts only a : at the start of a line. The lines begin at 0, 10, 18
  // (:Mid), 23 and 31 (:end), so a search from 19 finds 31, and one from 32 finds none.
  EXPECT_EQ(in.FindLineStartingWith(0, ':'), 18);
  EXPECT_EQ(in.FindLineStartingWith(19, ':'), 31);
  EXPECT_EQ(in.FindLineStartingWith(32, ':'), Interpreter::kNoLine);
}

TEST(Interpreter, ACalledScriptReturnsAtItsEndAsEndDoes) {
  StoryRun run("!V001=1\n!V002=1\n\\", {{"sub", "!V003=3\n"}});
  run.FirstPass();
  Interpreter& in = run.form->interpreter;
  // As `call sub` would after the first line.
  run.form->scripts.ReadPos = 8;
  ASSERT_TRUE(in.PushCaller());
  ASSERT_TRUE(run.form->LoadScript("sub", 1));
  in.SetCurrentScriptName("sub");
  ++run.state().CallDepth;
  // Running off the end of sub pops the caller, so the depth and both script names are back at
  // main.
  run.RunToWait();  // the sub script runs off its end: back in main
  EXPECT_EQ(run.state().CallDepth, 0);
  EXPECT_STREQ(run.state().CurrentScriptName.data(), "main");
  EXPECT_STREQ(run.form->scripts.LoadedScriptName.data(), "main");
  run.RunToWait();
  // V001 is still 0 because main resumed at the saved offset 8 rather than at its start, where
  // V001=1 sits.
  EXPECT_EQ(run.form->vars.V[1], 0) << "main went on after the call, not from its start";
  EXPECT_EQ(run.form->vars.V[2], 1);
  EXPECT_EQ(run.form->vars.V[3], 3);
}

TEST(Interpreter, ATenthNestedCallIsRefusedWithAWarning) {
  StoryRun run("\\");
  run.FirstPass();
  // A depth equal to kCallStackSize means every slot is taken, so PushCaller refuses and its
  // warning names the current script.
  run.state().CallDepth = kCallStackSize;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(run.form->interpreter.PushCaller());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("call refused"), std::string::npos) << err;
  EXPECT_NE(err.find("script main"), std::string::npos) << "names the script: " << err;
}

TEST(Interpreter, OverLongLinesAndNamesAreCutAtACharacter) {
  std::string long_line;
  for (int i = 0; i < 1100; ++i) long_line += "あ";  // 2,200 bytes
  std::string long_name;
  for (int i = 0; i < 40; ++i) long_name += "名";  // 80 bytes
  StoryRun run(">" + long_name + "\n" + long_line + "\n\\");
  run.FirstPass();
  testing::internal::CaptureStderr();
  // One step reads the name line and the first character of the long line, so both length warnings
  // appear. The name of 80 bytes is cut to 62 and the line of 2,200 to 2,046, both even counts, so
  // no two-byte character is split.
  run.form->interpreter.RunScriptStep();  // the name, then the long line's first character
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("longer than 63 bytes"), std::string::npos) << err;
  EXPECT_NE(err.find("longer than 2047 bytes"), std::string::npos) << err;
  EXPECT_EQ(std::string(run.state().NameBuffer.data()).size(), 62u);
  EXPECT_EQ(std::string(run.state().LineBuffer.data()).size(), 2046u);
}

TEST(Interpreter, HalfACharacterAtTheEndOfALineIsDropped) {
  StoryRun run("\\");
  run.FirstPass();
  InterpreterState& st = run.state();
  std::snprintf(st.LineBuffer.data(), st.LineBuffer.size(), "\x82\xA0\x82");  // あ and a lone lead byte
  st.LinePos = 0;
  // With NeedLine false, the steps read the hand-filled LineBuffer from LinePos 0 instead of
  // loading a script line.
  run.form->scripts.NeedLine = false;
  testing::internal::CaptureStderr();
  // Four steps put あ on the row, then drop the trailing lead byte with a "cut off" warning, so the
  // backlog holds only あ.
  for (int i = 0; i < 4; ++i) run.form->interpreter.RunScriptStep();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cut off"), std::string::npos);
  EXPECT_EQ(run.Row(1), "  あ");
  EXPECT_EQ(run.Backlog(), std::vector<std::string>{"あ"});
}

TEST(Interpreter, AStateRestoredDamagedStaysInsideItsBuffers) {
  StoryRun run("\\");
  run.FirstPass();
  InterpreterState& st = run.state();
  struct Case {
    int32_t line_pos;
    int32_t expansion;
  };
  // Each pair puts LinePos and ExpansionText beyond, before or at the last valid index of buffers
  // that hold no NUL. No value is compared for these cases: the test asks only that up to eight
  // steps finish.
  for (const Case& c : {Case{9999, 62}, Case{-4, 63}, Case{2047, -1}, Case{2046, 64}}) {
    st.LineBuffer.fill('\x82');  // no NUL anywhere
    st.ExpansionBuffer.fill('\x82');
    st.LinePos = c.line_pos;
    st.ExpansionText = c.expansion;
    st.CallDepth = 0;
    run.form->scripts.NeedLine = false;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 8 && st.WaitKind == 0; ++i) run.form->interpreter.RunScriptStep();
    testing::internal::GetCapturedStderr();
    // The wait is cleared so the next case's steps run.
    st.WaitKind = 0;
  }
  st.CallDepth = 77;
  testing::internal::CaptureStderr();
  run.form->interpreter.ReturnFromCall();
  testing::internal::GetCapturedStderr();
  // A depth of 77, far past the stack, ends at kCallStackSize - 1 after one return.
  EXPECT_EQ(st.CallDepth, kCallStackSize - 1);
}

// A scene change that showed its frame without waiting (a cut, an effect
// that shows nothing, any effect while fast graphics is on) ends the step as
// a line that waits would; one that waited does not.
TEST(Interpreter, AStepEndsAfterASceneChangeThatDidNotWait) {
  const struct {
    const char* name;
    const char* effect;
    bool fast_graphics;
    // V001 after one step shows where that step ended. With the crossfade, the step goes on to
    // V001=2 and stops at the later cut. With a cut, it stops right after V001=1.
    int32_t after_one_step;  // V001 after the first step
  } cases[] = {
      {"a crossfade", "1", false, 2},
      {"a cut", "4", false, 1},
      {"an effect that shows nothing", "50", false, 1},
      {"a crossfade under fast graphics", "1", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRun run(std::string("!V001=1\n*gra ABG,") + c.effect + "\n!V001=2\n*gra ABG,4\n!V001=3\n\\");
    Surface picture(800, 600);
    run.SetPictures({{"ABG", picture}});
    // The GMode setting of 1 is how these cases turn fast graphics on.
    if (c.fast_graphics) run.SetSetting("GMode", 1);
    run.FirstPass();
    run.form->interpreter.RunScriptStep();
    EXPECT_EQ(run.form->vars.V[1], c.after_one_step);
    run.RunToWait();
    EXPECT_EQ(run.form->vars.V[1], 3) << "the next steps go on where the step ended";
  }
}

// Once the engine closes or the host wants the program to end, a step runs
// no further line: a loop of cuts (no waiting, no input) ends with it.
TEST(Interpreter, AStepRunsNoLineOnceAQuitIsPending) {
  StoryRun run(":a\n!V001=V001+1\n*go a\n");
  run.FirstPass();
  run.form->interpreter.RunScriptStep();
  // V001 counts passes of the loop. The step stops at its line budget, and each pass takes two
  // lines of that budget.
  EXPECT_EQ(run.form->vars.V[1], Interpreter::kLinesPerStep / 2) << "a loop hands the thread back after its budget";
  run.form->gates.QuitRequested = true;
  run.form->interpreter.RunScriptStep();
  // With QuitRequested set, the next step runs no line, so V001 does not change.
  EXPECT_EQ(run.form->vars.V[1], Interpreter::kLinesPerStep / 2);

  // EXITGAME (capitals, "@") closes the game once asked: nothing after it runs.
  StoryRun closing("!V001=1\n@EXITGAME\n!V001=2\n");
  closing.FirstPass();
  testing::internal::CaptureStderr();
  closing.RunToWait();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(closing.form->Closed()) << err;
  // V001 stays 1, so the line after @EXITGAME never ran. The captured stderr is printed only if
  // the close check fails.
  EXPECT_EQ(closing.form->vars.V[1], 1);
}

TEST(Interpreter, TraceModeRunsALineAStepThenHolds) {
  StoryRun run("!V001=1\n!V002=1\n\\");
  run.FirstPass();
  run.state().TraceMode = true;
  run.form->interpreter.RunScriptStep();
  EXPECT_EQ(run.form->vars.V[1], 1);
  EXPECT_EQ(run.form->vars.V[2], 0);
  // Only the first line ran. The HoldCounter of -1 is what holds the interpreter before the second
  // line.
  EXPECT_EQ(run.state().HoldCounter, -1);
}

}  // namespace
}  // namespace tallow
