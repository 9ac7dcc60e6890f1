// Every page of the demo game inside its window: each script is played with
// the demo's definition, clicking through its pages up to a choice or its end,
// and every text row of every page must land where the window shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/tform1.h"
#include "tests/engine/story_fixture.h"
#include "text/text_layout.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// The quick-button column starts this far right of the window's left edge.
constexpr int kQuickButtonColumn = 591;

std::map<std::string, std::string> DemoScripts() {
  std::map<std::string, std::string> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TALLOW_SOURCE_DIR) + "/demo/scripts")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    scripts[entry.path().stem().string()] = text.str();
  }
  return scripts;
}

// The half-width columns row `row` of the grid reaches (0 when it is empty).
int RowEnd(const TextGrid& grid, int row) {
  int end = kGridColumns;
  while (end > 0 && grid.text[TextGrid::Offset(row, end - 1)] == '\0') --end;
  return end;
}

// The name is drawn into the plate at this point (left edge, top of its cell).
constexpr int kNameX = 32;
constexpr int kNameY = 6;
// The plate's frame: ink closer to its edge than this touches or crosses it.
constexpr int kPlateBorder = 3;

// Rows [top, bottom) of the ink the name leaves on a plate of the demo's size,
// its shadow included (drawn alone on black, so every non-black byte is ink
// or shadow edge).
std::pair<int, int> NameInkRows(TForm1& form, std::string_view name) {
  Surface plate(form.layout[NP_SZ_X], form.layout[NP_SZ_Y] + 64);
  form.glyphs.DrawTextLeft(name, kNameX, kNameY, 0, plate);
  int top = plate.height, bottom = 0;
  for (int y = 0; y < plate.height; ++y) {
    const uint8_t* row = plate.Row(y);
    if (std::any_of(row, row + plate.Stride(), [](uint8_t b) { return b != 0; })) {
      top = std::min(top, y);
      bottom = y + 2;  // the shadow lies one row below the lowest ink row
    }
  }
  form.glyphs.SetTextColour(0);
  return {top, bottom};
}

// Checks every row of the page on show against the layout it is drawn with.
void ExpectPageFits(TForm1& form, const std::string& where) {
  const LayoutParams& p = form.layout;
  const TextLayout text = CurrentTextLayout(p, form.vars);
  const TextGrid& grid = form.message_window.state.grid;
  const int glyph_height = p[FONT_SIZE] + 1;  // the shadow lies one pixel lower
  Rect area{0, 0, kScreenWidth, kScreenHeight};
  int right = kScreenWidth;
  if (text.window) {
    area = LayoutRect(p[TXW_OFS_X], p[TXW_OFS_Y], p[TXW_SIZE_X], p[TXW_SIZE_Y]);
    right = p[TXW_OFS_X] + kQuickButtonColumn;
  }
  // Row 0 of the window layout is the speaker's name, drawn on its plate.
  if (const std::string_view name = grid.RowText(0); text.window && !name.empty()) {
    const auto [top, bottom] = NameInkRows(form, name);
    EXPECT_GE(top, kPlateBorder) << where << ": the name touches the plate's top edge";
    EXPECT_LE(bottom, p[NP_SZ_Y] - kPlateBorder) << where << ": the name is cut by the plate's bottom edge";
    // Sitting low reads as cut even inside the frame: the ink's middle stays
    // within two rows of the plate's.
    EXPECT_NEAR(top + bottom, p[NP_SZ_Y], 4) << where << ": the name is not centred on its plate";
  }
  for (int row = text.window ? 1 : 0; row < kGridRows; ++row) {
    const int end = RowEnd(grid, row);
    if (end == 0) continue;
    const int top = text.origin_y + row * text.pitch_y;
    EXPECT_LT(row, text.rows) << where << ": row " << row << " is never redrawn";
    EXPECT_GE(top, area.top) << where << ": row " << row;
    EXPECT_LE(top + glyph_height, area.bottom) << where << ": row " << row << " runs below the window";
    EXPECT_LE(text.origin_x + end * text.pitch_x, right) << where << ": row " << row << " runs too far right";
  }
}

// Steps the script until a page waits for its click or a choice opens. The
// engine holds the story at an open choice; stepping on would run the
// options' own lines (a title menu that loops back runs its pictures again
// and again).
void RunToPageOrChoice(StoryRun& run) {
  for (int steps = 0; steps < 5000 && run.state().WaitKind == 0 && run.state().InteractionMode == 0 && !run.Idle();
       ++steps) {
    run.form->interpreter.RunScriptStep();
  }
}

TEST(DemoLayout, EveryPageOfEveryScriptFitsItsWindow) {
  const std::map<std::string, std::string> scripts = DemoScripts();
  ASSERT_TRUE(scripts.contains("_config"));
  ASSERT_TRUE(scripts.contains("main"));
  for (const auto& [name, source] : scripts) {
    // The definition, the click-map and map tables and the credits are data,
    // not story.
    if (name == "_config" || name == "map" || name == "mapctrl" || name == "sroll" || name == "staffroll" ||
        name == "sys_flashbak" || name == "view" || name == "seltree" || name == "effect") continue;
    std::map<std::string, std::string> game = scripts;
    StoryRun run(source, game);
    testing::internal::CaptureStderr();
    run.FirstPass();
    int pages = 0;
    for (; pages < 400; ++pages) {
      RunToPageOrChoice(run);
      ExpectPageFits(*run.form, name + " page " + std::to_string(pages));
      if (run.Idle() || run.state().InteractionMode != 0 || run.state().WaitKind == 0) break;
      run.form->EndClickWait();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(pages, 0) << name << " shows at least one page";
  }
}

}  // namespace
}  // namespace tallow
