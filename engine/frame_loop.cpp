#include "engine/frame_loop.h"

#include <algorithm>
#include <optional>

#include "engine/tform1.h"
#include "screens/quick_button_table.h"

namespace tallow {

bool FrameLoop::StoryHeld() const {
  const InterpreterState& st = form_.interpreter.state;
  return st.InteractionMode != 0 || st.PauseTimer != 0 || st.WaitKind != 0 || st.VoiceWait;
}

void FrameLoop::AppIdle() {
  ++pass_counter_;
  const uint32_t start = form_.platform.TickCount();
  GateFlags& gates = form_.gates;
  if (gates.ClickCooldown > 0) --gates.ClickCooldown;
  form_.movie.FrameStep();
  // A save or load chosen in the list dialog runs before anything else.
  form_.SaveLoadDialogStep();
  form_.PlayerDialogStep();
  form_.recollection.DialogStep();
  form_.saves.EarlierDataStep();
  SyncToolTip();
  // An open menu or dialog holds the window as a modal loop would: the
  // timer goes on, the story and its effects wait for the player.
  if (form_.platform.MenuLoopActive() || form_.ShownDialog()) {
    // Its passes only count themselves until input or a tick changes
    // something; a movie still shows its frames underneath.
    if (form_.movie.Showing()) {
      PaceTo(start, kMinPassMs);
    } else {
      SleepThroughQuietPasses(start, false);
    }
    return;
  }

  if (gates.BacklogOpen) {
    form_.backlog_viewer.LogIdle();
    PaceTo(start, kMinPassMs);
    return;
  }
  if (gates.ConfirmPanelKind != 0 || gates.ConfigScreenOpen) {
    PaceTo(start, kMinPassMs);
    return;
  }
  if (!gates.PresentationBusy && !gates.FirstPassPending) form_.ShowStorageNotices();
  if (gates.GameMode == kModeStory) {
    if (gates.FirstPassPending) {
      form_.FirstPassStep();
      gates.FirstPassPending = false;
      PaceTo(start, kMinPassMs);
      return;
    }
    if (gates.PresentationBusy) {
      PaceTo(start, kMinPassMs);
      return;
    }
    StoryPass(start);
    if (form_.Closed()) return;
    form_.reading.Step();
    const int32_t auto_level = form_.vars.S[26];
    if (auto_level != 0) {
      // Auto mode paces the story by its level and skips the effect step. A
      // script may store any number in S026: the pass stays within the
      // lengths of levels 0 to 10.
      PaceTo(start, static_cast<uint32_t>(std::clamp(auto_level, 0, 10)) * 4 + 15);
      return;
    }
    if (NextPassesAreQuiet()) {
      SleepThroughQuietPasses(start, true);
      return;
    }
  }
  if (gates.GameMode == kModeMap) form_.map_screen.PassStep(form_.input.mouse_x, form_.input.mouse_y);
  if (gates.GameMode == kModeGallery) form_.gallery.FrameStep();
  EffectAnimationStep();
  PaceTo(start, kMinPassMs);
}

// A quick button names itself while the pointer rests on it; nothing shows
// over a menu, a dialog, the backlog, a question or the config screen.
void FrameLoop::SyncToolTip() {
  const GateFlags& gates = form_.gates;
  const bool covered = form_.platform.MenuLoopActive() || form_.ShownDialog() || gates.BacklogOpen ||
                       gates.ConfirmPanelKind != 0 || gates.ConfigScreenOpen;
  const int button = covered ? kQuickNone : form_.quick_buttons.TipButton();
  if (button == tool_tip_button_) return;
  tool_tip_button_ = button;
  tool_tip_ = QuickButtonTip(button);
  form_.platform.SetToolTip(tool_tip_);
}

void FrameLoop::StoryPass(uint32_t /*start*/) {
  GateFlags& gates = form_.gates;
  InterpreterState& st = form_.interpreter.state;
  form_.random.Next();  // drawn and dropped every pass, as the scripts expect
  if (gates.QuitRequested) {
    form_.Close();
    return;
  }
  if (st.SkipState != 0) {
    if (st.WaitKind == 1 || st.WaitKind == 4 || st.WaitKind == 5) form_.message_window.StartNewPage();
    st.WaitKind = 0;
  }
  if (StoryHeld()) return;
  if (st.HoldCounter != 0) {
    if (st.HoldCounter > 0) --st.HoldCounter;
    return;
  }
  if (st.ScriptRunning) form_.interpreter.RunScriptStep();
}

void FrameLoop::EffectAnimationStep() { form_.frame_effects.FrameAnimationStep(pass_counter_, form_.gates.GameMode); }

// After this pass, the story waits for something only input or the timer
// can bring, no effect animates and nothing but the loop itself looks at
// the pass: every further pass until then would draw its random value, count
// the click cool-down down and change nothing else.
bool FrameLoop::NextPassesAreQuiet() const {
  const GateFlags& gates = form_.gates;
  const InterpreterState& st = form_.interpreter.state;
  if (gates.GameMode != kModeStory || gates.FirstPassPending || gates.PresentationBusy) return false;
  if (gates.QuitRequested || gates.BacklogOpen || gates.ConfirmPanelKind != 0 || gates.ConfigScreenOpen) return false;
  if (form_.ShownDialog() || form_.platform.MenuLoopActive()) return false;
  if (st.SkipState != 0 || form_.vars.S[26] != 0 || form_.EffectAnimationActive()) return false;
  if (form_.reading.Waiting()) return false;
  return StoryHeld();
}

void FrameLoop::CatchUpQuietPasses(uint32_t passes, bool story_passes) {
  GateFlags& gates = form_.gates;
  pass_counter_ += passes;
  if (gates.ClickCooldown > 0) {
    gates.ClickCooldown = static_cast<int32_t>(
        std::max<int64_t>(0, int64_t{gates.ClickCooldown} - int64_t{passes}));
  }
  if (!story_passes) return;
  for (uint32_t i = 0; i < passes; ++i) form_.random.Next();
}

// Instead of waking every 20 ms to find nothing to do, the loop sleeps until
// the pass at which the platform has work again (the timer's tick, input it
// was scripted to deliver), or until input arrives, and then counts the
// passes it slept through as if they had run. On the virtual clock the
// story therefore sees exactly the passes it always saw.
void FrameLoop::SleepThroughQuietPasses(uint32_t start, bool story_passes) {
  Platform& platform = form_.platform;
  const uint32_t due = platform.NextDueTick() - start;
  // A due time in the past (or more than half the clock's range ahead) is now.
  const uint32_t until_due = due > 0x7FFFFFFFu ? 0 : due;
  const uint32_t passes =
      std::clamp<uint32_t>((until_due + kMinPassMs - 1) / kMinPassMs, 1, kMaxQuietPasses);
  const uint32_t length = passes * kMinPassMs;
  for (uint32_t elapsed = platform.TickCount() - start; elapsed < length;
       elapsed = platform.TickCount() - start) {
    if (!platform.WaitForEvent(length - elapsed)) continue;
    // Input: the passes that began meanwhile were quiet; this one goes on
    // as an ordinary pass.
    const uint32_t begun = std::min((platform.TickCount() - start) / kMinPassMs, passes - 1);
    CatchUpQuietPasses(begun, story_passes);
    platform.ProcessMessages();
    if (form_.Closed()) return;
    PaceTo(start + begun * kMinPassMs, kMinPassMs);
    return;
  }
  CatchUpQuietPasses(passes - 1, story_passes);
}

// The rest of the pass is slept away, but input that arrives meanwhile is
// handled at once (a click at a page end shows the next page without
// waiting for the pass to end); the pass keeps its length.
void FrameLoop::PaceTo(uint32_t start, uint32_t length) {
  Platform& platform = form_.platform;
  for (uint32_t elapsed = platform.TickCount() - start; elapsed < length;
       elapsed = platform.TickCount() - start) {
    if (!platform.WaitForEvent(length - elapsed)) return;
    platform.ProcessMessages();
    if (form_.Closed()) return;
  }
}

// Every step added here needs its counterpart in Timer1Quiet, which says
// which ticks have nothing to do, and in Timer1Skip, which counts them.
void FrameLoop::Timer1Timer() {
  ++tick_counter_;
  GateFlags& gates = form_.gates;
  InterpreterState& st = form_.interpreter.state;
  form_.sound.PumpMusicStream();
  if (form_.movie.Tick()) return;
  if (gates.ConfigScreenOpen) return;
  if (EffectTickRuns()) form_.frame_effects.EffectTick(tick_counter_);
  if (gates.GameMode == kModeRecollection) form_.recollection.Tick();
  if (gates.GameMode == kModeRecollection || gates.GameMode == kModePlug) return;
  if (gates.BacklogOpen || gates.PresentationBusy || gates.GameMode != kModeStory) return;
  if (st.InteractionMode != 0 && gates.ConfirmPanelKind == 0) {
    form_.choices.ClickMapTick();
    return;
  }
  const bool voice_playing = form_.sound.IsVoiceOrEffectPlaying();
  if (!voice_playing) st.VoiceWait = false;
  if (st.PauseTimer != 0) {
    --st.PauseTimer;
    return;
  }
  HoverStep();
  form_.sound.StepDeferredMusic();
  if (st.WaitKind == 0) return;
  if (form_.vars.S[26] == 0) {
    if (st.WaitKind != 5) {
      form_.message_window.AnimateClickWait();
      click_wait_writes_ = form_.platform.WindowWrites();
    }
    return;
  }
  AutoModeTick(voice_playing);
}

bool FrameLoop::TickAnimatesClickWait() const {
  const GateFlags& gates = form_.gates;
  const InterpreterState& st = form_.interpreter.state;
  if (gates.ConfigScreenOpen || gates.GameMode != kModeStory || gates.BacklogOpen || gates.PresentationBusy) {
    return false;
  }
  if (st.InteractionMode != 0 && gates.ConfirmPanelKind == 0) return false;
  return st.PauseTimer == 0 && st.WaitKind != 0 && st.WaitKind != 5 && form_.vars.S[26] == 0;
}

// The comic symbol blinks over the story only: not over the backlog, a
// screen of another mode or a running transition.
bool FrameLoop::EffectTickRuns() const {
  const GateFlags& gates = form_.gates;
  return !gates.BacklogOpen && !gates.PresentationBusy && gates.GameMode == kModeStory;
}

QuietTicks FrameLoop::Timer1Quiet() const {
  const std::optional<int32_t> music_ms = form_.sound.MusicQuietMs();
  if (!music_ms) return {};
  // A span without a refill still ends within the hour, well inside the
  // tick count's half range.
  constexpr int64_t kFarMs = 3'600'000;
  const int64_t until_ms = std::clamp<int64_t>(int64_t{*music_ms} - kRefillMarginMs, -kFarMs, kFarMs);
  QuietTicks quiet{UINT32_MAX, form_.platform.TickCount() + static_cast<uint32_t>(until_ms)};

  const GateFlags& gates = form_.gates;
  const InterpreterState& st = form_.interpreter.state;
  // A movie counts down on every tick; a blinking comic symbol changes every
  // fourth.
  if (form_.movie.Countdown() != 0) return {};
  const ComicSymbol& symbol = form_.frame_effects.Symbol();
  if (symbol.active() && symbol.mode() == 2 && !gates.ConfigScreenOpen && EffectTickRuns()) return {};
  if (gates.ConfigScreenOpen || gates.GameMode == kModePlug) return quiet;
  if (gates.GameMode == kModeRecollection) return {};
  if (gates.BacklogOpen || gates.PresentationBusy || gates.GameMode != kModeStory) return quiet;
  if (st.InteractionMode != 0 && gates.ConfirmPanelKind == 0) return {};
  if (st.VoiceWait || st.PauseTimer != 0 || form_.reading.Waiting()) return {};
  if (HoverWouldAct()) return {};
  if (st.WaitKind == 0) return quiet;
  if (form_.vars.S[26] != 0) return {};
  if (st.WaitKind == 5) return quiet;
  uint32_t icon = form_.message_window.ClickWaitQuietTicks();
  // Anything drawn over the icon since its last step: the next step shows it again.
  if (icon != UINT32_MAX && form_.platform.WindowWrites() != click_wait_writes_) icon = 0;
  quiet.ticks = std::min(quiet.ticks, icon);
  return quiet;
}

void FrameLoop::Timer1Skip(uint32_t ticks) {
  tick_counter_ += ticks;
  form_.sound.SkipMusicTicks(ticks);
  if (TickAnimatesClickWait()) form_.message_window.SkipClickWaitTicks(ticks);
}

bool FrameLoop::HoverWouldAct() const {
  const InputRouter& input = form_.input;
  if (!input.mouse_moved) return false;
  const bool over = input.mouse_x >= 0 && input.mouse_x < kScreenWidth && input.mouse_y >= 0 &&
                    input.mouse_y < kScreenHeight;
  return over != pointer_over_picture_;
}

// The pointer only reports moves while it is over the picture (or drags
// out of it); once it is reported off the picture, a lit quick button goes
// back to normal.
void FrameLoop::HoverStep() {
  InputRouter& input = form_.input;
  if (!input.mouse_moved) return;
  const bool over = input.mouse_x >= 0 && input.mouse_x < kScreenWidth && input.mouse_y >= 0 &&
                    input.mouse_y < kScreenHeight;
  if (over == pointer_over_picture_) return;
  form_.quick_buttons.ResetHover();
  input.mouse_moved = false;
  pointer_over_picture_ = over;
}

// Auto mode ends a wait when its countdown has run out and no voice plays.
void FrameLoop::AutoModeTick(bool voice_playing) {
  InterpreterState& st = form_.interpreter.state;
  if (st.AutoWaitCountdown != 0) {
    --st.AutoWaitCountdown;
    if (st.AutoWaitCountdown == 0 && voice_playing) st.AutoWaitCountdown = 1;
  } else if (voice_playing) {
    st.AutoWaitCountdown = 1;
  }
  if (st.AutoWaitCountdown != 0) return;
  const bool page_end = st.WaitKind == 1 || st.WaitKind == 4 || st.WaitKind == 5;
  if (page_end && form_.message_window.state.MessageWindowShown) form_.message_window.StartNewPage();
  if (st.WaitKind == 3) st.InteractionMode = 0;
  st.WaitKind = 0;
}

void FrameLoop::PBPaint() {
  // The movie's panel covers the picture while it is up.
  if (form_.movie.Showing()) {
    form_.movie.Repaint();
    form_.sound.ApplyVolumes();
    return;
  }
  const Surface& picture = form_.gates.GameMode == kModeWindowHidden ? form_.surfaces.SceneSurface
                                                                     : form_.surfaces.ScreenSurface;
  if (picture.width == 0) return;
  form_.platform.CopyToWindow(picture, picture.Bounds(), 0, 0);
  form_.sound.ApplyVolumes();
}

void FrameLoop::HideMessageWindow() {
  if (form_.vars.S[28] == 0) return;
  form_.gates.MenusLocked = true;
  form_.UpdateMenus();
  form_.platform.ReadWindow(hidden_picture_);
  const Surface& scene = form_.surfaces.SceneSurface;
  form_.platform.CopyToWindow(scene, scene.Bounds(), 0, 0);
  form_.gates.GameMode = kModeWindowHidden;
}

void FrameLoop::ShowMessageWindow() {
  if (hidden_picture_.width != 0) {
    form_.platform.CopyToWindow(hidden_picture_, hidden_picture_.Bounds(), 0, 0);
    hidden_picture_ = Surface();
  }
  form_.gates.GameMode = kModeStory;
  form_.gates.MenusLocked = false;
  form_.RedrawQuickButtons();
  form_.UpdateMenus();
}

}  // namespace tallow
