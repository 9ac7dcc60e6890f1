// The yes/no panel, the timed notice and the quick buttons as the engine
// reaches them: each entry point hands over to the screen that owns it.
#include "engine/tform1.h"
#include "platform/text_codec.h"

namespace tallow {

namespace {

PanelClick ToPanelClick(MouseButton button) {
  switch (button) {
    case MouseButton::Right:
      return PanelClick::Right;
    case MouseButton::Middle:
      return PanelClick::Middle;
    default:
      return PanelClick::Left;
  }
}

}  // namespace

void TForm1::ShowConfirmPanel(std::string_view question, int kind) {
  confirm_panel.Show(Utf8ToSjis(question), kind);
  reading.SpeakNow(question);
}

void TForm1::DismissConfirmPanel() { confirm_panel.Dismiss(); }

void TForm1::ConfirmPanelMouse(MouseAction action, MouseButton button, int x, int y) {
  if (action == MouseAction::Move) confirm_panel.Hover(x, y);
  if (action == MouseAction::Down) confirm_panel.Answer(ToPanelClick(button), false);
}

void TForm1::ShowTimedMessage(std::string_view sjis_text, int ms) {
  timed_message.Show(sjis_text, ms);
  reading.SpeakNow(SjisToUtf8(sjis_text));
}

MessageAnswer TForm1::ShowMessageBox(std::string_view text, std::string_view caption, MessageKind kind) {
  reading.SpeakNow(std::string(caption) + ": " + std::string(text));
  const MessageAnswer answer = platform.ShowMessage(text, caption, kind);
  reading.Interrupt();
  return answer;
}

void TForm1::ShowStorageNotices() {
  if (settings_store.write_failed()) storage_notices.Failed(StoredData::Settings);
  for (const std::string& text : storage_notices.TakeWaiting()) ShowTimedMessage(Utf8ToSjis(text), kStorageNoticeMs);
}

void TForm1::RedrawQuickButtons() { quick_buttons.Redraw(); }
void TForm1::QuickButtonHover(int x, int y) { quick_buttons.Hover(x, y); }
// A click takes the button under it, even when no move brought the pointer
// there first (a scripted click, a touch).
bool TForm1::QuickButtonClick(int x, int y) {
  quick_buttons.Hover(x, y);
  return quick_buttons.Click();
}
void TForm1::QuickButtonKey(int n) { quick_buttons.Key(n); }

}  // namespace tallow
