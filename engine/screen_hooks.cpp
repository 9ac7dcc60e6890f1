// Where the screens and panels plug into the input routing: each game mode
// and interaction forwards to the member that owns it; a press in a mode no
// screen owns says so on standard error.
#include <cstdio>
#include <string>

#include "engine/tform1.h"
#include "platform/text_codec.h"

namespace tallow {

namespace {

constexpr int kGameClearedFlag = 999;

void NotYet(const char* what) { std::fprintf(stderr, "tallow: [debug] %s is not available yet\n", what); }

}  // namespace

// A replay ends back on the screen that started it: the gallery view (1)
// or the recollection screen (2).
void TForm1::EndReplay(bool next_scene) {
  if (play.SceneOrigin == 1) {
    ReturnToViewer();
    return;
  }
  if (play.SceneOrigin == 2) recollection.EndReplay(next_scene);
}

// One branch per screen that owns a game mode.
void TForm1::ModeScreenMouse(MouseAction action, MouseButton button, int x, int y) {
  switch (gates.GameMode) {
    case kModeGallery:
      // A press hovers first, so that a pointer that jumps there takes what is under it.
      if (action == MouseAction::Up) return;
      gallery.Hover(x, y);
      if (action != MouseAction::Down) return;
      gallery.Press(button == MouseButton::Right ? 1 : button == MouseButton::Middle ? 2 : 0);
      return;
    case kModeRecollection: recollection.Mouse(action, button, x, y); return;
    case kModeScriptRoll: return;  // the roll script plays to its end
    case kModeMap:
      if (action == MouseAction::Move) map_screen.Hover(x, y);
      if (action == MouseAction::Down) map_screen.Click(button == MouseButton::Left, x, y);
      return;
    case kModePlug:
      if (action == MouseAction::Move) plug_screen.Hover(x, y);
      if (action == MouseAction::Down && plug_screen.Click(button == MouseButton::Left, x, y)) {
        gates.GameMode = kModeStory;
      }
      return;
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
// selection tree plays the taking sound for any click, then takes it.
void TForm1::InteractionMouse(MouseAction action, MouseButton button, int x, int y) {
  const int32_t mode = interpreter.state.InteractionMode;
  if (action == MouseAction::Up) return;
  if (mode == kSelectionTreeMode) {
    selection_tree.Hover(x, y);
    if (action != MouseAction::Down) return;
    sound.PlayInterfaceSound(InterfaceSound::ChoiceTaken, false);
    selection_tree.Click();
    return;
  }
  if (mode == kWindowChoiceList || mode == kFullScreenChoiceList) choices.HoverChoice(x, y);
  if (mode == kClickMapMode) choices.HoverClickMap(x, y);
  if (action == MouseAction::Down) choices.TakeChoice(button);
}

void TForm1::ChoiceCursorKey(bool up) { choices.CursorKey(up); }
void TForm1::EndSelection() { choices.CloseList(); }

void TForm1::ReturnToViewer() { gallery_host.ReturnToViewer(); }
void TForm1::ReturnFromScene(bool finish) { recollection.screen.ReturnFromScene(finish); }
void TForm1::OpenSelectionTree(int level) { selection_tree.Open(level); }
void TForm1::CloseSelectionTree() {
  selection_tree.Close();
  interpreter.state.InteractionMode = 0;
}
void TForm1::OpenRecollection() { recollection.Open(); }
void TForm1::OpenViewer(std::string_view argument) {
  while (!argument.empty() && argument.front() == ' ') argument.remove_prefix(1);
  while (!argument.empty() && (argument.back() == ' ' || argument.back() == '\r')) argument.remove_suffix(1);
  gallery.Open(argument);
}
void TForm1::ResetSpriteMotion() { frame_effects.SpriteMotion("INIT"); }

}  // namespace tallow
