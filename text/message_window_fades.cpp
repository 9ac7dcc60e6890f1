// The message window's open and close commands and their fades.
#include "graphics/pixel_frames.h"
#include "graphics/surface_copy.h"
#include "text/message_window.h"

namespace tallow {
namespace {

// The window fades: the weight rises by 8 for every 10 ms period.
constexpr int kWindowFadeStep = 8;
constexpr int kWindowFadeDelayMs = 10;

}  // namespace

void MessageWindow::RunWindowFade(const Surface& to, const Surface& from) {
  host_.BeginFade();
  for (int w = 0; w < 256;) {
    CrossfadeFrame(to, from, surfaces_.BlendSurface, w);
    const int periods = host_.PresentFadeFrame(surfaces_.BlendSurface, kWindowFadeDelayMs);
    if (periods <= 0) break;  // cut short: the final picture follows at once
    w += kWindowFadeStep * periods;
  }
  host_.EndFade();
}

void MessageWindow::OpenMessageWindow() {
  if (state.MessageWindowShown) return;
  CopySurface(surfaces_.ScreenSurface, surfaces_.PrevSurface);
  state.MessageWindowShown = true;
  host_.ComposeScreen();
  if (!Skipping()) RunWindowFade(surfaces_.ScreenSurface, surfaces_.PrevSurface);
  ShowScreen();
  host_.Repaint();
  state.grid.NothingToDraw = true;
}

void MessageWindow::CloseMessageWindow() {
  if (!WindowLayout()) return;
  state.WideAdvance = false;
  state.ColourIndex = 0;
  state.TextColumn = 0;
  state.TextRow = 0;
  if (!state.MessageWindowShown) return;
  if (!Skipping()) RunWindowFade(surfaces_.SceneSurface, surfaces_.ScreenSurface);
  window_.CopyToWindow(surfaces_.SceneSurface, surfaces_.SceneSurface.Bounds(), 0, 0);
  CopySurface(surfaces_.SceneSurface, surfaces_.ScreenSurface);
  host_.Repaint();
  state.MessageWindowShown = false;
  state.grid.NothingToDraw = true;
  // Running effect frames carry the window too: composing the screen again
  // gives them back their own pixels there.
  if (host_.EffectFrameCount() > 0) host_.ComposeScreen();
}

}  // namespace tallow
