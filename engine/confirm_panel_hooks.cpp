// The yes/no panel, the timed notice, the return to the title and the quick
// buttons as the engine reaches them. (Being built.)
#include <cstdio>
#include <string>

#include "engine/tform1.h"

namespace tallow {

void TForm1::ShowConfirmPanel(std::string_view question, int kind) {
  std::fprintf(stderr, "tallow: [debug] the confirmation panel (kind %d, \"%s\") is not available yet\n", kind,
               std::string(question).c_str());
}
// Until the panel exists nothing can hold it open.
void TForm1::DismissConfirmPanel() { gates.ConfirmPanelKind = 0; }
void TForm1::ConfirmPanelMouse(MouseAction, MouseButton, int, int) {}
void TForm1::ShowTimedMessage(std::string_view, int) {}
void TForm1::ReturnToTitle() { std::fprintf(stderr, "tallow: [debug] returning to the title is not available yet\n"); }
void TForm1::RedrawQuickButtons() {}
void TForm1::QuickButtonHover(int, int) {}
bool TForm1::QuickButtonClick(int, int) { return false; }
void TForm1::QuickButtonKey(int n) { std::fprintf(stderr, "tallow: [debug] quick button key F%d is not available yet\n", n); }

}  // namespace tallow
