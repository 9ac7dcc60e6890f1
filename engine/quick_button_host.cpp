// The quick buttons as the engine serves them: what they see and what their
// presses run.
#include "engine/quick_button_host.h"

#include "engine/tform1.h"
#include "graphics/frame_pacer.h"
#include "screens/confirm_panel.h"
#include "screens/quick_button_table.h"

namespace tallow {

QuickButtonWorld QuickButtonsEngineHost::World() const {
  const TForm1& f = form_;
  const InterpreterState& st = f.interpreter.state;
  QuickButtonWorld w;
  w.game_mode = f.gates.GameMode;
  w.interaction_mode = st.InteractionMode;
  w.scene_origin = f.play.SceneOrigin;
  w.background_animation = f.EffectAnimationActive();
  w.effect_running = f.gates.EffectRunning;
  w.window_shown = f.message_window.state.MessageWindowShown;
  w.skipping = st.SkipState != 0;
  w.unread_stops_skip = !f.play.AlreadyRead && f.settings.Seen != 0;
  return w;
}

void QuickButtonsEngineHost::CopyToWindow(const Surface& picture, Rect area, int x, int y) {
  form_.platform.CopyToWindow(picture, area, x, y);
}

// The window backdrop is pasted at every new page: it takes the panel's new
// look too, or the next page would bring the old one back.
void QuickButtonsEngineHost::PanelRedrawn() {
  MessageWindow& window = form_.message_window;
  if (!window.WindowLayout()) return;
  form_.quick_buttons.PasteOnto(window.backdrop);
  if (window.state.WindowBackdropValid) form_.quick_buttons.PasteOnto(window.backdrop_cache);
}

// As a choice's blink: the picture is shown and the story and input stand
// aside while the pressed look stays up.
void QuickButtonsEngineHost::FlashWait(int ms) {
  ++form_.gates.PresentationBusy;
  FramePacer pacer(form_.platform);
  pacer.Start();
  pacer.Wait(ms);
  --form_.gates.PresentationBusy;
}

void QuickButtonsEngineHost::StartSkip() { form_.interpreter.state.SkipState = 1; }
void QuickButtonsEngineHost::StopSkip() { form_.input.StopSkip(); }
void QuickButtonsEngineHost::HideMessageWindow() { form_.frame_loop.HideMessageWindow(); }
void QuickButtonsEngineHost::QuickSave() { form_.QuickSave(); }
void QuickButtonsEngineHost::AskQuickLoad(std::string_view question) {
  form_.ShowConfirmPanel(question, kConfirmQuickLoad);
}
void QuickButtonsEngineHost::OpenBacklog() { form_.OpenLog(); }
void QuickButtonsEngineHost::ReplayLastVoice() { form_.sound.ReplayLastVoice(); }
void QuickButtonsEngineHost::OpenConfig() { form_.OpenConfig(); }
void QuickButtonsEngineHost::OpenPlug() { form_.OpenPlug(); }

void QuickButtonsEngineHost::OpenLoadScreen() {
  form_.sound.PlayInterfaceSound(InterfaceSound::LoadScreen, form_.interpreter.state.SkipState != 0);
  form_.OpenLoadScreen();
}

// In the page-rewind view the skip button goes forward to the story and the
// voice button says the last voice again.
void QuickButtonsEngineHost::PageViewButton(int button) {
  if (button == kQuickSkip) form_.page_view.ClosePageView();
  if (button == kQuickVoice) form_.sound.ReplayLastVoice();
}

}  // namespace tallow
