// The engine's side of the quick buttons: the state they are filtered by and
// the actions they run, implemented on the engine object.
#pragma once

#include "screens/quick_buttons_host.h"

namespace tallow {

class TForm1;

class QuickButtonsEngineHost final : public QuickButtonsHost {
 public:
  explicit QuickButtonsEngineHost(TForm1& form) : form_(form) {}
  QuickButtonWorld World() const override;
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override;
  void PanelRedrawn() override;
  void FlashWait(int ms) override;
  void StartSkip() override;
  void StopSkip() override;
  void HideMessageWindow() override;
  void QuickSave() override;
  void AskQuickLoad(std::string_view question) override;
  void OpenBacklog() override;
  void ReplayLastVoice() override;
  void OpenConfig() override;
  void OpenPlug() override;
  void OpenLoadScreen() override;
  void PageViewButton(int button) override;

 private:
  TForm1& form_;
};

}  // namespace tallow
