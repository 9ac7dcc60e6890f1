// The commands that steer the script on a headless engine: jumps, calls and
// returns, conditions, case constructs, waits, marks and the state commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/web_address.h"
#include "script/script_jumps.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

/// Runs `main` (with other scripts) until its first click wait or its end.
struct Ran {
  // The setup callback runs after FirstPass and before RunToWait, so any variables it sets are
  // already in place when the first script line executes.
  explicit Ran(const std::string& main, std::map<std::string, std::string> scripts = {},
               const std::function<void(StoryRun&)>& setup = {})
      : run(main, std::move(scripts)) {
    run.FirstPass();
    if (setup) setup(run);
    run.RunToWait();
  }
  // Reads V variable i straight from form->vars; the cast to size_t means callers must pass a
  // non-negative index.
  int32_t V(int i) const { return run.form->vars.V[static_cast<size_t>(i)]; }
  StoryRun run;
};

// V009 == 9 proves control left the construct, and V001 tells which branch ran; 0 means no branch
// ran.
TEST(FlowCommands, CaseConstructsAndConditionsRunTheRightLines) {
  // Each script sets V001 to say which branch ran and V009 = 9 once it goes
  // on after the construct.
  const std::string three_cases = "{\n!V001=10\n{\n!V001=20\n{\n!V001=30\n}\n!V009=9\n\\";
  // One table row: the script, the V001 expected after it, and an optional setup applied after the
  // first pass.
  struct Case {
    const char* name;
    std::string script;
    int32_t v1;
    std::function<void(StoryRun&)> setup = {};
  };
  // For example, "cjmp V002+1" with V002 = 1 picks case 2 and sets V001 = 30, while indexes 5 and
  // -1 fall outside 0..2 and leave V001 at 0.
  const Case cases[] = {
      {"cjmp 1 runs only the second case", "*cjmp 1\n" + three_cases, 20},
      {"cjmp 0 runs the first case", "*cjmp 0\n" + three_cases, 10},
      {"cjmp 5 of three cases skips them all", "*cjmp 5\n" + three_cases, 0},
      {"cjmp -1 skips them all", "*cjmp -1\n" + three_cases, 0},
      {"cjmp takes an expression", "!V002=1\n*cjmp V002+1\n" + three_cases, 30},
      {"a bare cjmp branches on S006", "*cjmp\n" + three_cases, 20,
       [](StoryRun& r) { r.form->vars.S[6] = 1; }},
      {"if true runs an assignment at once", "*if (1==1) !V001=7\n!V009=9\n\\", 7},
      {"if true runs a command", "*if (1==1) *calc V001=8\n!V009=9\n\\", 8},
      {"if true jumps to a label", "*if (V003==0) skip\n!V001=1\n:skip\n!V009=9\n\\", 0},
      {"if false goes on with the next line", "*if (1==2) skip\n!V001=1\n:skip\n!V009=9\n\\", 1},
      {"go jumps", "*go there\n!V001=1\n:there\n!V001=2\n!V009=9\n\\", 2},
      {"a missing label goes on after go", "*go nowhere\n!V001=3\n!V009=9\n\\", 3},
      {"calc assigns", "*calc V001=4;V009=9\n\\", 4},
      {"end at the outermost level does nothing", "*end\n!V001=5\n!V009=9\n\\", 5},
  };
  // Every row builds a fresh Ran, so no variable carries over from one case to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stderr is captured and thrown away because some rows, such as the missing label, print a
    // problem line.
    testing::internal::CaptureStderr();
    Ran ran(c.script, {}, c.setup);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran.V(1), c.v1);
    EXPECT_EQ(ran.V(9), 9) << "the script goes on after the command";
  }
}

// sub adds one to V002 and ends before it can set V003 = 99, so V003 staying 0 shows that end
// returned at once; other's click wait sits after the label half.
TEST(FlowCommands, CallsChainsAndReturns) {
  const std::map<std::string, std::string> scripts = {
      {"sub", "!V002=V002+1\n*end\n!V003=99\n"},
      {"other", "!V004=1\n:half\n!V005=1\n\\"},
  };
  {
    SCOPED_TRACE("call runs the script and end comes back after the call");
    // After the return, main's next line runs and CallDepth is back at 0.
    Ran ran("*call sub\n!V001=1\n\\", scripts);
    EXPECT_EQ(ran.V(2), 1);
    EXPECT_EQ(ran.V(3), 0);
    EXPECT_EQ(ran.V(1), 1);
    EXPECT_EQ(ran.run.state().CallDepth, 0);
  }
  {
    SCOPED_TRACE("call $2 calls the script named in string variable 2");
    // The setup fills string variable 2 before main runs, so the call resolves its target only at
    // run time.
    Ran ran("*call $2\n!V001=1\n\\", scripts, [](StoryRun& r) { r.form->vars.SetString(2, "sub"); });
    EXPECT_EQ(ran.V(2), 1);
    EXPECT_EQ(ran.V(1), 1);
  }
  {
    SCOPED_TRACE("call with a label starts there");
    // Starting at half skips !V004=1. The run stops at other's click wait while the call is still
    // open, so the depth is 1 and the current script is "other".
    Ran ran("*call other:half\n\\", scripts);
    EXPECT_EQ(ran.V(4), 0);
    EXPECT_EQ(ran.V(5), 1);
    EXPECT_EQ(ran.run.state().CallDepth, 1);
    EXPECT_STREQ(ran.run.state().CurrentScriptName.data(), "other");
  }
  {
    SCOPED_TRACE("chain abandons the call stack");
    // main calls sub, and sub chains to other from its start, so V004 gets set. Depth 0 shows the
    // chain dropped the call from main, and V001 staying 0 shows nothing returned to main before
    // other's wait.
    Ran ran("*call sub\n*chain other:half\n!V001=1\n\\",
            {{"sub", "*chain other\n"}, {"other", "!V004=1\n:half\n!V005=1\n\\"}});
    EXPECT_EQ(ran.run.state().CallDepth, 0);
    EXPECT_EQ(ran.V(4), 1);
    EXPECT_EQ(ran.V(1), 0);
  }
  {
    SCOPED_TRACE("a missing script leaves the depth and the script goes on");
    testing::internal::CaptureStderr();
    // The failed call pushes nothing onto the call stack, runs main's next line, and names the
    // missing script on stderr.
    Ran ran("*call nothing\n!V001=1\n\\", scripts);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran.run.state().CallDepth, 0);
    EXPECT_EQ(ran.V(1), 1);
    EXPECT_NE(err.find("nothing"), std::string::npos) << err;
  }
  {
    SCOPED_TRACE("a chain to a missing script changes nothing: end still returns");
    testing::internal::CaptureStderr();
    // The failed chain leaves sub running with its call intact, so !V002=1 runs and the *end
    // inside sub still returns to main.
    Ran ran("*call sub\n!V001=1\n\\", {{"sub", "*chain nothing\n!V002=1\n*end\n"}});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran.V(2), 1) << "the line after the chain runs";
    EXPECT_EQ(ran.V(1), 1) << "the end returned to main";
    EXPECT_EQ(ran.run.state().CallDepth, 0);
    EXPECT_STREQ(ran.run.state().CurrentScriptName.data(), "main");
    EXPECT_NE(err.find("chain: no script \"nothing\""), std::string::npos) << err;
  }
}

// A load or a return to the title must not print the rest of a name that was
// being inserted when it came, whether the script loads or not.
TEST(FlowCommands, LoadingAScriptDropsInsertedTextStillToPrint) {
  // Both the script that exists and the missing one run through the same check.
  for (const char* script : {"other", "missing"}) {
    SCOPED_TRACE(script);
    Ran ran("\\", {{"other", "\\"}});
    InterpreterState& st = ran.run.form->interpreter.state;
    // Copies "ABC" together with its terminator (four bytes), then sets ExpansionText to 1, so
    // "BC" is still to print. After the load, the byte at the print position has to be the
    // terminator.
    std::copy_n("ABC", 4, st.ExpansionBuffer.begin());
    st.ExpansionText = 1;
    testing::internal::CaptureStderr();
    ran.run.form->LoadScript(script, 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(st.ExpansionBuffer[static_cast<size_t>(st.ExpansionText)], '\0');
  }
}

// Loops that never wait still give the thread back: the run time, a close
// request and its question come through.
TEST(FlowCommands, LoopsThatNeverWaitLetTheEngineClose) {
  // Each loop has no wait in it. Start is given a 3000 ms run time plus an event list carrying a
  // close request and an answer to its question.
  for (const char* loop : {":a\n*go a\n", ":a\n*if (1=1) *go a\n", ":a\n!V001=V001+1\n*go a\n"}) {
    SCOPED_TRACE(loop);
    StoryRun run(loop);
    run.Start(3000, "1000 close\n1000 answer ok\n");
    EXPECT_TRUE(run.form->Closed());
    // A tick count below 3000 shows the loop let those events through before the run time ran out.
    EXPECT_LT(run.platform->TickCount(), 3000u) << "closed by the question, not by the run time";
  }
}

// The hold values fit 30 ms per pass: 300 / 30 = 10 passes, while 29 ms makes no whole pass and
// becomes -1, a hold until a click.
TEST(FlowCommands, SleepHoldsForPassesOrAClick) {
  struct Case {
    const char* name;
    const char* line;
    int32_t hold;
    std::function<void(StoryRun&)> setup = {};
  };
  const Case cases[] = {
      {"29 ms rounds to nothing: until a click", "*sleep 29", -1},
      {"300 ms holds ten passes", "*sleep 300", 10},
      {"skipping ignores it", "*sleep 300", 0, [](StoryRun& r) { r.state().SkipState = 1; }},
      {"auto mode ignores it", "*sleep 300", 0, [](StoryRun& r) { r.form->vars.S[26] = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRun run(std::string(c.line) + "\n!V001=1\n\\");
    run.FirstPass();
    if (c.setup) c.setup(run);
    // Runs a single step instead of running to a wait, so HoldCounter is read before any pass can
    // count it down.
    run.form->interpreter.RunScriptStep();
    EXPECT_EQ(run.state().HoldCounter, c.hold);
    // In every row with a nonzero hold, including -1, the step stops at the sleep and !V001=1 does
    // not run; with hold 0 it runs in the same step.
    EXPECT_EQ(run.form->vars.V[1], c.hold == 0 ? 1 : 0) << "a hold ends the step";
  }
}

TEST(FlowCommands, MarksStopSkippingAtUnreadText) {
  // Both marks use number 5. The first meets it unread and the second meets it already read.
  StoryRun run("*mark 5\n!V001=1\n*mark 5\n!V002=1\n\\");
  run.FirstPass();
  run.state().SkipState = 1;
  // S060 is set to 2 before the run; the test expects the first, unread mark to clear it and to
  // stop skipping.
  run.form->vars.S[60] = 2;
  run.RunToWait();
  EXPECT_TRUE(run.form->play.ReadMarks.Test(5));
  EXPECT_EQ(run.state().SkipState, 0) << "a new mark with Seen on stops skipping";
  EXPECT_EQ(run.form->vars.S[60], 0);
  EXPECT_TRUE(run.form->play.AlreadyRead) << "the second mark was read already";

  // A mark already read leaves skipping on.
  StoryRun again("*mark 7\n!V001=1\n\\");
  again.FirstPass();
  // Mark 7 is recorded as read before the run, so reaching it does not stop skipping.
  again.form->play.ReadMarks.Set(7);
  again.state().SkipState = 1;
  again.RunToWait();
  EXPECT_EQ(again.state().SkipState, 1);
}

TEST(FlowCommands, StateCommands) {
  {
    SCOPED_TRACE("string, title and backto");
    // The stored texts are compared after SjisToUtf8, so the engine holds them as Shift-JIS bytes;
    // the byte counts in the comment below are Shift-JIS bytes.
    Ran ran("*string 3 灯台\n*title 一　手紙\n!V001=1\n*backto\n\\");
    EXPECT_EQ(SjisToUtf8(std::string(ran.run.form->vars.String(3))), "灯台");
    EXPECT_EQ(SjisToUtf8(ran.run.form->play.SaveTitle.data()), "一　手紙");
    // "*string 3 灯台", "*title 一　手紙" and "!V001=1" take 15, 16 and 8 bytes.
    EXPECT_EQ(ran.run.form->vars.S[10], 39) << "backto keeps its own line's start";
  }
  {
    SCOPED_TRACE("a title longer than 63 bytes is cut");
    // 100 bytes go in and only the first 63 are kept in SaveTitle.
    Ran ran("*title " + std::string(100, 'x') + "\n\\");
    EXPECT_EQ(std::string(ran.run.form->play.SaveTitle.data()), std::string(63, 'x'));
  }
  {
    SCOPED_TRACE("gameinit clears F, T and V and seeds V200..V202 from G6..G8");
    // Every variable is set on the same line before *gameinit runs, so the checks see only what
    // gameinit left behind.
    Ran ran("!F001=1;T0002=1;V003=3;G6=6;G7=7;G8=8\n*gameinit\n\\");
    const Variables& vars = ran.run.form->vars;
    EXPECT_FALSE(vars.F.Test(1));
    EXPECT_FALSE(vars.T.Test(2));
    EXPECT_EQ(vars.V[3], 0);
    EXPECT_EQ(vars.V[200], 6);
    EXPECT_EQ(vars.V[201], 7);
    EXPECT_EQ(vars.V[202], 8);
  }
  {
    SCOPED_TRACE("rec clears F and V and starts recording choices");
    // With S161 at 0, rec turns recording on (S161 = 1), resets S162 and S163 to 0, and records
    // the current script name.
    Ran ran("!F001=1;V003=3;S162=4;S163=2\n*rec\n\\");
    const Variables& vars = ran.run.form->vars;
    EXPECT_FALSE(vars.F.Test(1));
    EXPECT_EQ(vars.V[3], 0);
    EXPECT_EQ(vars.S[161], 1);
    EXPECT_EQ(vars.S[162], 0);
    EXPECT_EQ(vars.S[163], 0);
    EXPECT_STREQ(ran.run.form->play.RecollectionScript.data(), "main");
  }
  {
    SCOPED_TRACE("rec while replaying keeps the record and rewinds it");
    // With S161 = 2, rec leaves S161 and S162 as they are and only resets S163 to 0.
    Ran ran("!S161=2;S162=4;S163=2\n*rec\n\\");
    EXPECT_EQ(ran.run.form->vars.S[161], 2);
    EXPECT_EQ(ran.run.form->vars.S[162], 4);
    EXPECT_EQ(ran.run.form->vars.S[163], 0);
  }
  {
    SCOPED_TRACE("gameclr counts clears in the fixed place");
    testing::internal::CaptureStderr();
    // Two gameclr lines give S100 = 2, which shows each one adds one rather than setting a flag.
    Ran ran("*gameclr\n*gameclr\n\\");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran.run.form->vars.S[100], 2);
    EXPECT_TRUE(ran.run.form->vars.E.Test(999));
  }
}

// Only http, https and mailto addresses with something after the scheme are accepted; a blank, a
// newline, an empty string or any other scheme is refused.
TEST(FlowCommands, WebOpensOnlyWebAndMailAddresses) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/", true},  {"HTTP://example.org", true},      {"mailto:someone@example.org", true},
      {"http://", false},              {"file:///etc/passwd", false},     {"/usr/bin/xterm", false},
      {"--help", false},               {"https://a b", false},            {"javascript:alert(1)", false},
      {"", false},                     {"https://ok\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableWebAddress(c.address), c.opened) << c.address;

  // The headless run reports each address it opens on stderr as "[open] address", which the checks
  // below search for.
  StoryRun run("*web https://example.org/\n*web file:///etc/passwd\n\\");
  run.FirstPass();
  testing::internal::CaptureStderr();
  run.RunToWait();
  run.RunToWait();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[open] https://example.org/"), std::string::npos) << err;
  EXPECT_EQ(err.find("[open] file:"), std::string::npos) << err;
}

// Counts every occurrence of what in text, overlapping ones included, because each search resumes
// one byte after the last hit: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A document of the game folder opens in the desktop's program for it; a
// program, a launcher, a name outside the folder or a missing file does not.
TEST(FlowCommands, WebOpensDocumentsOfTheGameFolderOnly) {
  struct Case {
    const char* name;
    bool document;
  };
  // Extensions are matched without regard to case (HTML, Jpg), and only the last one counts, so
  // x.txt.sh is refused as a shell script; a backslash in a name is accepted.
  const Case cases[] = {{"manual.HTML", true}, {"a\\b.pdf", true},   {"run.desktop", false},
                        {"setup.exe", false},  {"start.sh", false},    {"readme", false},
                        {"x.txt.sh", false},   {"picture.Jpg", true}};
  for (const Case& c : cases) EXPECT_EQ(IsOpenableGameDocument(c.name), c.document) << c.name;

  StoryRun run("*web manual\\readme.html\n*web run.desktop\n*web ..\\outside.txt\n*web missing.txt\n\\");
  test_support::WriteBytes(run.Game() + "/manual/readme.html", std::vector<uint8_t>{'<', 'p', '>'});
  test_support::WriteBytes(run.Game() + "/run.desktop", std::vector<uint8_t>{'x'});
  test_support::WriteBytes(run.folder.Sub("outside.txt"), std::vector<uint8_t>{'x'});
  run.FirstPass();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) run.RunToWait();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[open] " + run.Game() + "/manual/readme.html"), std::string::npos) << err;
  // Exactly one open shows the existing outside.txt and run.desktop were both refused.
  EXPECT_EQ(Count(err, "[open]"), 1u) << err;
  // The refused launcher and the missing file are each named on stderr.
  EXPECT_NE(err.find("\"run.desktop\""), std::string::npos) << err;
  EXPECT_NE(err.find("web: \"missing.txt\""), std::string::npos) << err;
}


// Both scripts ask for the same address many times a second on the engine's clock, and the limit
// caps the opens at about one per second.
TEST(FlowCommands, WebOpensAtMostOnceASecondOnTheEngineClock) {
  // Scripts that ask for an address over and over, on the virtual clock:
  // ten times a second, and as fast as the interpreter runs.
  const struct {
    const char* name;
    const char* script;
    uint32_t run_for;
  } cases[] = {
      {"every 100 ms for 5 s", ":top\n*web https://example.org/\n*sleep 100\n*go top\n", 5000},
      {"a loop that never waits, for 2 s", ":top\n*web https://example.org/\n*go top\n", 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRun run(c.script);
    testing::internal::CaptureStderr();
    run.Start(c.run_for);
    const std::string err = testing::internal::GetCapturedStderr();
    const size_t opens = Count(err, "[open] https://example.org/");
    // The bounds allow one open more or fewer than whole seconds of run time: 4 to 6 opens for
    // 5000 ms and 1 to 3 for 2000 ms.
    EXPECT_GE(opens, c.run_for / 1000 - 1) << err.substr(0, 2000);
    EXPECT_LE(opens, c.run_for / 1000 + 1) << err.substr(0, 2000);
    // One line for the first refusal after each open, not one per ask.
    EXPECT_LE(Count(err, "at most one address a second"), opens) << err.substr(0, 2000);
  }
}

// A failing line in a loop that never waits says what is wrong once, then
// how often it failed (here at the end of the run), however fast it loops.
TEST(FlowCommands, AFailingLineInALoopIsReportedOnceThenCounted) {
  // Each problem text is the message the engine prints for the failing line when it first fails.
  const struct {
    const char* line;
    const char* problem;
  } cases[] = {
      {"*go nolabel", "go: no label \"nolabel\""},
      {"*chain nosuch", "chain: no script \"nosuch\""},
      {"*cv NOPE", "the page's voice list is full"},
      {"*gra ANOPE,0", "background \"ANOPE\" not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The prefix ":a\n" is 3 bytes, so the failing line starts at byte 3, the position the count
    // line names.
    StoryRun run(std::string(":a\n") + c.line + "\n*go a\n");
    testing::internal::CaptureStderr();
    run.Start(1000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, c.problem), 1u) << err.substr(0, 2000);
    EXPECT_EQ(Count(err, "more problems (script main, line at byte 3)"), 1u) << err.substr(0, 2000);
    // "(script main" appears twice, once in the first report and once in the final count line, so
    // no other report slipped in between.
    EXPECT_EQ(Count(err, "(script main"), 2u) << err.substr(0, 2000);
  }
}

// Click waits separate the four web lines, so each click runs exactly one *web.
TEST(FlowCommands, WebOpensNothingWhileTheWindowIsInTheBackground) {
  StoryRun run("*web https://example.org/a\n\\\n*web https://example.org/b\n\\\n"
               "*web https://example.org/c\n\\\n*web https://example.org/d\n\\\n");
  run.FirstPass();
  testing::internal::CaptureStderr();
  // FormActivate(false) puts the window in the background, so the first address is refused even
  // though no earlier open exists.
  run.form->FormActivate(false);
  run.RunToWait();  // a: in the background
  run.form->FormActivate(true);
  run.ClickAndRun();  // b: opened
  run.platform->Sleep(500);
  run.ClickAndRun();  // c: half a second later
  run.platform->Sleep(500);
  run.ClickAndRun();  // d: a second after b
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("[open] https://example.org/a"), std::string::npos) << err;
  EXPECT_NE(err.find("in the background"), std::string::npos) << err;
  EXPECT_NE(err.find("[open] https://example.org/b"), std::string::npos) << err;
  EXPECT_EQ(err.find("[open] https://example.org/c"), std::string::npos) << err;
  EXPECT_NE(err.find("[open] https://example.org/d"), std::string::npos) << err;
}

// ParseScriptTarget is given the line, the start offset 6 (just past "*call "), and a byte limit.
TEST(FlowCommands, ScriptTargetsSplitAtABlankOrAColon) {
  struct Case {
    const char* line;
    size_t limit;
    const char* name;
    const char* label;
  };
  // A blank ends the name and drops the rest, but the text after a colon is kept as the label,
  // blanks included. With limit 9 and start 6 only bytes 6..8 ("abc") are read, and on a bare
  // "*call" the start lies past the end, so both parts are empty.
  const Case cases[] = {
      {"*call sub", 100, "sub", ""},
      {"*call sub:lab el", 100, "sub", "lab el"},
      {"*call sub extra", 100, "sub", ""},
      {"*call :x", 100, ":x", ""},  // the first byte always belongs to the name
      {"*call abcdefgh", 9, "abc", ""},
      {"*call", 100, "", ""},
  };
  for (const Case& c : cases) {
    const ScriptTarget t = ParseScriptTarget(c.line, 6, c.limit);
    EXPECT_EQ(t.name, c.name) << c.line;
    EXPECT_EQ(t.label, c.label) << c.line;
  }
}

}  // namespace
}  // namespace tallow
