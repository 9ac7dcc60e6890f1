/*
 * Builds the four menus as item lists and switches their items on and off from a few conditions.
 * MenuSet keeps one copy of each list; Find returns the first item with an id, searching the menu
 * bar, top bar, right-click and quit menus in that order, while Enable changes every item with
 * that id in all four. ApplyMenuEnabling first switches the base items on, then lets the lock
 * level, S028 and an effect animation switch groups off again. Each later step only disables, so a
 * group it turns off stays off whatever an earlier step set.
 */
#include "engine/main_menu.h"

namespace tallow {

namespace {

// Load ids of the menu bar, right-click menu and top bar in one group, so that one rule covers
// every place loading is offered; kSaveItems does the same for saving.
constexpr int kLoadItems[] = {kMenuN20, kMenuN5, kMenuN9, kSpeedButton4};
constexpr int kSaveItems[] = {kMenuN21, kMenuN8, kMenuN10, kSpeedButton3};
// All five top-bar buttons, taken away together when menus are locked or an animation runs.
constexpr int kTopBar[] = {kSpeedButton1, kSpeedButton2, kSpeedButton3, kSpeedButton4, kSpeedButton5};

MenuItem* FindIn(std::vector<MenuItem>& items, int id) { return FindMenuItem(items, id); }

}  // namespace

std::vector<MenuItem> BuildMainMenu() {
  MenuItem quit{kMenuN12, "終了", true, true, {}};
  quit.children = {
      {kMenuN14, "ゲーム終了", true, true, {}},
      {kMenuN15, "タイトルへ", true, true, {}},
      {kMenuN1, "次シーンへ", true, false, {}},
      {kMenuN2, "回想終了", true, false, {}},
  };
  MenuItem reading{kMenuReading, "読みやすさ", true, true, {}};
  reading.children = {
      {kMenuSelfVoicing, "読み上げ 入／切（Shift+V）", true, true, {}},
      {kMenuCopyPage, "本文をコピー（Shift+C）", true, true, {}},
      {kMenuAutoCopy, "ページを自動でコピー 入／切", true, true, {}},
      {kMenuHighContrast, "ハイコントラスト 入／切", true, true, {}},
      {kMenuNoFlashes, "フラッシュなし 入／切", true, true, {}},
  };
  // quit and reading are filled in first because their children must be set before they are copied
  // into this list.
  return {
      quit,
      {kMenuN20, "ロード", true, true, {}},
      {kMenuN21, "セーブ", true, true, {}},
      {kMenuN26, "設定", true, true, {}},
      {kMenuN22, "制御", true, false, {}},
      reading,
      {kMenuHelp, "操作方法", true, true, {}},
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

std::vector<MenuItem> BuildRightClickMenu() {
  return {
      {kMenuSM01, "自動送り", true, true, {}},
      {kMenuSM02, "スキップ", true, true, {}},
      {kMenuN4, "ログ", true, true, {}},
      {kMenuSM04, "ウィンドウ消去", true, true, {}},
      {kMenuSM05, "直前の音声を再生", true, true, {}},
      {kMenuN5, "クイックロード", true, true, {}},
      {kMenuN8, "クイックセーブ", true, true, {}},
      {kMenuN9, "ロード", true, true, {}},
      {kMenuN10, "セーブ", true, true, {}},
      {kMenuN13, "設定", true, true, {}},
      {kMenuN17, "タイトルへ戻る", true, true, {}},
      {kMenuN18, "終了", true, true, {}},
  };
}

std::vector<MenuItem> BuildQuitMenu() {
  return {
      {kMenuN6, "終了", true, true, {}},
      {kMenuN7, "タイトルへ戻る", true, true, {}},
      {kMenuN19, "回想終了", true, false, {}},
  };
}

MenuItem* MenuSet::Find(int id) {
  // The first list holding the id wins, so Usable reads that item's flags.
  for (std::vector<MenuItem>* items : {&main, &top_bar, &right_click, &quit}) {
    if (MenuItem* item = FindIn(*items, id)) return item;
  }
  return nullptr;
}

void MenuSet::Enable(int id, bool on) {
  // The load and save items of the right-click menu share their rules
  // with the main menu's, so an id may stand in more than one menu.
  for (std::vector<MenuItem>* items : {&main, &top_bar, &right_click, &quit}) {
    if (MenuItem* item = FindIn(*items, id)) item->enabled = on;
  }
}

bool MenuSet::Usable(int id) {
  const MenuItem* item = Find(id);
  return item != nullptr && item->enabled && item->visible;
}

void ApplyMenuEnabling(MenuSet& menus, const MenuConditions& c) {
  if (c.locked) {
    // Items missing from this list, such as the log, the story items and the right-click menu's
    // title and quit items, keep whatever state they had. Nothing is switched back on while
    // locked.
    for (int id : {kMenuN12, kMenuN22, kMenuN26, kMenuN21, kMenuN20, kMenuN5, kMenuN8, kMenuN9, kMenuN10, kMenuN13}) {
      menus.Enable(id, false);
    }
    for (int id : kTopBar) menus.Enable(id, false);
    return;
  }
  for (int id : {kMenuN12, kMenuN22, kMenuN26, kMenuN13, kMenuN4, kSpeedButton1, kSpeedButton2, kSpeedButton5}) {
    menus.Enable(id, true);
  }
  auto set_all = [&menus](const int (&ids)[4], bool on) {
    for (int id : ids) menus.Enable(id, on);
  };
  // For example, lock level 1 turns the four load items on and the four save items off. Any level
  // other than 0 to 3 leaves both groups as they were.
  switch (c.lock_level) {
    case 0:
      set_all(kLoadItems, true);
      set_all(kSaveItems, true);
      break;
    case 1:
      set_all(kLoadItems, true);
      set_all(kSaveItems, false);
      break;
    case 2:
    case 3:
      set_all(kLoadItems, false);
      set_all(kSaveItems, false);
      break;
    default:
      break;
  }
  // Checked after the switch, so a zero S028 removes saving even at lock level 0.
  if (!c.saving_allowed) set_all(kSaveItems, false);
  // Runs last, so it disables again items the steps above had just enabled. kMenuN12 and the story
  // items stay usable.
  if (c.effect_animation) {
    for (int id : {kMenuN22, kMenuN26, kMenuN21, kMenuN20, kMenuN4, kMenuN5, kMenuN8, kMenuN9, kMenuN10, kMenuN13}) {
      menus.Enable(id, false);
    }
    for (int id : kTopBar) menus.Enable(id, false);
  }
}

}  // namespace tallow
