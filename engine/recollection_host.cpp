// The recollection screen as the engine serves it: replays of its scenes,
// the story's return point around them and the slot-name dialog.
#include "engine/recollection_host.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/main_menu.h"
#include "engine/presentation_commands.h"
#include "engine/tform1.h"
#include "resources/fixed_text.h"
#include "script/command_keywords.h"

namespace tallow {

namespace {

// Music command given when a replay ends and the screen comes back.
constexpr int kMusicTrackOfScreen = 11;
constexpr int kTextSuppressVar = 28;
constexpr int kDayIndicatorVar = 4;
constexpr int kOverlayVar = 35;
// How long each preview line is held, unless a press comes first.
constexpr uint32_t kPreviewHoldMs = 1500;

}  // namespace

void RecollectionEngineHost::CopyToWindow(const Surface& picture, Rect area, int x, int y) {
  form_.platform.CopyToWindow(picture, area, x, y);
}

void RecollectionEngineHost::QuietStory() {
  form_.vars.S[26] = 0;
  form_.vars.S[60] = 0;
  form_.input.StopSkip();
}

// Saves the story's script name, read position, call depth and call stack before the mode
// switches, so that ReplayEnded can put the story back after each replayed scene.
void RecollectionEngineHost::Opened() {
  const InterpreterState& st = form_.interpreter.state;
  return_point_.script = st.CurrentScriptName;
  return_point_.read_pos = form_.scripts.ReadPos;
  return_point_.call_depth = st.CallDepth;
  return_point_.call_stack = st.CallStack;
  form_.gates.GameMode = kModeRecollection;
}

void RecollectionEngineHost::ShowReplayItems(bool replay, bool next_scene) {
  MenuSet& menus = form_.menus;
  // N1 shows only during a replay with another scene after it. N2 and N19 show during any replay,
  // while N5, N8, N9 and N10 are disabled for its length. The menu bar is set again after every
  // change.
  if (MenuItem* item = menus.Find(kMenuN1)) item->visible = replay && next_scene;
  for (int id : {kMenuN2, kMenuN19}) {
    if (MenuItem* item = menus.Find(id)) item->visible = replay;
  }
  for (int id : {kMenuN5, kMenuN8, kMenuN9, kMenuN10}) menus.Enable(id, !replay);
  form_.platform.SetMenuBar(menus.main);
}

// The stage a replay starts from and comes back to: no sprites, no overlay,
// no message window.
void RecollectionEngineHost::ClearStage() {
  form_.scene.ClearSpriteSet();
  form_.scene.OverlayName.clear();
  form_.vars.S[kOverlayVar] = 0;
  form_.message_window.CloseMessageWindow();
  form_.message_window.ResetTextCursor();
  form_.message_window.state.MessageWindowShown = false;
}

bool RecollectionEngineHost::PlayScene(std::string_view script, bool more) {
  // The script is loaded first: a missing scene leaves the screen as it is.
  if (!form_.LoadScript(script, 1)) {
    std::fprintf(stderr, "tallow: recollection: no scene script \"%.*s\"\n", static_cast<int>(script.size()),
                 script.data());
    return false;
  }
  InterpreterState& st = form_.interpreter.state;
  // SceneOrigin is 2 for the length of a replay and goes back to 0 in ReplayEnded; the quick
  // buttons see it through their World.
  form_.gates.GameMode = kModeStory;
  form_.play.SceneOrigin = 2;
  // The replay starts at call depth 0; the story's stack was saved earlier by Opened.
  st.CallDepth = 0;
  form_.interpreter.SetCurrentScriptName(script);
  form_.interpreter.ResetTransientState();
  ClearStage();
  ShowReplayItems(true, more);
  // Text suppression is on and the day indicator is off during a replay; ReplayEnded clears
  // kTextSuppressVar again, together with S[9], S[10] and S[11].
  form_.vars.S[kTextSuppressVar] = 1;
  form_.vars.S[kDayIndicatorVar] = 0;
  return true;
}

void RecollectionEngineHost::StopLoopEffect() { form_.sound.StopLoopEffect(); }

void RecollectionEngineHost::ReplayEnded() {
  form_.play.SceneOrigin = 0;
  ClearStage();
  InterpreterState& st = form_.interpreter.state;
  // The call depth and stack are restored whether or not the script reloads. ReadPos is put back
  // only after a successful load; otherwise the failure is written to stderr.
  st.CallDepth = return_point_.call_depth;
  st.CallStack = return_point_.call_stack;
  const std::string script(FieldText(return_point_.script));
  form_.interpreter.SetCurrentScriptName(script);
  if (form_.LoadScript(script, 1)) {
    form_.scripts.ReadPos = return_point_.read_pos;
  } else {
    std::fprintf(stderr, "tallow: recollection: the story's script \"%s\" cannot be loaded again\n", script.c_str());
  }
  form_.interpreter.ResetTransientState();
  form_.gates.GameMode = kModeRecollection;
  ShowReplayItems(false, false);
  form_.sound.MusicCommand(kMusicTrackOfScreen);
  for (int s : {kTextSuppressVar, 9, 10, 11}) form_.vars.S[s] = 0;
}

void RecollectionEngineHost::Leave() {
  ShowReplayItems(false, false);
  form_.gates.GameMode = kModeStory;
}

void RecollectionEngineHost::AskSlotName(int slot, std::string_view sjis_name) {
  // Does nothing while any dialog is shown; the name comes back through Recollection::DialogStep.
  if (form_.ShownDialog()) return;
  form_.recollection.slot_name_dialog.Open(slot, sjis_name);
  form_.ShowDialog(&form_.recollection.slot_name_dialog);
}

// The scene's pictures one after another, each as its own command draws
// it, round and round until the player presses a button. The window's
// events are handled meanwhile; a press only ends the preview.
void RecollectionEngineHost::Preview(std::string_view script) {
  if (!form_.LoadScript(script, kDefinitionScript)) return;
  const std::vector<std::string> lines = PreviewLines(form_.scripts.DefinitionLines());
  if (lines.empty()) return;
  Platform& platform = form_.platform;
  previewing_ = true;
  preview_pressed_ = false;
  // The index wraps with modulo, so the lines repeat. The loop ends on a press, on a closed form
  // or when the host quits.
  for (size_t i = 0; !preview_pressed_ && !form_.Closed() && !platform.HostQuit(); i = (i + 1) % lines.size()) {
    const std::string& line = lines[i];
    // substr(1) drops the leading command sign before the lookup. Lines other than gra, grb and
    // spr draw nothing but are still held for the full time.
    const int opcode = LookupCommand(std::string_view(line).substr(1));
    if (opcode == kCmdGra || opcode == kCmdGrb || opcode == kCmdSpr) RunPresentationCommand(form_, opcode, line);
    const uint32_t start = platform.TickCount();
    // waited is worked out again from TickCount on each turn, and WaitForEvent gets only the time
    // that is left. For example, after 600 ms it waits at most 900 ms.
    for (uint32_t waited = 0; waited < kPreviewHoldMs && !preview_pressed_; waited = platform.TickCount() - start) {
      if (platform.HostQuit() || form_.Closed()) break;
      if (platform.WaitForEvent(kPreviewHoldMs - waited)) platform.ProcessMessages();
    }
  }
  previewing_ = false;
}

Recollection::Recollection(TForm1& form)
    : host(form),
      screen(form.unlocks.recollection_list, form.unlocks.RecollectionFlags, form.saves.recollection,
             PlayQueue(form.layout.values.data(), kPlayQueueLength + 1), form.surfaces.ScreenSurface,
             form.glyphs.source(), host),
      form_(form) {}

void Recollection::ReadDefinition() {
  ScriptStore& scripts = form_.scripts;
  // If sys_flashbak does not load, the existing recollection list is kept; warnings from reading
  // the definition are written to stderr.
  if (!scripts.Load(form_.archives, "sys_flashbak", kDefinitionScript, form_.script_key.key)) return;
  const std::vector<std::string_view> lines = scripts.DefinitionLines();
  form_.unlocks.recollection_list = ReadRecollectionDefinition(
      lines, [](const std::string& warning) { std::fprintf(stderr, "tallow: %s\n", warning.c_str()); });
}

void Recollection::Open() {
  screen.LoadPictures(form_.archives);
  screen.Open();
}

void Recollection::Mouse(MouseAction action, MouseButton button, int x, int y) {
  // While a preview runs, a mouse-down only marks the press, and every mouse event stops here
  // without reaching the screen.
  if (host.Previewing()) {
    if (action == MouseAction::Down) host.PreviewPressed();
    return;
  }
  switch (action) {
    case MouseAction::Move: screen.MouseMove(x, y); return;
    case MouseAction::Down: screen.MouseDown(button == MouseButton::Right, x, y); return;
    case MouseAction::Up: screen.MouseUp(x, y); return;
  }
}

void Recollection::DialogStep() {
  // Acts only when the slot-name dialog is the one shown and has a result. The dialog is hidden
  // before the result's two parts go to NameSlot.
  if (form_.ShownDialog() != &slot_name_dialog) return;
  const auto result = slot_name_dialog.TakeResult();
  if (!result) return;
  form_.ShowDialog(nullptr);
  screen.NameSlot(result->first, result->second);
}

}  // namespace tallow
