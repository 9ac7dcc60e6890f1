// The engine's four menus (menu bar, top bar, right-click and quit menus),
// the ids their items report and the rules that enable them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/menu.h"

namespace tallow {

/// Menu item ids: the N-items keep their numbers, the SM-items of the
/// right-click menu and the top-bar buttons have ranges of their own.
enum MenuId : int {
  kMenuN1 = 1,     ///< "次シーンへ" (recollection replay only)
  kMenuN2 = 2,     ///< "回想終了" (replay only)
  kMenuN4 = 4,     ///< "ログ" (right-click menu)
  kMenuN5 = 5,     ///< "クイックロード" (right-click menu)
  kMenuN6 = 6,     ///< "終了" (quit menu)
  kMenuN7 = 7,     ///< "タイトルへ戻る" (quit menu)
  kMenuN8 = 8,     ///< "クイックセーブ" (right-click menu)
  kMenuN9 = 9,     ///< "ロード" (right-click menu)
  kMenuN10 = 10,   ///< "セーブ" (right-click menu)
  kMenuN12 = 12,   ///< "終了"
  kMenuN13 = 13,   ///< "設定" (right-click menu)
  kMenuN14 = 14,   ///< "ゲーム終了"
  kMenuN15 = 15,   ///< "タイトルへ"
  kMenuN17 = 17,   ///< "タイトルへ戻る" (right-click menu)
  kMenuN18 = 18,   ///< "終了" (right-click menu)
  kMenuN19 = 19,   ///< "回想終了" (quit menu, replay only)
  kMenuN20 = 20,   ///< "ロード"
  kMenuN21 = 21,   ///< "セーブ"
  kMenuN22 = 22,   ///< "制御" (never shown)
  kMenuN26 = 26,   ///< "設定"
  kSpeedButton1 = 101,  ///< "終了"
  kSpeedButton2 = 102,  ///< "設定"
  kSpeedButton3 = 103,  ///< "セーブ"
  kSpeedButton4 = 104,  ///< "ロード"
  kSpeedButton5 = 105,  ///< "Window モード"
  kMenuSM01 = 201,  ///< "自動送り"
  kMenuSM02 = 202,  ///< "スキップ"
  kMenuSM04 = 204,  ///< "ウィンドウ消去"
  kMenuSM05 = 205,  ///< "直前の音声を再生"
  kMenuHelp = 301,  ///< "操作方法" (the help page; always usable)
  kMenuReading = 310,       ///< "読みやすさ": the reading aids (always usable)
  kMenuSelfVoicing = 311,   ///< self-voicing on or off
  kMenuCopyPage = 312,      ///< the page's text to the clipboard
  kMenuAutoCopy = 313,      ///< every new page to the clipboard, on or off
  kMenuHighContrast = 314,  ///< the high-contrast message window, on or off
  kMenuNoFlashes = 315,     ///< effects without flashes, on or off
};

/// The main menu `MainMenu1` as the window shows it at start.
std::vector<MenuItem> BuildMainMenu();

/// The buttons of the full-screen top bar `Panel1`, left to right.
std::vector<MenuItem> BuildTopBar();

/// The right-click menu `PopupMenu3`, top to bottom.
std::vector<MenuItem> BuildRightClickMenu();

/// The quit menu `PopupMenu1` of the top bar's "終了" button.
std::vector<MenuItem> BuildQuitMenu();

/// All four menus of the window.
struct MenuSet {
  std::vector<MenuItem> main = BuildMainMenu();
  std::vector<MenuItem> top_bar = BuildTopBar();
  std::vector<MenuItem> right_click = BuildRightClickMenu();
  std::vector<MenuItem> quit = BuildQuitMenu();

  /// The item with `id` in any of the four; nullptr when there is none.
  MenuItem* Find(int id);
  /// Sets an item's enabled state (no item: nothing).
  void Enable(int id, bool on);
  /// Whether the item exists, is enabled and is visible.
  bool Usable(int id);
};

/// What the enabling rules read.
struct MenuConditions {
  bool locked = false;            ///< `MenusLocked`
  int32_t lock_level = 0;         ///< S000: 0 all, 1 no saving, 2 and 3 neither loading nor saving
  bool saving_allowed = true;     ///< S028 non-zero
  bool effect_animation = false;  ///< a frame-effect animation runs
};

/// Enables and disables the items of `menus` by the rules of the menu
/// update: locked menus lose everything but the log, the quit items and the
/// right-click menu's story items; otherwise the lock level and S028 decide
/// the load and save items, and an effect animation takes the rest away.
void ApplyMenuEnabling(MenuSet& menus, const MenuConditions& conditions);

}  // namespace tallow
