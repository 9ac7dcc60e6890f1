// The engine's side of the selection tree: its host interface on the engine
// object (window, sleep, fade, and the call of the chosen script).
#pragma once

#include "screens/selection_tree_host.h"

namespace tallow {

class TForm1;

class SelectionTreeEngineHost final : public SelectionTreeHost {
 public:
  explicit SelectionTreeEngineHost(TForm1& form) : form_(form) {}
  /// Start-up: reads "seltree" into the tree (`LoadSelectionTree`).
  void LoadDefinition();
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override;
  void Sleep(int ms) override;
  void CrossfadeToScene() override;
  void TreeOpened() override;
  void CallTarget(std::string_view script, std::string_view label) override;
  void TreeClosed() override;
  void Warn(std::string_view message) override;

 private:
  TForm1& form_;
};

}  // namespace tallow
