/*
 * Routes mouse, wheel, key and menu events to the engine object, testing the gate flags in a fixed
 * order: movie, S056, running effect, confirm panel, panic screen, config screen, backlog,
 * non-story modes, and the story last. The router keeps the last pointer position, so Return, Z
 * and X can be replayed through PBMouseDown as clicks at that spot. It also tracks whether its
 * popup menu is open, whether Shift and Control are held, the skip and auto values saved when
 * Shift goes down, and the frame kept under the panic screen. Auto and skip live in the
 * S026/S027/S060/S061 system variables and in SkipState, and each change to them redraws the quick
 * buttons.
 */
#include "engine/input_router.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/bmp_reader.h"
#include "engine/key_help.h"
#include "engine/main_menu.h"
#include "engine/tform1.h"

namespace tallow {

namespace {

// System variables of the input rules.
constexpr int kLockLevelVar = 0;
constexpr int kHoldReleasedVar = 19;
constexpr int kAutoLevelVar = 26;
constexpr int kLastAutoLevelVar = 27;
constexpr int kNextClickVar = 56;
constexpr int kSkipIndicatorVar = 60;
constexpr int kAutoIndicatorVar = 61;
// PBMouseUp clears all three on release and redraws the quick buttons once if any of them was set.
constexpr int kPressedButtonVars[] = {63, 64, 65};
constexpr int kBacklogButtonVar = 65;

// S056: what the next click does.
constexpr int32_t kClickClosesPanel = 56;
constexpr int32_t kClickJumps = 57;
constexpr int32_t kClickIgnored = 66;
constexpr int kJumpLabelString = 8;

// StoryClick sets ClickCooldown to 5. In an interaction mode a left click acts only once the
// counter is 0, and the voice rule in PBMouseDown compares the same counter against 3.
constexpr int kCooldownClicks = 5;
constexpr int kVoiceCooldown = 3;  // a click this soon after another keeps the voice
constexpr int kMaxAutoLevel = 10;

// The auto bar beside the quick buttons, relative to the window's corner.
constexpr int kAutoBarDx = 674;
constexpr int kAutoBarWidth = 23;
constexpr int kAutoBarFasterTop = 118, kAutoBarFasterBottom = 124;
constexpr int kAutoBarSlowerBottom = 7;
// The track maps its offset to a level in steps of 11 pixels: dy 8 gives 1, dy 30 gives 1 + 22/11
// = 3, and dy 117 gives 1 + 109/11 = 10.
constexpr int kAutoBarTrackTop = 8, kAutoBarTrackBottom = 117, kAutoBarStep = 11;

constexpr const char* kPanicFile = "panic.bmp";
constexpr const char* kAskQuickLoad = "クイックロードしますか？";
constexpr const char* kAskTitle = "タイトルへ戻りますか？";

// The caller ignores the result and copies whatever `out` holds into the frame.
bool LoadPanicPicture(const std::string& path, Surface& out) {
  std::string error;
  if (ReadBmpFile(path, out, error)) return true;
  std::fprintf(stderr, "tallow: the panic picture %s: %s; a black screen is shown\n", path.c_str(), error.c_str());
  return false;
}

}  // namespace

// --- Mouse ---------------------------------------------------------------------

void InputRouter::PBMouseMove(int x, int y) {
  // The position is stored before any gate, so a click made from the keyboard lands where the
  // pointer last was, even when the move itself was blocked.
  mouse_x = x;
  mouse_y = y;
  mouse_moved = true;
  TForm1& f = form_;
  const GateFlags& g = f.gates;
  if (g.PresentationBusy || g.EffectRunning) return;
  if (g.ConfigScreenOpen) {
    f.ConfigScreenMouse(MouseAction::Move, MouseButton::Left, x, y);
    return;
  }
  // The full-screen top bar follows the pointer before the confirm panel and backlog checks, so it
  // still tracks while either one is open.
  if (f.screen_mode.FullScreenActive) f.screen_mode.TrackTopBar(y);
  if (g.ConfirmPanelKind != 0) {
    f.ConfirmPanelMouse(MouseAction::Move, MouseButton::Left, x, y);
    return;
  }
  if (g.BacklogOpen) {
    f.backlog_viewer.LogMouseMove(x, y);
    return;
  }
  if (g.GameMode == kModePageView) {
    f.QuickButtonHover(x, y);
    return;
  }
  if (g.GameMode != kModeStory) {
    f.ModeScreenMouse(MouseAction::Move, MouseButton::Left, x, y);
    return;
  }
  const InterpreterState& st = f.interpreter.state;
  // Mode 0 lights the quick buttons only when not skipping; modes 1 and 2 send the move to both
  // the quick buttons and the interaction; any other mode sends it to the interaction alone.
  switch (st.InteractionMode) {
    case 0:
      if (st.SkipState == 0) f.QuickButtonHover(x, y);
      break;
    case 1:
    case 2:
      f.QuickButtonHover(x, y);
      f.InteractionMouse(MouseAction::Move, MouseButton::Left, x, y);
      break;
    default:
      f.InteractionMouse(MouseAction::Move, MouseButton::Left, x, y);
      break;
  }
}

void InputRouter::PBMouseDown(MouseButton button, int x, int y) {
  TForm1& f = form_;
  GateFlags& g = f.gates;
  InterpreterState& st = f.interpreter.state;
  auto& S = f.vars.S;
  const bool left = button == MouseButton::Left;
  const bool right = button == MouseButton::Right;
  // A click has a place even when no move came before it (the right-click
  // menu opens there).
  mouse_x = x;
  mouse_y = y;
  // The movie's panel covers the picture: a click there is the movie's.
  if (f.movie.Showing()) {
    if (left) f.movie.Panel2Click();
    return;
  }

  // S056 is tested ahead of every other gate, including a running effect. Value 56 ignores the
  // right button; any other button clears the hold, silences the voice, aborts an effect and
  // dismisses the panel. Value 57 jumps to the label in string 8. Both reset S056 to 0, while 66
  // swallows every click until the script changes it.
  switch (S[kNextClickVar]) {
    case kClickClosesPanel:
      if (right) return;
      st.HoldCounter = 0;
      f.sound.StopVoice();
      if (g.EffectRunning) g.EffectAbort = 1;
      f.DismissConfirmPanel();
      S[kNextClickVar] = 0;
      return;
    case kClickJumps:
      f.interpreter.GoToLabel(f.vars.String(kJumpLabelString));
      S[kNextClickVar] = 0;
      return;
    case kClickIgnored:
      return;
    default:
      break;
  }
  // While an effect runs, the click only aborts it; CV_THROUGH nonzero keeps the voice playing.
  if (g.EffectRunning) {
    if (f.settings.CV_THROUGH == 0) f.sound.StopVoice();
    g.EffectAbort = 1;
    return;
  }
  if (g.ConfirmPanelKind != 0) {
    f.ConfirmPanelMouse(MouseAction::Down, button, x, y);
    return;
  }
  // Any button ends the panic screen, but only once no confirm panel is open.
  if (PanicShown) {
    EndPanicScreen();
    return;
  }
  // A left click reaching here means the popup was dismissed, so its flag is cleared even if the
  // click is then blocked by PresentationBusy.
  if (left) PopupMenuOpen = false;
  if (g.PresentationBusy) return;
  if (g.ConfigScreenOpen) {
    f.ConfigScreenMouse(MouseAction::Down, button, x, y);
    return;
  }
  // Right after a story click the cooldown is 5, so the voice keeps playing; once the cooldown is
  // below 3, a left click stops it. WaitKind 4 never stops it.
  if (left && st.WaitKind != 4 && g.ClickCooldown < kVoiceCooldown && f.settings.CV_THROUGH == 0) {
    f.sound.StopVoice();
  }
  // In the backlog the right button closes it, and every other button goes to the viewer.
  if (g.BacklogOpen) {
    if (right) {
      f.backlog_viewer.CloseLog();
    } else {
      f.backlog_viewer.LogMouseDown(button, x, y);
    }
    return;
  }
  if (g.GameMode != kModeStory) {
    ModeClick(button, x, y);
    return;
  }
  // The auto bar sees the click first; when it uses the click, none of the steps below run.
  if (AutoBarClick(button, x, y)) return;
  // This does not return: the faster reveal is requested and the click still goes on to the hold,
  // skip and story steps.
  if (f.CharByCharText() && st.WaitKind == 0 && st.InteractionMode == 0) st.FastReveal = true;
  // A pending hold takes the whole click: it is released and S019 records that.
  if (st.HoldCounter != 0) {
    st.HoldCounter = 0;
    S[kHoldReleasedVar] = 1;
    return;
  }
  // While skipping outside an interaction, a click only stops the skip.
  if (st.SkipState != 0 && st.InteractionMode == 0) {
    StopSkip();
    return;
  }
  StoryClick(button, x, y);
}

void InputRouter::ModeClick(MouseButton button, int x, int y) {
  TForm1& f = form_;
  switch (f.gates.GameMode) {
    case kModeWindowHidden:
      f.frame_loop.ShowMessageWindow();
      return;
    case kModePictureScroll:
      return;
    case kModePageView:
      if (button == MouseButton::Right) {
        f.page_view.ClosePageView();
      } else if (button == MouseButton::Left) {
        f.QuickButtonClick(x, y);
      }
      return;
    default:
      f.ModeScreenMouse(MouseAction::Down, button, x, y);
      return;
  }
}

// The auto bar beside the quick buttons sets the level while auto mode is
// on; a click elsewhere in the story then shortens the wait or the text, or
// (right and middle) ends auto mode. Returns whether the click was used.
bool InputRouter::AutoBarClick(MouseButton button, int x, int y) {
  TForm1& f = form_;
  InterpreterState& st = f.interpreter.state;
  int32_t& level = f.vars.S[kAutoLevelVar];
  // The bar is live only while the message window shows, skip is off and an auto level is set.
  if (!f.message_window.state.MessageWindowShown || st.SkipState != 0 || level == 0) return false;
  const int left = f.layout[TXW_OFS_X] + kAutoBarDx;
  const int top = f.layout[TXW_OFS_Y];
  // The bar spans 24 pixels inclusive. The faster zone (dy 118..124) is tested first, then slower
  // (0..7), then the track (8..117). A click in the bar's column above or below these falls
  // through as a click outside the bar.
  if (x >= left && x <= left + kAutoBarWidth) {
    const int dy = y - top;
    bool hit = true;
    if (dy >= kAutoBarFasterTop && dy <= kAutoBarFasterBottom) {
      // Faster is clamped at 10 and slower at 1, so auto mode stays on.
      level = std::min(level + 1, kMaxAutoLevel);
    } else if (dy >= 0 && dy <= kAutoBarSlowerBottom) {
      level = std::max(level - 1, 1);
    } else if (dy >= kAutoBarTrackTop && dy <= kAutoBarTrackBottom) {
      level = 1 + (dy - kAutoBarTrackTop) / kAutoBarStep;
    } else {
      hit = false;
    }
    if (hit) {
      f.RedrawQuickButtons();
      return true;
    }
  }
  // Outside the bar, an interaction or a non-story mode leaves the click to the normal handling.
  if (st.InteractionMode != 0 || f.gates.GameMode != kModeStory) return false;
  // Right and middle end auto mode by zeroing S026 and the indicator; S027 keeps its last value.
  if (button != MouseButton::Left) {
    level = 0;
    f.vars.S[kAutoIndicatorVar] = 0;
    f.RedrawQuickButtons();
  } else if (!f.QuickButtonClick(x, y)) {
    if (st.AutoWaitCountdown != 0) {
      st.AutoWaitCountdown = 1;
    } else {
      st.FastReveal = true;
    }
  }
  return true;
}

void InputRouter::StoryClick(MouseButton button, int x, int y) {
  TForm1& f = form_;
  InterpreterState& st = f.interpreter.state;
  const int32_t interaction = st.InteractionMode;
  if (button == MouseButton::Left) {
    // The hover runs first because a click can come with no move before it, and QuickButtonClick
    // works from the hover state at the click point.
    if (interaction == 0) {
      f.QuickButtonHover(x, y);
      // A quick button hit returns before the cooldown is set.
      if (f.QuickButtonClick(x, y)) return;
      f.EndClickWait();
    } else if (f.gates.ClickCooldown == 0) {
      f.InteractionMouse(MouseAction::Down, button, x, y);
      // Interaction 6 keeps a left click from the quick buttons.
      if (interaction != 6) f.QuickButtonClick(x, y);
    }
  } else if (button == MouseButton::Right) {
    if (interaction == 4 || interaction == 6) {
      f.InteractionMouse(MouseAction::Down, button, x, y);
      return;
    }
    // Right clicks return without setting the cooldown; middle clicks fall through and set it.
    RightClickAction();
    return;
  }
  f.gates.ClickCooldown = kCooldownClicks;
}

void InputRouter::PBMouseUp(MouseButton button, int x, int y) {
  TForm1& f = form_;
  if (f.gates.ConfigScreenOpen) {
    f.ConfigScreenMouse(MouseAction::Up, button, x, y);
    return;
  }
  if (f.gates.BacklogOpen) {
    f.backlog_viewer.LogMouseUp();
    return;
  }
  if (f.gates.GameMode == kModeStory) {
    bool pressed = false;
    // Each variable is cleared even after an earlier one was found set.
    for (int var : kPressedButtonVars) {
      pressed = pressed || f.vars.S[var] != 0;
      f.vars.S[var] = 0;
    }
    if (pressed) f.RedrawQuickButtons();
    return;
  }
  // Among the other modes, only the recollection screen receives button releases.
  if (f.gates.GameMode == kModeRecollection) f.ModeScreenMouse(MouseAction::Up, button, x, y);
}

void InputRouter::FormMouseWheel(int delta) {
  TForm1& f = form_;
  GateFlags& g = f.gates;
  // WheelBusy is true while an event is handled, so any wheel event arriving in that time is
  // dropped.
  if (WheelBusy || delta == 0) return;
  if (g.BacklogOpen) {
    f.backlog_viewer.LogWheel(delta);
    return;
  }
  if (g.ConfirmPanelKind != 0 || g.PresentationBusy || g.ConfigScreenOpen || f.EffectAnimationActive()) return;
  WheelBusy = true;
  InterpreterState& st = f.interpreter.state;
  if (g.GameMode == kModePageView) {
    f.page_view.PageViewStep(delta > 0);
  } else if (g.GameMode == kModeStory && st.InteractionMode == 0) {
    // Wheel up opens the backlog when WHEEL_MODE is nonzero and the page view otherwise. Wheel
    // down acts like a click that ends the current wait.
    if (delta > 0) {
      if (f.settings.WHEEL_MODE != 0) {
        OpenLogFromInput();
      } else {
        f.page_view.OpenPageView();
      }
    } else {
      if (f.settings.CV_THROUGH == 0) f.sound.StopVoice();
      f.EndClickWait();
    }
  }
  WheelBusy = false;
}

// --- Right click, skip and auto ---------------------------------------------------

void InputRouter::RightClickAction() {
  TForm1& f = form_;
  // The player may have closed the menu where the engine does not see it (a
  // click outside, Escape): only a menu still open is closed by this click.
  const bool still_open = PopupMenuOpen && f.platform.PopupMenuIsOpen();
  PopupMenuOpen = false;
  if (still_open) {
    f.platform.ClosePopupMenu();
    return;
  }
  switch (f.settings.RC_MODE) {
    case 0:
      // The four items are enabled again each time, and the menu opens 16 pixels right of the
      // pointer. RC_MODE 0 to 4 choose menu, hide window, skip, auto or panic; any other value
      // does nothing.
      for (int id : {kMenuSM01, kMenuSM02, kMenuSM04, kMenuSM05}) f.menus.Enable(id, true);
      ShowPopup(f.menus.right_click, mouse_x + 16, mouse_y);
      PopupMenuOpen = true;
      break;
    case 1:
      f.frame_loop.HideMessageWindow();
      break;
    case 2:
      SkipOn();
      break;
    case 3:
      // The 5 applies only when no earlier auto level is kept in S027.
      AutoOn(5);
      break;
    case 4:
      ShowPanicScreen();
      break;
    default:
      break;
  }
}

void InputRouter::SkipOn() {
  TForm1& f = form_;
  f.sound.StopVoice();
  f.vars.S[kSkipIndicatorVar] = 2;
  f.RedrawQuickButtons();
  // SkipState is set after the redraw, so the redraw still sees the previous skip state.
  f.interpreter.state.SkipState = 1;
}

void InputRouter::AutoOn(int32_t first_level) {
  TForm1& f = form_;
  int32_t& last = f.vars.S[kLastAutoLevelVar];
  // With S027 at 0, AutoOn(4) sets S027 and S026 to 4; with S027 at 7 it uses 7. The auto
  // indicator S061 is not touched here.
  if (last == 0) last = first_level;
  f.vars.S[kAutoLevelVar] = last;
  f.RedrawQuickButtons();
}

// Space: auto mode on at the last level (4 when it is not 1..10), or off,
// keeping the level for next time.
void InputRouter::ToggleAuto() {
  TForm1& f = form_;
  auto& S = f.vars.S;
  if (S[kAutoLevelVar] != 0) {
    S[kAutoIndicatorVar] = 0;
    S[kLastAutoLevelVar] = S[kAutoLevelVar];
    S[kAutoLevelVar] = 0;
  } else {
    S[kAutoIndicatorVar] = 2;
    // Example: S027 of 0 or 12 becomes 4 before auto starts.
    if (S[kLastAutoLevelVar] < 1 || S[kLastAutoLevelVar] > kMaxAutoLevel) S[kLastAutoLevelVar] = 4;
    S[kAutoLevelVar] = S[kLastAutoLevelVar];
  }
  S[kSkipIndicatorVar] = 0;
  f.RedrawQuickButtons();
}

void InputRouter::StopSkip() {
  TForm1& f = form_;
  InterpreterState& st = f.interpreter.state;
  f.vars.S[kSkipIndicatorVar] = 0;
  f.vars.S[kAutoIndicatorVar] = 0;
  if (f.message_window.state.MessageWindowShown && f.gates.GameMode == kModeStory) {
    // SkipState is cleared only after this test, so a state above 2 still gets its refresh.
    if (st.SkipState > 2) f.RefreshAfterFastSkip();
    f.RedrawQuickButtons();
  }
  st.SkipState = 0;
}

void InputRouter::LeaveAutoAndSkip(bool force) {
  TForm1& f = form_;
  // Without `force`, auto and skip stay on unless BreakonSelect is set. S027 is kept, so auto can
  // resume at the same level.
  if (!force && f.settings.BreakonSelect == 0) return;
  StopSkip();
  f.vars.S[kAutoLevelVar] = 0;
  if (f.gates.GameMode == kModeStory) f.RedrawQuickButtons();
}

// --- Panic screen -------------------------------------------------------------------

void InputRouter::ShowPanicScreen() {
  TForm1& f = form_;
  // A second call while shown does nothing, so the kept frame cannot be overwritten.
  if (PanicShown) return;
  // EndPanicScreen moves this saved frame back into the screen.
  panic_kept_ = f.surfaces.ScreenSurface;
  Surface picture;
  LoadPanicPicture(f.game_names.Find(f.options.game_dir, kPanicFile), picture);
  CopyIntoFrame(picture, f.surfaces.ScreenSurface);
  PanicShown = true;
  // PresentationBusy is stepped, not set, and EndPanicScreen steps it back only while it is
  // positive, so other busy holders keep their count.
  ++f.gates.PresentationBusy;
  f.gates.MenusLocked = true;
  f.UpdateMenus();
  f.sound.SetMuted(true);
  f.frame_loop.PBPaint();
}

void InputRouter::EndPanicScreen() {
  TForm1& f = form_;
  if (!PanicShown) return;
  f.surfaces.ScreenSurface = std::move(panic_kept_);
  panic_kept_ = Surface();
  PanicShown = false;
  if (f.gates.PresentationBusy > 0) --f.gates.PresentationBusy;
  f.gates.MenusLocked = false;
  f.UpdateMenus();
  f.sound.SetMuted(false);
  f.frame_loop.PBPaint();
}

// --- Keyboard -------------------------------------------------------------------------

Key InputRouter::SwapShiftAndControl(Key key) const {
  if (form_.settings.CS_SWAP == 0) return key;
  if (key == Key::Shift) return Key::Control;
  if (key == Key::Control) return Key::Shift;
  return key;
}

void InputRouter::FormKeyDown(Key key) {
  TForm1& f = form_;
  GateFlags& g = f.gates;
  InterpreterState& st = f.interpreter.state;
  auto& S = f.vars.S;
  // The config screen takes the pointer only (Return, Z and X still click it, in FormKeyPress).
  if (g.ConfirmPanelKind != 0 || g.BacklogOpen || g.EffectRunning || g.PresentationBusy || g.ConfigScreenOpen) return;
  // The keyboard repeats a held key; Shift and Ctrl act once per press. A
  // press ignored above is not counted, so a key held through a transition
  // acts on its first repeat after it.
  bool* held = key == Key::Shift ? &shift_held_ : (key == Key::Control ? &control_held_ : nullptr);
  if (held != nullptr) {
    if (*held) return;
    *held = true;
  }
  // A choice takes only Up and Down, before the Shift/Ctrl swap and before the mode checks.
  if (st.InteractionMode == 1) {
    if (key == Key::Up || key == Key::Down) f.ChoiceCursorKey(key == Key::Up);
    return;
  }
  if (g.GameMode == kModePageView) {
    if (st.InteractionMode == 0 && !f.EffectAnimationActive()) {
      if (key == Key::Left) f.page_view.PageViewStep(true);
      if (key == Key::Right) f.page_view.PageViewStep(false);
    }
    return;
  }
  // The swap applies only from here on, so page view and choices see the real key.
  key = SwapShiftAndControl(key);
  if (g.GameMode != kModeStory) return;
  switch (key) {
    case Key::Tab:
      RightClickAction();
      break;
    case Key::Shift:
      // The saved values let a Shift+letter chord undo this toggle in ShiftChord.
      before_shift_ = {st.SkipState, S[kAutoLevelVar], S[kLastAutoLevelVar], true};
      st.SkipState = 0;
      if (S[kLastAutoLevelVar] == 0) S[kLastAutoLevelVar] = 4;
      // Example: S026 0 and S027 0 make both 4; S026 6 becomes 0 and S027 stays as it was, unlike
      // ToggleAuto, which saves the level.
      S[kAutoLevelVar] = S[kAutoLevelVar] != 0 ? 0 : S[kLastAutoLevelVar];
      f.RedrawQuickButtons();
      break;
    case Key::Control:
      // A second Ctrl press while skipping stops the skip instead of starting it again.
      if (st.SkipState != 0) {
        StopSkip();
        break;
      }
      S[kAutoLevelVar] = 0;
      StopSkip();
      f.sound.StopVoice();
      S[kSkipIndicatorVar] = 2;
      f.RedrawQuickButtons();
      st.SkipState = 1;  // as long as Ctrl is held
      break;
    case Key::Left:
      if (!f.EffectAnimationActive() && st.InteractionMode == 0) f.page_view.OpenPageView();
      break;
    default:
      if (key >= Key::F1 && key <= Key::F12) {
        // F1 gives 1; the other keys give their distance from F1 in Key plus one.
        f.QuickButtonKey(static_cast<int>(key) - static_cast<int>(Key::F1) + 1);
      }
      break;
  }
}

void InputRouter::FormKeyUp(Key key) {
  TForm1& f = form_;
  if (key == Key::Shift) shift_held_ = false;
  if (key == Key::Control) control_held_ = false;
  // Either key may be the auto toggle (CS_SWAP): its release ends the chord's window.
  if (key == Key::Shift || key == Key::Control) before_shift_.kept = false;
  // The held flags are reset above even while the backlog is open; only the skip ending waits for
  // the backlog to close.
  if (f.gates.BacklogOpen) return;
  // Releasing the key that acts as Control clears SkipState whatever turned skip on, including the
  // menu or RC_MODE 2.
  if (SwapShiftAndControl(key) != Key::Control) return;
  f.vars.S[kSkipIndicatorVar] = 0;
  f.interpreter.state.SkipState = 0;
  if (f.gates.GameMode == kModeStory && !f.gates.PresentationBusy) f.RedrawQuickButtons();
}

bool InputRouter::ShiftChord(char ch) {
  // Only uppercase letters count, so a lowercase 'v' never forms a chord even with Shift held.
  if (!shift_held_ || ch < 'A' || ch > 'Z') return false;
  // Shift went down first and switched auto mode as a press of its own;
  // as part of a chord it leaves auto and skip mode as they were.
  if (before_shift_.kept) {
    TForm1& f = form_;
    f.interpreter.state.SkipState = before_shift_.skip_state;
    f.vars.S[kAutoLevelVar] = before_shift_.auto_level;
    f.vars.S[kLastAutoLevelVar] = before_shift_.last_auto_level;
    before_shift_.kept = false;
    if (f.gates.GameMode == kModeStory && !f.gates.PresentationBusy) f.RedrawQuickButtons();
  }
  return true;
}

void InputRouter::OpenLogFromInput() {
  TForm1& f = form_;
  // S065 is 2 for the redraw before OpenLog and becomes 1 once OpenLog returns.
  f.vars.S[kBacklogButtonVar] = 2;
  f.RedrawQuickButtons();
  f.OpenLog();
  f.vars.S[kBacklogButtonVar] = 1;
}

void InputRouter::FormKeyPress(char ch) {
  TForm1& f = form_;
  GateFlags& g = f.gates;
  // Keys do not reach the movie's panel; only a click ends a movie.
  if (g.ConfirmPanelKind != 0 || f.movie.Showing()) return;
  if (g.BacklogOpen) {
    if (ch == kCharBackspace) f.backlog_viewer.CloseLog();
    return;
  }
  // Escape leaves the config screen as its close button does.
  if (ch == kCharEscape && g.ConfigScreenOpen && !g.EffectRunning && !g.PresentationBusy) {
    f.config_screen.Leave();
    return;
  }
  // These keys are handled before the effect and busy gates below; they rely on the gates in
  // PBMouseDown, which also lets them end an effect or the panic screen.
  switch (ch) {
    case kCharReturn:
    case 'Z':
    case 'z':
      PBMouseDown(MouseButton::Left, mouse_x, mouse_y);
      return;
    case 'X':
    case 'x':
      PBMouseDown(MouseButton::Right, mouse_x, mouse_y);
      return;
    case 'V':
    case 'v':
      if (ShiftChord(ch)) {
        f.reading.ToggleSelfVoicing();
        return;
      }
      f.sound.ReplayLastVoice();
      return;
    default:
      break;
  }
  if (g.EffectRunning || g.PresentationBusy || g.ConfigScreenOpen) return;
  const bool story = g.GameMode == kModeStory && !f.EffectAnimationActive();
  // Load works at lock level 0 or 1, and save and quick save only at 0. At S000 = 1, L opens the
  // load screen while Q and S do nothing.
  const int32_t lock_level = f.vars.S[kLockLevelVar];
  switch (ch) {
    case kCharBackspace:
      if (story) OpenLogFromInput();
      break;
    case kCharEscape:
      PopupMenuOpen = false;
      // The gallery backs out as with the right button (1): the way out of a
      // view whose own exit cannot be reached.
      if (g.GameMode == kModeGallery) f.gallery.Press(1);
      break;
    case ' ':
      ToggleAuto();
      break;
    case 'C':
    case 'c':
      if (ShiftChord(ch)) {
        f.reading.CopyPage();
        break;
      }
      OpenConfigFromMenu();
      break;
    case 'L':
    case 'l':
      if (lock_level <= 1 && story) OpenLoad();
      break;
    case 'Q':
    case 'q':
      if (lock_level == 0 && story) f.QuickSave();
      break;
    case 'S':
    case 's':
      if (lock_level == 0 && story) OpenSave();
      break;
    case 'W':
    case 'w':
      if (g.GameMode == kModeWindowHidden) f.frame_loop.ShowMessageWindow();
      else if (g.GameMode == kModeStory) f.frame_loop.HideMessageWindow();
      break;
    default:
      break;
  }
}

// --- Menus -----------------------------------------------------------------------------

void InputRouter::OpenLoad() {
  TForm1& f = form_;
  // The second argument tells the sound whether skip is on.
  f.sound.PlayInterfaceSound(InterfaceSound::LoadScreen, f.interpreter.state.SkipState != 0);
  f.OpenLoadScreen();
}

void InputRouter::OpenSave() {
  TForm1& f = form_;
  f.sound.PlayInterfaceSound(InterfaceSound::SaveScreen, f.interpreter.state.SkipState != 0);
  f.OpenSaveScreen();
}

void InputRouter::OpenConfigFromMenu() {
  TForm1& f = form_;
  if (f.gates.PresentationBusy) return;
  LeaveAutoAndSkip(true);
  f.OpenConfig();
}

void InputRouter::OpenQuitMenu() {
  TForm1& f = form_;
  if (f.gates.PresentationBusy) return;
  LeaveAutoAndSkip(true);
  // Below the top bar; a window with a menu bar puts it one bar lower.
  ShowPopup(f.menus.quit, 4, 21 + (f.settings.SMode == 0 ? 19 : 0));
}

void InputRouter::ShowPopup(const std::vector<MenuItem>& items, int x, int y) {
  // Only the address of `items` is kept, so the vector must outlive `shown_popup`'s use; both
  // callers pass vectors held in `f.menus`.
  shown_popup = {&items, x, y};
  form_.platform.ShowPopupMenu(items, x, y);
}

void InputRouter::StopReplaySounds() {
  form_.sound.StopVoice();
  form_.sound.StopLoopEffect();
}

void InputRouter::MenuClick(int id) {
  TForm1& f = form_;
  // Ids that the menus report as unusable are dropped before any popup is closed.
  if (!f.menus.Usable(id)) return;
  // Only ids from the right-click or quit popup close the popup; toolbar ids leave it alone.
  if (FindMenuItem(f.menus.right_click, id) != nullptr || FindMenuItem(f.menus.quit, id) != nullptr) {
    // A chosen item closes its menu, wherever the choice came from.
    PopupMenuOpen = false;
    f.platform.ClosePopupMenu();
  }
  switch (id) {
    case kMenuSM01:
      // The menu starts auto at 4 when S027 is 0, while RC_MODE 3 starts at 5.
      AutoOn(4);
      break;
    case kMenuSM02:
      SkipOn();
      break;
    case kMenuN4:
      f.OpenLog();
      break;
    case kMenuSM04:
      f.frame_loop.HideMessageWindow();
      break;
    case kMenuSM05:
      if (f.interpreter.state.SkipState == 0) f.sound.ReplayLastVoice();
      break;
    case kMenuN5:
      f.ShowConfirmPanel(kAskQuickLoad, 1);
      break;
    case kMenuN8:
      f.QuickSave();
      break;
    case kMenuN9:
      OpenLoad();
      break;
    case kMenuN10:
      OpenSave();
      break;
    case kMenuN13:
      f.OpenConfig();
      break;
    case kMenuN7:
    case kMenuN15:
    case kMenuN17:
      f.ShowConfirmPanel(kAskTitle, 3);
      break;
    case kMenuN6:
    case kMenuN14:
    case kMenuN18:
      f.Close();
      break;
    case kMenuN1:
      StopReplaySounds();
      f.EndReplay(true);
      break;
    case kMenuN2:
    case kMenuN19:
      StopReplaySounds();
      f.EndReplay(false);
      break;
    case kMenuN20:
    case kSpeedButton4:
      // These two pairs check only EffectRunning, while the config pair goes through
      // OpenConfigFromMenu's busy test.
      if (!f.gates.EffectRunning) OpenLoad();
      break;
    case kMenuN21:
    case kSpeedButton3:
      if (!f.gates.EffectRunning) OpenSave();
      break;
    case kMenuN26:
    case kSpeedButton2:
      OpenConfigFromMenu();
      break;
    case kSpeedButton1:
      OpenQuitMenu();
      break;
    case kMenuHelp:
      ShowKeyHelp(f);
      break;
    case kMenuSelfVoicing:
      f.reading.ToggleSelfVoicing();
      break;
    case kMenuCopyPage:
      f.reading.CopyPage();
      break;
    case kMenuAutoCopy:
      // ToggleSetting receives the setting's key, the field to flip and the label to show.
      f.reading.ToggleSetting("AutoCopy", f.settings.AutoCopy, "自動コピー");
      break;
    case kMenuHighContrast:
      f.reading.ToggleSetting("HighContrast", f.settings.HighContrast, "ハイコントラスト");
      // High contrast also redraws the text, so the change is visible at once.
      f.RedrawTextLook();
      break;
    case kMenuNoFlashes:
      f.reading.ToggleSetting("NoFlashes", f.settings.NoFlashes, "フラッシュなし");
      break;
    case kSpeedButton5:
      f.screen_mode.SpeedButton5Click();
      break;
    default:
      break;
  }
}

}  // namespace tallow
