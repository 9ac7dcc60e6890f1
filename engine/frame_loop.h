// The engine's heartbeat: one paced idle pass at a time (`AppIdle`), the
// 55 ms timer (`Timer1Timer`) and the paint event (`PBPaint`).
#pragma once

#include <cstdint>
#include <string>

#include "graphics/surface.h"
#include "platform/tick_timer.h"

namespace tallow {

class TForm1;

class FrameLoop {
 public:
  explicit FrameLoop(TForm1& form) : form_(form) {}

  /// One pass of the idle loop: at least 20 ms long (auto mode: S026 x 4 + 15 ms),
  /// sleeping for what is left of that time.
  void AppIdle();
  /// One tick of the 55 ms timer.
  void Timer1Timer();
  /// Which of the coming ticks would only count themselves, as Timer1Timer
  /// stands now: none while a tick has work (a pause, a choice, a fade, a
  /// deferred start, auto mode, the recollection screen...); otherwise as
  /// many as come before the music ring's next refill (with a margin) and,
  /// at a click wait, before the click-wait icon's next frame.
  QuietTicks Timer1Quiet() const;
  /// Counts `ticks` ticks that Timer1Quiet declared quiet exactly as
  /// Timer1Timer would have: the tick counter, the music's counters and
  /// volumes, the click-wait icon's counter.
  void Timer1Skip(uint32_t ticks);
  /// Copies the current picture to the window and applies the volumes.
  void PBPaint();
  /// Enters GameMode 1: the scene without the message window is shown.
  void HideMessageWindow();
  /// Leaves GameMode 1 and shows the picture that was hidden.
  void ShowMessageWindow();

  uint32_t pass_counter() const { return pass_counter_; }
  /// Asks the platform for the tip of the quick button under the pointer,
  /// or none, whenever that changes; every pass begins with it.
  void SyncToolTip();
  /// The tip the platform was last asked to show (UTF-8, empty for none).
  const std::string& tool_tip() const { return tool_tip_; }
  uint32_t tick_counter() const { return tick_counter_; }

  /// The shortest pass, in milliseconds.
  static constexpr uint32_t kMinPassMs = 20;
  /// The longest quiet sleep, in passes: the loop still looks round once a second.
  static constexpr uint32_t kMaxQuietPasses = 50;
  /// Ticks within this many milliseconds of the music ring's next refill
  /// run: a tick may run up to one pass (55 ms in auto mode) after it fell
  /// due, and the play cursor moves in whole frames.
  static constexpr int32_t kRefillMarginMs = 60;

 private:
  void StoryPass(uint32_t start);
  void EffectAnimationStep();
  void AutoModeTick(bool voice_playing);
  /// The timer's hover step: the pointer left (or came back to) the picture.
  void HoverStep();
  /// Whether the hover step of a tick run now would do anything.
  bool HoverWouldAct() const;
  void PaceTo(uint32_t start, uint32_t length);
  /// Whether the passes after this one, up to the next input or timer
  /// tick, can only draw their random value and count the cool-down.
  bool NextPassesAreQuiet() const;
  /// What `passes` quiet passes would have done: story passes also draw
  /// their random value, the passes under a menu or dialog do not.
  void CatchUpQuietPasses(uint32_t passes, bool story_passes);
  /// Ends a pass that began at `start` (tick count) by sleeping through
  /// the quiet passes after it, up to the platform's next due tick or input.
  void SleepThroughQuietPasses(uint32_t start, bool story_passes);
  bool StoryHeld() const;
  /// Whether a tick, run now, would come to the click-wait icon's step.
  bool TickAnimatesClickWait() const;
  /// Whether the timer steps the running effects (the comic symbol): only
  /// over the story, without the backlog or a running transition.
  bool EffectTickRuns() const;

  TForm1& form_;
  int tool_tip_button_ = 0;  ///< the quick button whose tip was asked for, 0 none
  std::string tool_tip_;
  uint32_t pass_counter_ = 0;
  uint32_t tick_counter_ = 0;
  Surface hidden_picture_;  ///< the window picture while GameMode 1 shows the scene
  bool pointer_over_picture_ = true;  ///< where the pointer was at the last hover step
  /// The window's write count right after the last click-wait step: while
  /// it holds, the icon drawn then is still shown.
  uint32_t click_wait_writes_ = 0;
};

}  // namespace tallow
