// A restart of the game inside the running engine: everything the story
// built ends and the start-up runs again, keeping the window, the glyph
// cache and the font.
#include "engine/tform1.h"

namespace tallow {

void TForm1::EndOpenScreens() {
  if (shown_dialog_) ShowDialog(nullptr);
  backlog_viewer.CloseLog();
  page_view.ClosePageView();
  config_screen.Close();
  confirm_panel.Dismiss();
  plug_screen.Leave();
  input.EndPanicScreen();
  movie.Abandon();
  sound.StopAllSlots();
}

void TForm1::RestartGame() {
  EndOpenScreens();
  // The window goes without its fade: the whole picture is cleared below.
  message_window.state.MessageWindowShown = false;
  PutStoryAside();
  message_window.ResetTextCursor();

  // The state a new engine starts with; the window keeps its focus.
  const bool active = gates.WindowActive;
  gates = GateFlags{};
  gates.WindowActive = active;
  vars = Variables{};
  play = PlayState{};
  interpreter.state = InterpreterState{};
  scene.sprites = SpriteSet{};
  scene.BackgroundName.clear();
  scene.OverlayName.clear();
  scene.Deferred = false;

  ReadGameFiles();
  surfaces.Clear();
  platform.FillWindow(Rect{0, 0, kScreenWidth, kScreenHeight}, 0x000000);
  ReadPictureArchives();
  LoadSystemPictures();
  ResetStoryState();
  ReadGameData();
}

}  // namespace tallow
