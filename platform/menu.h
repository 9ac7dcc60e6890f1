// Menus as the engine describes them: a tree of captioned items that the
// platform draws (menu bar, pop-up menus) and whose clicks it reports by id.
#pragma once

#include <string>
#include <vector>

namespace tallow {

/// One menu item. Captions are UTF-8. An item with children opens a sub-menu.
struct MenuItem {
  int id = 0;
  std::string caption;
  bool enabled = true;
  bool visible = true;
  std::vector<MenuItem> children;
};

/// Finds the item with `id` anywhere below `items`; nullptr when there is none.
inline MenuItem* FindMenuItem(std::vector<MenuItem>& items, int id) {
  for (MenuItem& item : items) {
    if (item.id == id) return &item;
    if (MenuItem* child = FindMenuItem(item.children, id)) return child;
  }
  return nullptr;
}

}  // namespace tallow
