// The restart of the game inside a running engine: whatever the first play
// left behind, the story starts again as it does in a new engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// Counters that only a fresh start puts back to 1 (S300 lies beyond the
// system variables the start-up clears itself), a page of text, then a
// choice list that waits.
constexpr const char* kStory =
    "!S028=1\n!V001=V001+1\n!S300=S300+1\n!F005=1\n最初の頁。\n\\\n*select\n{左へ行く\n!V010=1\n{右へ行く\n!V010=2\n}\n";

// The choice pictures: a blue band over an opaque mask.
Surface OptionPicture() {
  Surface s(300, 80);
  std::fill(s.pixels.begin(), s.pixels.begin() + static_cast<ptrdiff_t>(s.Stride() * 40), uint8_t{200});
  std::fill(s.pixels.begin() + static_cast<ptrdiff_t>(s.Stride() * 40), s.pixels.end(), uint8_t{255});
  return s;
}

void AddChoicePictures(StoryRun& run) {
  run.SetPictures({{"sys_sw", OptionPicture()}, {"sys_sw2", OptionPicture()}});
}

// Plays until the choice list is up: the page ends with a click wait, which
// the test ends as a click does.
void PlayToTheChoice(StoryRun& run) {
  run.RunToWait();
  run.form->EndClickWait();
  run.RunToWait();
}

TEST(RestartGame, StartsTheStoryAgainAsANewEngineDoes) {
  StoryRun fresh(kStory);
  AddChoicePictures(fresh);
  fresh.FirstPass();
  PlayToTheChoice(fresh);
  ASSERT_EQ(fresh.state().InteractionMode, 1);

  StoryRun run(kStory);
  AddChoicePictures(run);
  run.FirstPass();
  // The first play stops at its page's end with the log viewer and the
  // settings dialog open.
  run.RunToWait();
  run.form->OpenLog();
  run.form->OpenSettingsDialog();
  ASSERT_TRUE(run.form->gates.BacklogOpen);

  run.form->RestartGame();
  run.form->AppIdle();
  EXPECT_EQ(run.form->ShownDialog(), nullptr);
  EXPECT_FALSE(run.form->gates.BacklogOpen);
  PlayToTheChoice(run);

  TForm1& again = *run.form;
  EXPECT_EQ(again.interpreter.state.InteractionMode, 1);
  EXPECT_EQ(again.vars.V[1], 1);
  EXPECT_EQ(again.vars.S[300], 1);
  EXPECT_EQ(testing_support::BacklogLines(again), testing_support::BacklogLines(*fresh.form));
  EXPECT_EQ(again.page_history.counter, fresh.form->page_history.counter);
  EXPECT_TRUE(again.surfaces.ScreenSurface.pixels == fresh.form->surfaces.ScreenSurface.pixels);
  EXPECT_TRUE(run.platform->window().pixels == fresh.platform->window().pixels);
}

}  // namespace
}  // namespace tallow
