// The screen built from the scene and the scene change that shows it.
#include "graphics/scene.h"

namespace tallow {

void Scene::ComposeScreen() {
  if (hooks_.build_window_backdrop) hooks_.build_window_backdrop();
  const bool full_screen_text = vars_.S[kFullScreenLayoutVar] != 0;
  const Surface& base = full_screen_text && MessageWindowShown() ? surfaces_.DimSurface : surfaces_.SceneSurface;
  CopyIntoFrame(base, surfaces_.ScreenSurface);
  if (hooks_.decorate_screen) hooks_.decorate_screen(surfaces_.ScreenSurface);
  if (hooks_.lay_message_window) hooks_.lay_message_window(surfaces_.ScreenSurface);
}

void Scene::ShowScene(int effect) {
  if (effect == 0) return;
  flags_.PresentationBusy = 1;
  surfaces_.PrevSurface = surfaces_.ScreenSurface;
  ComposeScene();
  ApplySceneFilter();

  // In the full-screen text layout the new scene may first appear on its own,
  // the text fading in over it afterwards.
  const int32_t two_step = vars_.S[scene_vars::kTwoStepShow];
  if (vars_.S[kFullScreenLayoutVar] != 0 && (two_step == 2 || (two_step == 1 && BackgroundChanged))) {
    surfaces_.ScreenSurface = surfaces_.SceneSurface;
    transitions_.ShowTransition(effect);
    surfaces_.PrevSurface = surfaces_.ScreenSurface;
    BackgroundChanged = false;
    effect = 6;
  }

  ComposeScreen();
  transitions_.ShowTransition(effect);
  if (MessageWindowShown() && hooks_.restore_message_window) hooks_.restore_message_window();
}

}  // namespace tallow
