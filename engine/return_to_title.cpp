// The return to the title: the yes answer of "タイトルへ戻りますか？" puts
// the story aside and runs the title script from its start.
#include "engine/tform1.h"
#include "graphics/surface_copy.h"

namespace tallow {

namespace {

constexpr int kDayIndicatorVar = 4;
constexpr int kRecordingVar = 161;
constexpr int kRecordPositionVar = 162;
constexpr int kReplayPositionVar = 163;
constexpr int kOverlayVar = 35;
constexpr const char* kTitleScript = "STITLE";

}  // namespace

void TForm1::ReturnToTitle() {
  PutStoryAside();
  InterpreterState& st = interpreter.state;
  st.CallDepth = 0;
  interpreter.SetCurrentScriptName(kTitleScript);
  LoadScript(kTitleScript, 1);
  st.InteractionMode = 0;
  st.WaitKind = 0;
  gates.GameMode = kModeStory;
}

void TForm1::PutStoryAside() {
  frame_effects.DropPersistentEffects();
  vars.S[kDayIndicatorVar] = 0;
  sound.MusicCommand(0);
  vars.S[kRecordingVar] = 1;
  vars.S[kRecordPositionVar] = vars.S[kReplayPositionVar];
  vars.S[kOverlayVar] = 0;
  if (gates.GameMode == kModeMap) map_screen.Close();

  // A replay ends with the story: its menu items go and the save and load
  // items come back.
  for (int id : {kMenuN1, kMenuN2, kMenuN19}) {
    if (MenuItem* item = menus.Find(id)) item->visible = false;
  }
  play.SceneOrigin = 0;
  for (int id : {kMenuN5, kMenuN8, kMenuN9, kMenuN10}) menus.Enable(id, true);
  platform.SetMenuBar(menus.main);
  gates.ConfirmPanelKind = 0;

  InterpreterState& st = interpreter.state;
  if (st.InteractionMode != 0 && st.InteractionMode != kSelectionTreeMode) choices.CloseList();
  if (st.InteractionMode == kSelectionTreeMode) CloseSelectionTree();
  gallery.Abandon();
  st.InteractionMode = 0;
  message_window.CloseMessageWindow();
  // The full-screen layout has no window to close, yet the title must not
  // go on writing into the story's page: the page is cleared and the bare
  // scene shown.
  if (message_window.state.MessageWindowShown) {
    message_window.ResetTextCursor();
    message_window.state.MessageWindowShown = false;
    CopySurface(surfaces.SceneSurface, surfaces.ScreenSurface);
    frame_loop.PBPaint();
  }
}

}  // namespace tallow
