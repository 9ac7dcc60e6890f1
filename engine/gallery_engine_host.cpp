// The gallery viewer's host on the engine object: definition lines, window,
// music, menus, the stage, and the replay of a scene with its way back.
#include "engine/gallery_engine_host.h"

#include <cstring>

#include "engine/tform1.h"
#include "resources/name_case.h"

namespace tallow {

namespace {

constexpr int kLockLevelVar = 0;     // S000
constexpr int kDayIndicatorVar = 4;  // S004
constexpr int kSavingVar = 28;       // S028
constexpr int kTextSpeedVar = 60;    // S060

}  // namespace

// The form is held by reference and must outlive the host; the pacer behind StartPacer and
// WaitPeriods runs on the form's platform.
GalleryViewerEngineHost::GalleryViewerEngineHost(TForm1& form) : form_(form), pacer_(form.platform) {}

// If the "view" script cannot be loaded with the form's script key, the viewer gets an empty list
// of lines.
std::vector<std::string_view> GalleryViewerEngineHost::ViewDefinitionLines() {
  ScriptStore& scripts = form_.scripts;
  if (!scripts.Load(form_.archives, "view", kDefinitionScript, form_.script_key.key)) return {};
  return scripts.DefinitionLines();
}

void GalleryViewerEngineHost::CopyToWindow(const Surface& picture, Rect area, int x, int y) {
  form_.platform.CopyToWindow(picture, area, x, y);
}

void GalleryViewerEngineHost::PlayMusic(int32_t track) { form_.sound.MusicCommand(track); }
// Music counts as playing while S[5] is non-zero.
bool GalleryViewerEngineHost::MusicPlaying() { return form_.vars.S[5] != 0; }
bool GalleryViewerEngineHost::SceneFlag(int32_t flag) { return form_.vars.E.Test(flag); }
void GalleryViewerEngineHost::ShowBackground(std::string_view name) { form_.scene.SetBackground(name); }
void GalleryViewerEngineHost::Warn(std::string_view message) { form_.ReportScriptError(message); }
int GalleryViewerEngineHost::FontSize() { return form_.layout[FONT_SIZE]; }

// The four menu items are always switched together, both when the view opens and when it closes.
void GalleryViewerEngineHost::EnableSaving(bool on) {
  for (int id : {kMenuN5, kMenuN8, kMenuN9, kMenuN10}) form_.menus.Enable(id, on);
}

// Saving is switched off and the lock level set to 2 before the menus are updated, so the update
// sees the viewer's state; GameMode switches last.
void GalleryViewerEngineHost::ViewerOpened() {
  EnableSaving(false);
  form_.vars.S[kLockLevelVar] = 2;
  form_.UpdateMenus();
  form_.gates.GameMode = kModeGallery;
}

// Reverses ViewerOpened and also clears SceneOrigin, which ReplayScene sets to 1.
void GalleryViewerEngineHost::ViewerLeft() {
  EnableSaving(true);
  form_.gates.GameMode = kModeStory;
  form_.play.SceneOrigin = 0;
  form_.vars.S[kLockLevelVar] = 1;
  form_.UpdateMenus();
}

void GalleryViewerEngineHost::ResetStage() {
  form_.scene.ClearSpriteSet();
  form_.scene.OverlayName.clear();
}

// Returns false only when the archives report no size for the script; every other path loads it
// and returns true.
bool GalleryViewerEngineHost::ReplayScene(std::string_view script) {
  // A scene that is not there would leave the story running in replay mode:
  // the view stays up instead.
  if (ScriptStore::ScriptSize(form_.archives, script) < 0) {
    Warn("viewer: no script \"" + std::string(script) + "\" to replay");
    return false;
  }
  InterpreterState& st = form_.interpreter.state;
  // The return point is taken before anything below changes the interpreter, and ReturnToViewer
  // puts back exactly these four values.
  return_point_.read_pos = form_.scripts.ReadPos;
  return_point_.call_depth = st.CallDepth;
  return_point_.script = st.CurrentScriptName;
  return_point_.call_stack = st.CallStack;

  form_.gates.GameMode = kModeStory;
  form_.play.SceneOrigin = 1;
  st.CallDepth = 0;
  form_.interpreter.SetCurrentScriptName(script);
  // An empty name gives '\0' and so no message window; a name starting with K, V or F in either
  // case gets one created before the script loads.
  const char first = script.empty() ? '\0' : script.front();
  if (first == 'K' || first == 'V' || first == 'F' || first == 'k' || first == 'v' || first == 'f') {
    form_.message_window.CreateMessageWindow(form_.archives);
  }
  ResetStage();
  form_.message_window.state.MessageWindowShown = false;
  form_.vars.S[kTextSpeedVar] = 0;
  form_.LoadScript(script, 1);
  form_.vars.S[kSavingVar] = 1;
  form_.vars.S[kDayIndicatorVar] = 0;
  // Find may return null, and such an item is simply skipped.
  for (int id : {kMenuN2, kMenuN19}) {
    if (MenuItem* item = form_.menus.Find(id)) item->visible = true;
  }
  EnableSaving(false);
  // The changed menus are handed to the platform again so the visible bar matches them.
  form_.platform.SetMenuBar(form_.menus.main);
  return true;
}

void GalleryViewerEngineHost::ReturnToViewer() {
  form_.sound.StopLoopEffect();
  form_.play.SceneOrigin = 0;
  ResetStage();

  InterpreterState& st = form_.interpreter.state;
  // strnlen stops at kScriptNameBytes, so a stored name that fills the whole array without a
  // terminator still gives a bounded string.
  const std::string script(return_point_.script.data(), strnlen(return_point_.script.data(), kScriptNameBytes));
  // A failed load only warns: the read position and call stack below are restored all the same.
  if (!form_.LoadScript(script, 1)) Warn("viewer: the story's script \"" + script + "\" is gone");
  form_.scripts.ReadPos = return_point_.read_pos;
  st.CallDepth = return_point_.call_depth;
  // The raw name array is written back after LoadScript, so the interpreter holds the saved bytes
  // whatever LoadScript set.
  st.CurrentScriptName = return_point_.script;
  st.CallStack = return_point_.call_stack;

  form_.message_window.state.MessageWindowShown = false;
  st.SkipState = 0;
  st.HoldCounter = 0;
  // The menu lock is lifted only while an effect animation is active.
  if (form_.EffectAnimationActive()) form_.gates.MenusLocked = false;
  form_.frame_effects.DropFrameBackground();
  for (int s : {160, 4, 35, 28, 9, 10, 11}) form_.vars.S[s] = 0;
  form_.sound.StopLoopEffect();

  // GameMode goes back to the gallery before Resume, and the replay's menu items are hidden again.
  form_.gates.GameMode = kModeGallery;
  form_.gallery.Resume();
  for (int id : {kMenuN1, kMenuN2, kMenuN19}) {
    if (MenuItem* item = form_.menus.Find(id)) item->visible = false;
  }
  EnableSaving(true);
  form_.platform.SetMenuBar(form_.menus.main);
}

}  // namespace tallow
