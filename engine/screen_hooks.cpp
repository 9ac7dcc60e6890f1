// Where the screens and panels that are still to come plug into the input
// routing. Actions say on standard error that they are not there yet;
// hovers and redraws, which come many times a second, stay silent.
#include <cstdio>
#include <string>

#include "engine/tform1.h"
#include "platform/text_codec.h"

namespace tallow {

namespace {

constexpr int kGameClearedFlag = 999;

void NotYet(const char* what) { std::fprintf(stderr, "tallow: [debug] %s is not available yet\n", what); }

}  // namespace

void TForm1::EndReplay(bool next_scene) {
  if (play.SceneOrigin == 2) {
    recollection.EndReplay(next_scene);
    return;
  }
  NotYet(next_scene ? "the next recollection scene" : "ending a replay");
}

// One branch per screen that owns a game mode.
void TForm1::ModeScreenMouse(MouseAction action, MouseButton button, int x, int y) {
  switch (gates.GameMode) {
    case kModeRecollection: recollection.Mouse(action, button, x, y); return;
    case kModeScriptRoll: return;  // the roll script plays to its end
    case kModeMap: MapMouse(action, button, x, y); return;
    case kModePlug: PlugMouse(action, button, x, y); return;
    case kModeTextRoll:
      // Once the game has been completed a click may cut the credits short.
      if (action == MouseAction::Down && vars.E.Test(kGameClearedFlag)) text_roll.Abort();
      return;
    default:
      if (action == MouseAction::Down) NotYet(("the screen of game mode " + std::to_string(gates.GameMode)).c_str());
      return;
  }
}

// Moves hover the open list or map, presses take the hovered option. A press
// hovers first: a pointer that jumps without moving (a touch, a scripted
// click) takes what is under it, as a mouse that moved there would. The
// selection tree (mode 6) is not here yet.
void TForm1::InteractionMouse(MouseAction action, MouseButton button, int x, int y) {
  const int32_t mode = interpreter.state.InteractionMode;
  if (action == MouseAction::Up || mode == kSelectionTreeMode) return;
  if (mode == kWindowChoiceList || mode == kFullScreenChoiceList) choices.HoverChoice(x, y);
  if (mode == kClickMapMode) choices.HoverClickMap(x, y);
  if (action == MouseAction::Down) choices.TakeChoice(button);
}

void TForm1::ChoiceCursorKey(bool up) { choices.CursorKey(up); }
void TForm1::EndSelection() { choices.CloseList(); }

void TForm1::ReturnToViewer() { NotYet("returning to the gallery viewer"); }
void TForm1::ReturnFromScene(bool finish) { recollection.screen.ReturnFromScene(finish); }
void TForm1::OpenSelectionTree() { NotYet("the selection tree"); }
void TForm1::OpenRecollection() { recollection.Open(); }
void TForm1::OpenViewer(std::string_view argument) { NotYet(("the gallery viewer " + std::string(argument)).c_str()); }
void TForm1::ResetSpriteMotion() { frame_effects.SpriteMotion("INIT"); }


}  // namespace tallow
