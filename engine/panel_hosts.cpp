// The yes/no panel and the timed notice as the engine serves them.
#include "engine/panel_hosts.h"

#include "engine/tform1.h"

namespace tallow {

namespace {

// Setting the gate alone leaves the items unchanged; UpdateMenus applies the enabling rules again
// so the menus match the new lock.
void LockEngineMenus(TForm1& form, bool locked) {
  form.gates.MenusLocked = locked;
  form.UpdateMenus();
}

}  // namespace

void ConfirmPanelEngineHost::CopyToWindow(const Surface& picture, Rect area, int x, int y) {
  form_.platform.CopyToWindow(picture, area, x, y);
}
void ConfirmPanelEngineHost::LockMenus(bool locked) { LockEngineMenus(form_, locked); }
void ConfirmPanelEngineHost::RedrawQuickButtons() { form_.RedrawQuickButtons(); }
void ConfirmPanelEngineHost::LoadQuickSave() { form_.LoadGame(kQuickSaveSlot, false); }
void ConfirmPanelEngineHost::ReturnToTitle() { form_.ReturnToTitle(); }

// Both hosts keep the form by reference, so it must outlive them. The pacer is built on the form's
// platform.
TimedMessageEngineHost::TimedMessageEngineHost(TForm1& form) : form_(form), pacer_(form.platform) {}

void TimedMessageEngineHost::ReadWindow(Surface& out) { form_.platform.ReadWindow(out); }
void TimedMessageEngineHost::CopyToWindow(const Surface& picture, Rect area, int x, int y) {
  form_.platform.CopyToWindow(picture, area, x, y);
}
void TimedMessageEngineHost::Sleep(uint32_t ms) { form_.platform.Sleep(ms); }
void TimedMessageEngineHost::LockMenus(bool locked) { LockEngineMenus(form_, locked); }

}  // namespace tallow
