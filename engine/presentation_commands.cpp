/*
 * Sends the presentation opcodes of a script line to the engine's scene, message window and sound
 * objects, and turns each one into a step result. A result of 0 lets the interpreter go on, 1 ends
 * the step, and -1 tells the caller the opcode is not one of these. CommandArgument cuts the
 * argument from the line once, and it is passed on as a view. After a transition,
 * PictureAbortCheck reads the engine's EffectAbort gate and clears it, so each abort is acted on
 * once.
 */
#include "engine/presentation_commands.h"

#include <string>

#include "engine/tform1.h"
#include "graphics/picture_loader.h"
#include "script/command_keywords.h"
#include "script/inline_tags.h"

namespace tallow {

namespace {

bool Skipping(const TForm1& form) { return form.interpreter.state.SkipState != 0; }

// "mode": switches between the window and the full-screen text layouts.
int ModeCommand(TForm1& form, int32_t m) {
  Variables& vars = form.vars;
  vars.S[37] = 0xFFFFFF;
  form.glyphs.SetTextColour(0);
  form.message_window.InvalidateBackdrop();
  // The layout variable is toggled, not set to m. With it at 1, both m = 0 and m = 2 flip it to 0,
  // and only m = 1 leaves it unchanged; an unchanged layout skips the cursor reset and the redraw.
  if (m != vars.S[kFullScreenLayoutVar]) {
    form.message_window.ResetTextCursor();
    if (vars.S[kFullScreenLayoutVar] == 0) {
      vars.S[kFullScreenLayoutVar] = 1;
      form.scene.ComposeScreen();
    } else {
      vars.S[kFullScreenLayoutVar] = 0;
      form.RedrawQuickButtons();
    }
    form.scene.ShowScene(6);
  }
  form.scripts.NeedLine = true;
  return 1;
}

// "fix": what the window shows becomes the scene.
void FixCommand(TForm1& form) {
  SurfaceSet& s = form.surfaces;
  // The window is read into SceneSurface and then assigned to ScreenSurface with the overlay
  // weight at 0, so later composing starts from what was on screen.
  form.platform.ReadWindow(s.SceneSurface);
  form.vars.S[scene_vars::kOverlayWeight] = 0;
  s.ScreenSurface = s.SceneSurface;
}

}  // namespace

int PictureAbortCheck(TForm1& form) {
  // Reading and clearing the gate first means an abort is seen only once. A value of 1 ends the
  // step at once, 2 asks the quit question, and any other value gives 0.
  const int32_t abort = form.gates.EffectAbort;
  form.gates.EffectAbort = 0;
  if (abort == 1) return 1;
  if (abort != 2) return 0;
  InterpreterState& st = form.interpreter.state;
  st.ScriptRunning = false;
  // The window is saved before the message box and put back after it whatever the answer;
  // ScriptRunning is false only while the box is up.
  Surface& saved = form.surfaces.PrevSurface;
  form.platform.ReadWindow(saved);
  if (form.ShowMessageBox("ゲームを終了しますか？", "確認", MessageKind::OkCancel) == MessageAnswer::Ok) {
    form.gates.QuitRequested = true;
  }
  form.platform.CopyToWindow(saved, saved.Bounds(), 0, 0);
  st.ScriptRunning = true;
  return 1;
}

int RunPresentationCommand(TForm1& form, int opcode, std::string_view line) {
  const std::string_view arg = CommandArgument(line, opcode);
  switch (opcode) {
    case kCmdGra:
      form.scene.PictureCommand(arg, false);
      return PictureAbortCheck(form);
    case kCmdGrb:
      // Unlike gra, grb passes true and returns 0 without checking for an abort.
      form.scene.PictureCommand(arg, true);
      return 0;
    case kCmdBg:
      form.scene.BackgroundCommand(arg);
      return 0;
    case kCmdSpr:
    case kCmdChar:
      form.scene.SpriteCommand(arg);
      return 0;
    case kCmdClrb:
      form.scene.RemoveSprites(arg);
      return 0;
    case kCmdOvr:
      form.scene.OverlayCommand(arg);
      // The overlay hides the message window's shown flag and ends the step.
      form.message_window.state.MessageWindowShown = false;
      return 1;
    case kCmdFadein:
      form.vars.S[kTransitionSpeedVar] = ParseLeadingInt(arg);
      form.scene.ShowScene(3);
      return 0;
    case kCmdFadeout:
      form.vars.S[kTransitionSpeedVar] = ParseLeadingInt(arg);
      // Fadeout sets the speed and then runs the picture command with the fixed argument "S000,3",
      // with no abort check afterwards.
      form.scene.PictureCommand("S000,3", false);
      return 0;
    case kCmdWipeset:
      LoadPicture(form.archives, std::string(arg), form.surfaces.WipeSurface);
      return 1;
    case kCmdFix:
      FixCommand(form);
      return 0;
    case kCmdWinOpen:
      form.message_window.OpenMessageWindow();
      return 0;
    case kCmdWinClose:
      // The window is closed only in the window layout and only when it is shown.
      if (form.message_window.WindowLayout() && form.message_window.state.MessageWindowShown) {
        form.message_window.CloseMessageWindow();
      }
      return 0;
    case kCmdTwSet:
      form.message_window.ResetTextCursor();
      form.message_window.state.MessageWindowShown = ParseLeadingInt(arg) != 0;
      return 0;
    case kCmdMode:
      return ModeCommand(form, ParseLeadingInt(arg));
    case kCmdMusic:
      form.sound.MusicCommand(ParseLeadingInt(arg));
      return 0;
    case kCmdCv:
      // Voice and effect commands are told whether skipping is on; the voice's result is recorded
      // on the engine.
      form.RecordVoice(form.sound.VoiceCommand(arg, Skipping(form)));
      return 0;
    case kCmdSe:
      form.sound.EffectCommand(arg, Skipping(form));
      return 0;
    case kCmdSeloop:
      form.sound.LoopEffectCommand(arg);
      return 0;
    case kCmdSeoff:
      form.sound.StopLoopEffect();
      return 0;
    default:
      return -1;
  }
}

}  // namespace tallow
