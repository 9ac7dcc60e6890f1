// The main menu bar and the full-screen top bar, with the ids their items
// report when chosen.
#pragma once

#include <vector>

#include "platform/menu.h"

namespace tallow {

/// Menu item ids: the main menu's N-items keep their numbers.
enum MenuId : int {
  kMenuN1 = 1,     ///< "次シーンへ" (recollection replay only)
  kMenuN2 = 2,     ///< "回想終了" (replay only)
  kMenuN12 = 12,   ///< "終了"
  kMenuN14 = 14,   ///< "ゲーム終了"
  kMenuN15 = 15,   ///< "タイトルへ"
  kMenuN20 = 20,   ///< "ロード"
  kMenuN21 = 21,   ///< "セーブ"
  kMenuN22 = 22,   ///< "制御" (never shown)
  kMenuN26 = 26,   ///< "設定"
  kSpeedButton1 = 101,  ///< "終了"
  kSpeedButton2 = 102,  ///< "設定"
  kSpeedButton3 = 103,  ///< "セーブ"
  kSpeedButton4 = 104,  ///< "ロード"
  kSpeedButton5 = 105,  ///< "Window モード"
};

/// The main menu `MainMenu1` as the window shows it at start.
std::vector<MenuItem> BuildMainMenu();

/// The buttons of the full-screen top bar `Panel1`, left to right.
std::vector<MenuItem> BuildTopBar();

}  // namespace tallow
