// The right-click menu through the headless window: it is reported in the
// state dump while open, closes on Escape or a click outside without the game
// seeing that input, and holds the story (auto mode included) while open.
#include <gtest/gtest.h>

#include <string>

#include "engine/main_menu.h"
#include "engine/state_dump.h"
#include "engine/tform1.h"
#include "platform/headless/headless_platform.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// Pages that count themselves in V001.
constexpr const char* kCountedPages =
    "!S028=1\n!V001=1\nいち\n\\\n!V001=2\nに\n\\\n!V001=3\nさん\n\\\n!V001=4\nし\n\\\n"
    "!V001=5\nご\n\\\n!V001=6\nろく\n\\\n!V001=7\nなな\n\\\n!V001=8\nはち\n\\\n";

TEST(MenuLoop, TheRightClickMenuOpensClosesAndOpensAgainThroughTheWindow) {
  struct Case {
    const char* name;
    const char* input;
    bool open_at_end;
    int popups_shown;
  };
  const Case cases[] = {
      {"right click", "500 click 300 200 right\n", true, 1},
      {"Escape closes it", "500 click 300 200 right\n900 key Escape\n", false, 1},
      {"a left click outside closes it", "500 click 300 200 right\n900 click 20 20\n", false, 1},
      {"a right click outside closes it", "500 click 300 200 right\n900 click 600 100 right\n", false, 1},
      // The menu closed where the engine did not see it: the next right
      // click opens it again instead of closing a menu that is gone.
      {"closed by Escape, opened again", "500 click 300 200 right\n900 key Escape\n1300 click 300 200 right\n",
       true, 2},
      {"closed by a click, opened again",
       "500 click 300 200 right\n900 click 20 20\n1300 click 300 200 right\n", true, 2},
  };
  for (const Case& c : cases) {
    StoryRun run(kCountedPages);
    run.Start(2000, c.input);
    const std::string dump = StateDumpJson(*run.form);
    EXPECT_EQ(run.platform->popup_open(), c.open_at_end) << c.name;
    EXPECT_EQ(run.platform->popups_shown(), c.popups_shown) << c.name;
    EXPECT_EQ(run.form->vars.V[1], 1) << c.name << ": no press that closed the menu reached the page";
    if (!c.open_at_end) {
      EXPECT_EQ(dump.find("\"Popup\""), std::string::npos) << c.name;
      continue;
    }
    EXPECT_NE(dump.find("\"Popup\":{\"x\":316,\"y\":200,\"items\":[{\"id\":"), std::string::npos) << c.name << dump;
    EXPECT_NE(dump.find("\"caption\":\"自動送り\",\"enabled\":true"), std::string::npos) << c.name;
  }
}

TEST(MenuLoop, AutoModeReadsNoPageBehindAnOpenMenu) {
  // Level 0 auto mode turns a page of a few characters in well under a second.
  const std::string auto_pages = std::string("!S026=1\n") + kCountedPages;
  StoryRun free_run(auto_pages);
  free_run.Start(6000);
  ASSERT_GE(free_run.form->vars.V[1], 4) << "auto mode turns pages without a menu";

  StoryRun menu_run(auto_pages);
  menu_run.Start(6000, "0 click 300 200 right\n");
  ASSERT_TRUE(menu_run.platform->popup_open());
  EXPECT_LE(menu_run.form->vars.V[1], 1) << "the story waited while the menu was open";

  StoryRun closed_run(auto_pages);
  closed_run.Start(6000, "0 click 300 200 right\n3000 key Escape\n");
  EXPECT_GT(closed_run.form->vars.V[1], 1) << "the story goes on once the menu is closed";
}

TEST(MenuLoop, ChoosingAnItemClosesTheMenuAndTheStoryGoesOn) {
  StoryRun run(kCountedPages);
  run.Start(1000, "500 click 300 200 right\n");
  ASSERT_TRUE(run.platform->popup_open());
  run.form->MenuClick(kMenuSM02);  // skip
  EXPECT_FALSE(run.platform->popup_open());
  EXPECT_FALSE(run.platform->MenuLoopActive());
}

}  // namespace
}  // namespace tallow
