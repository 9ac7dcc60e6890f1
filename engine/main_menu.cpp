#include "engine/main_menu.h"

namespace tallow {

std::vector<MenuItem> BuildMainMenu() {
  MenuItem quit{kMenuN12, "終了", true, true, {}};
  quit.children = {
      {kMenuN14, "ゲーム終了", true, true, {}},
      {kMenuN15, "タイトルへ", true, true, {}},
      {kMenuN1, "次シーンへ", true, false, {}},
      {kMenuN2, "回想終了", true, false, {}},
  };
  return {
      quit,
      {kMenuN20, "ロード", true, true, {}},
      {kMenuN21, "セーブ", true, true, {}},
      {kMenuN26, "設定", true, true, {}},
      {kMenuN22, "制御", true, false, {}},
  };
}

std::vector<MenuItem> BuildTopBar() {
  return {
      {kSpeedButton1, "終了", true, true, {}},
      {kSpeedButton4, "ロード", true, true, {}},
      {kSpeedButton3, "セーブ", true, true, {}},
      {kSpeedButton2, "設定", true, true, {}},
      {kSpeedButton5, "Window モード", true, true, {}},
  };
}

}  // namespace tallow
