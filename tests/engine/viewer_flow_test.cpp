// The story around the gallery and the tree, from inside a called script:
// a replayed scene's `vend` restores the caller's call stack and view, a
// view left goes on after `viewer`, and a tree target that cannot be loaded
// leaves the story where it was.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/tform1.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// One scene view: cell 1 at (100, 100), 50 x 50, replays K_A (flag E5);
// EXIT at (700, 500)-(780, 560).
constexpr const char* kView =
    ":VIEW_2\nTYPE:1\nMUSIC:3\nTHM_SIZE:50,50\n1:100,100\nEXIT:700,500,780,560\n}\n1:5,K_A,A\n}\n";

// Interpreter steps as the frame loop would take them: until a wait, the
// script's end, a screen of its own or an open interaction.
void Step(StoryRun& run) {
  TForm1& f = *run.form;
  for (int i = 0; i < 5000; ++i) {
    const InterpreterState& st = f.interpreter.state;
    if (st.WaitKind != 0 || run.Idle() || f.gates.GameMode != kModeStory || st.InteractionMode != 0) return;
    f.interpreter.RunScriptStep();
  }
}

std::string Name(const std::array<char, kScriptNameBytes>& name) { return name.data(); }

TEST(ViewerFlow, ReplayFromACalledScriptReturnsToTheViewWithTheCallStack) {
  StoryRun run("*call sub\n!V001=7\n\\", {{"sub", "*viewer VIEW_2\n!V002=1\n*end\n"},
                                         {"view", kView},
                                         {"k_a", "!V003=1\n*vend\n!V004=1\n"}});
  testing::internal::CaptureStderr();
  run.FirstPass();
  run.form->vars.E.Set(5);
  Step(run);
  TForm1& f = *run.form;
  ASSERT_EQ(f.gates.GameMode, kModeGallery);
  ASSERT_EQ(f.interpreter.state.CallDepth, 1);
  EXPECT_EQ(f.vars.S[3], 3) << "the view's music";

  f.ModeScreenMouse(MouseAction::Down, MouseButton::Left, 120, 120);
  EXPECT_EQ(f.play.SceneOrigin, 1);
  EXPECT_EQ(f.gates.GameMode, kModeStory);
  EXPECT_EQ(f.interpreter.state.CallDepth, 0);
  EXPECT_EQ(Name(f.interpreter.state.CurrentScriptName), "K_A");
  EXPECT_TRUE(f.menus.Find(kMenuN2)->visible);

  f.frame_effects.Frames().count = 2;  // the scene left a frame background running
  Step(run);
  EXPECT_FALSE(f.EffectAnimationActive()) << "the scene's frame background ends with it";
  EXPECT_EQ(f.vars.V[3], 1);
  EXPECT_EQ(f.vars.V[4], 0) << "vend ended the scene";
  EXPECT_EQ(f.play.SceneOrigin, 0);
  EXPECT_EQ(f.gates.GameMode, kModeGallery);
  EXPECT_EQ(f.interpreter.state.CallDepth, 1);
  EXPECT_EQ(Name(f.interpreter.state.CurrentScriptName), "sub");
  EXPECT_EQ(std::string(f.interpreter.state.CallStack[0].script.data()), "main");
  EXPECT_FALSE(f.menus.Find(kMenuN2)->visible);

  f.ModeScreenMouse(MouseAction::Down, MouseButton::Left, 710, 510);
  EXPECT_EQ(f.gates.GameMode, kModeStory);
  EXPECT_EQ(f.vars.S[0], 1);
  Step(run);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.vars.V[2], 1) << "the called script went on after viewer";
  EXPECT_EQ(f.vars.V[1], 7) << "and its end came back to main";
}

TEST(ViewerFlow, ASceneThatCannotLoadKeepsTheViewUp) {
  StoryRun run("*viewer VIEW_2\n!V001=1\n\\", {{"view", kView}});
  testing::internal::CaptureStderr();
  run.FirstPass();
  run.form->vars.E.Set(5);
  Step(run);
  TForm1& f = *run.form;
  ASSERT_EQ(f.gates.GameMode, kModeGallery);
  f.ModeScreenMouse(MouseAction::Down, MouseButton::Left, 120, 120);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.gates.GameMode, kModeGallery);
  EXPECT_EQ(f.play.SceneOrigin, 0);
  EXPECT_EQ(Name(f.interpreter.state.CurrentScriptName), "main");
  EXPECT_NE(err.find("no script \"K_A\" to replay"), std::string::npos) << err;
}

TEST(ViewerFlow, AMissingViewOpensNothingAndTheStoryGoesOn) {
  StoryRun run("*viewer NOPE\n!V001=1\n\\", {{"view", kView}});
  testing::internal::CaptureStderr();
  run.FirstPass();
  Step(run);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.form->gates.GameMode, kModeStory);
  EXPECT_EQ(run.form->vars.V[1], 1);
  EXPECT_NE(err.find("no view \"NOPE\""), std::string::npos) << err;
}

TEST(ViewerFlow, TreeTargetThatCannotLoadLeavesTheStoryAsItWas) {
  StoryRun run("*seltree 0\n!V001=1\n\\", {{"seltree", "Gone,1,nowhere:x\nALLEND\n"}});
  testing::internal::CaptureStderr();
  run.FirstPass();
  Step(run);
  TForm1& f = *run.form;
  ASSERT_EQ(f.interpreter.state.InteractionMode, kSelectionTreeMode);
  f.InteractionMouse(MouseAction::Move, MouseButton::Left, 200, 370);
  EXPECT_EQ(f.selection_tree.target(), "nowhere:x");
  f.InteractionMouse(MouseAction::Down, MouseButton::Left, 200, 370);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.interpreter.state.InteractionMode, 0);
  EXPECT_EQ(f.interpreter.state.CallDepth, 0);
  EXPECT_EQ(Name(f.interpreter.state.CurrentScriptName), "main");
  EXPECT_NE(err.find("no script \"nowhere\""), std::string::npos) << err;
  Step(run);
  EXPECT_EQ(f.vars.V[1], 1) << "the story goes on after seltree";
}

// A view whose EXIT is missing or lies off the screen is still left: the
// right button and Escape back out of any view, and the story goes on.
TEST(ViewerFlow, AViewWithoutAReachableExitIsLeftByTheRightButtonOrEscape) {
  const struct {
    const char* name;
    const char* exit_line;
    const char* input;
  } cases[] = {
      {"no EXIT line, a right click", "", "1000 click 400 300 right\n"},
      {"EXIT off the screen, Escape", "EXIT:-100,-100,-50,-50\n", "1000 key Escape\n"},
      {"no EXIT line, X", "", "1000 char X\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string view = std::string(":VIEW_1\nTYPE:0\nTHM_SIZE:50,50\n1:100,100\n") + c.exit_line + "}\n}\n";
    StoryRun run("*viewer VIEW_1\n!V001=1\n\\", {{"view", view}});
    run.Start(3000, c.input);
    EXPECT_EQ(run.form->gates.GameMode, kModeStory);
    EXPECT_EQ(run.form->vars.V[1], 1) << "the story went on after viewer";
  }
}

TEST(ViewerFlow, SeltreeWithoutADefinitionOrOutOfRangeOnlyWarns) {
  for (const char* line : {"*seltree 0", "*seltree 12"}) {
    std::map<std::string, std::string> scripts;
    if (std::string(line) == "*seltree 12") scripts["seltree"] = "A,1,a\nALLEND\n";
    StoryRun run(std::string(line) + "\n!V001=1\n\\", scripts);
    testing::internal::CaptureStderr();
    run.FirstPass();
    Step(run);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.form->interpreter.state.InteractionMode, 0) << line;
    EXPECT_EQ(run.form->vars.V[1], 1) << line;
    EXPECT_NE(err.find("seltree:"), std::string::npos) << line << ": " << err;
  }
}

}  // namespace
}  // namespace tallow
