// The quick buttons' pure rules: where each button is, the function keys,
// the pointer and key filters, and the gauge block of each auto level.
#include "screens/quick_button_table.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

// The cases probe one pixel on each side of every edge: with the panel at (591, 443) the pointer
// hits x 591..670, each row is 17 pixels tall (hide 443..459, save from 460, and so on), backlog
// ends at 561 so 562 finds nothing, and the auto marker answers at x 728..743, y 441..456.
TEST(QuickButtonTable, ThePointerFindsEachButtonInItsRowAndTheMarkerCountsAsAuto) {
  // The panel at (591, 443) in a window whose corner is (0, 440).
  const struct {
    int x, y, button;
  } cases[] = {
      {591, 443, kQuickHide},    {670, 459, kQuickHide},    {591, 460, kQuickSave},  {600, 477, kQuickLoad},
      {600, 494, kQuickVoice},   {600, 511, kQuickAuto},    {600, 528, kQuickSkip},  {600, 545, kQuickBacklog},
      {600, 561, kQuickBacklog}, {600, 562, kQuickNone},    {590, 450, kQuickNone},  {671, 450, kQuickNone},
      {728, 441, kQuickAuto},    {743, 456, kQuickAuto},    {727, 441, kQuickNone},  {744, 441, kQuickNone},
      {730, 440, kQuickNone},    {730, 457, kQuickNone},
  };
  // The arguments are the pointer, then the panel's corner, then the window's corner; the failure
  // message prints the point that went wrong.
  for (const auto& c : cases) EXPECT_EQ(QuickButtonAt(c.x, c.y, 591, 443, 0, 440), c.button) << c.x << "," << c.y;
}

TEST(QuickButtonTable, FunctionKeysAndLooks) {
  // Entry n is the button for key Fn, so F0 and F13 fall outside the table and give 0, as the
  // first and last entries check.
  const int expected[] = {0, 8, 12, 11, 6, 1, 10, 2, 9, 5, 3, 7, 4, 0};
  for (int n = 0; n <= 13; ++n) EXPECT_EQ(FunctionKeyButton(n), expected[n]) << "F" << n;
  // The offsets step by 119, the height of one look in the button picture, so normal, hovered and
  // pressed sit 0, 119 and 238 rows down; an unknown state such as 5 falls back to the normal
  // look.
  EXPECT_EQ(QuickLookOffset(kQuickNormal), 0);
  EXPECT_EQ(QuickLookOffset(kQuickHovered), 119);
  EXPECT_EQ(QuickLookOffset(kQuickPressed), 238);
  EXPECT_EQ(QuickLookOffset(5), 0);
}

TEST(QuickButtonTable, EachTipNamesTheButtonAndItsFunctionKey) {
  const struct {
    int button;
    const char* tip;
  } cases[] = {
      {0, ""},
      {kQuickSkip, "スキップ (F5)"},
      {kQuickHide, "ウィンドウ消去 (F10)"},
      {kQuickSave, "クイックセーブ (F12)"},
      {kQuickLoad, "クイックロード (F9)"},
      {kQuickBacklog, "バックログ (F4)"},
      {kQuickVoice, "音声再生 (F11)"},
      {kQuickConfig, "設定 (F1)"},
      {13, ""},
  };
  // Buttons outside the table, 0 and 13 here, get an empty tip rather than a text.
  for (const auto& c : cases) EXPECT_EQ(QuickButtonTip(c.button), c.tip) << c.button;
}

// The baseline for the pointer filters: lock level 0 with saving allowed, every other field left
// at its default; each case below changes exactly one thing from it.
QuickButtonSituation Story() {
  QuickButtonSituation s;
  s.lock_level = 0;
  s.saving_allowed = true;
  return s;
}

TEST(QuickButtonTable, ThePointerFiltersRefuseWhatCannotActNow) {
  const struct {
    const char* name;
    int button;
    // Captureless lambdas convert to this plain function pointer, which lets the table hold them
    // in an aggregate.
    void (*set)(QuickButtonSituation&);
    int expected;
  } cases[] = {
      {"skip in the story", kQuickSkip, [](QuickButtonSituation&) {}, kQuickSkip},
      {"skip on unread text with Seen", kQuickSkip, [](QuickButtonSituation& s) { s.unread_stops_skip = true; },
       kQuickNone},
      {"page view: voice", kQuickVoice, [](QuickButtonSituation& s) { s.game_mode = 9; }, kQuickVoice},
      {"page view: skip", kQuickSkip, [](QuickButtonSituation& s) { s.game_mode = 9; }, kQuickSkip},
      {"page view: auto", kQuickAuto, [](QuickButtonSituation& s) { s.game_mode = 9; }, kQuickNone},
      {"page view: backlog", kQuickBacklog, [](QuickButtonSituation& s) { s.game_mode = 9; }, kQuickNone},
      {"backlog during a choice", kQuickBacklog, [](QuickButtonSituation& s) { s.interaction_mode = 1; },
       kQuickNone},
      {"quick save during a recollection", kQuickSave, [](QuickButtonSituation& s) { s.scene_origin = 2; },
       kQuickNone},
      {"quick load during a gallery replay", kQuickLoad, [](QuickButtonSituation& s) { s.scene_origin = 1; },
       kQuickNone},
      {"quick load during a background animation", kQuickLoad,
       [](QuickButtonSituation& s) { s.background_animation = true; }, kQuickNone},
      {"quick save at lock level 1", kQuickSave, [](QuickButtonSituation& s) { s.lock_level = 1; }, kQuickNone},
      {"quick save without S028", kQuickSave, [](QuickButtonSituation& s) { s.saving_allowed = false; },
       kQuickNone},
      {"quick load at lock level 1", kQuickLoad, [](QuickButtonSituation& s) { s.lock_level = 1; }, kQuickLoad},
      {"quick load at lock level 2", kQuickLoad, [](QuickButtonSituation& s) { s.lock_level = 2; }, kQuickNone},
      {"faster with auto off", kQuickFaster, [](QuickButtonSituation&) {}, kQuickNone},
      {"faster with auto on", kQuickFaster, [](QuickButtonSituation& s) { s.auto_level = 3; }, kQuickFaster},
      {"hide during a choice", kQuickHide, [](QuickButtonSituation& s) { s.interaction_mode = 1; }, kQuickHide},
  };
  // A fresh Story per case keeps one case's change from leaking into the next; the table shows,
  // for example, that the page view (game mode 9) passes voice and skip but refuses auto and
  // backlog, and that lock level 1 refuses quick save while quick load still works until level 2.
  for (const auto& c : cases) {
    QuickButtonSituation s = Story();
    c.set(s);
    EXPECT_EQ(FilterPointedButton(c.button, s), c.expected) << c.name;
  }
}

// Each button has its own limit: quick save needs level 0 and the saving flag, quick load and the
// plug work up to level 1, the load screen still answers at 1 but not at 3, config answers even at
// 3 without saving, and faster and slower need a running auto level (slower at 10 yes, faster at
// 11 no).
TEST(QuickButtonTable, FunctionKeysFollowTheLockLevelsOfTheMenus) {
  const struct {
    int button;
    int32_t lock_level;
    bool saving_allowed;
    int32_t auto_level;
    bool allowed;
  } cases[] = {
      {kQuickSave, 0, true, 0, true},          {kQuickSave, 1, true, 0, false},
      {kQuickSave, 0, false, 0, false},        {kQuickLoad, 1, false, 0, true},
      {kQuickLoad, 2, true, 0, false},         {kQuickLoadScreen, 1, true, 0, true},
      {kQuickLoadScreen, 3, true, 0, false},   {kQuickPlug, 1, true, 0, true},
      {kQuickPlug, 2, true, 0, false},         {kQuickFaster, 0, true, 0, false},
      {kQuickSlower, 0, true, 0, false},       {kQuickSlower, 0, true, 10, true},
      {kQuickFaster, 0, true, 11, false},      {kQuickConfig, 3, false, 0, true},
  };
  for (const auto& c : cases) {
    // Starts from a default situation rather than Story, so all three fields the table varies are
    // set explicitly here.
    QuickButtonSituation s;
    s.lock_level = c.lock_level;
    s.saving_allowed = c.saving_allowed;
    s.auto_level = c.auto_level;
    EXPECT_EQ(FunctionKeyAllowed(c.button, s), c.allowed)
        << "button " << c.button << " at S000 " << c.lock_level << ", S026 " << c.auto_level;
  }
}

// The tops fit 8 + 11 × (level − 1) for levels 1 to 10 (1 gives 8, 4 gives 41, 10 gives 107);
// level 0 and below start at row 0, and level 11 gives an empty rect; the bottom edge 118 is
// exclusive, so the last filled row is 117.
TEST(QuickButtonTable, TheGaugeBlockRunsFromTheLevelsRowToRow117) {
  const struct {
    int32_t level;
    Rect block;
  } cases[] = {
      {1, {24, 8, 47, 118}},  {4, {24, 41, 47, 118}}, {10, {24, 107, 47, 118}},
      {11, {0, 0, 0, 0}},     {0, {24, 0, 47, 118}},  {-50, {24, 0, 47, 118}},
  };
  for (const auto& c : cases) {
    // Rect is compared edge by edge so a failure names the level and the one edge that differs.
    const Rect r = AutoGaugeBlock(c.level);
    EXPECT_EQ(r.left, c.block.left) << c.level;
    EXPECT_EQ(r.top, c.block.top) << c.level;
    EXPECT_EQ(r.right, c.block.right) << c.level;
    EXPECT_EQ(r.bottom, c.block.bottom) << c.level;
  }
}

}  // namespace
}  // namespace tallow
