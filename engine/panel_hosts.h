// The engine's side of the yes/no panel and the timed notice: their host
// interfaces, implemented on the engine object.
#pragma once

#include "graphics/frame_pacer.h"
#include "screens/confirm_panel_host.h"
#include "screens/timed_message_host.h"

namespace tallow {

class TForm1;

// Forwards the confirm panel's drawing, its menu locking and its two exits (quick load, return to
// title) to the engine object, which it holds by reference and which must outlive this host.
class ConfirmPanelEngineHost final : public ConfirmPanelHost {
 public:
  explicit ConfirmPanelEngineHost(TForm1& form) : form_(form) {}
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override;
  void LockMenus(bool locked) override;
  void RedrawQuickButtons() override;
  void LoadQuickSave() override;
  void ReturnToTitle() override;

 private:
  TForm1& form_;
};

class TimedMessageEngineHost final : public TimedMessageHost {
 public:
  explicit TimedMessageEngineHost(TForm1& form);
  void ReadWindow(Surface& out) override;
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override;
  void StartPacing() override { pacer_.Start(); }
  int WaitPeriods(int period_ms) override { return pacer_.Wait(period_ms); }
  void Sleep(uint32_t ms) override;
  void LockMenus(bool locked) override;

 private:
  TForm1& form_;
  // This host owns the pacer, so StartPacing and WaitPeriods act on the same pacer across a
  // notice's calls; WaitPeriods returns whatever the pacer's Wait gives.
  FramePacer pacer_;
};

}  // namespace tallow
