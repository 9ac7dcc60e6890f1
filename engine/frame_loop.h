// The engine's heartbeat: one paced idle pass at a time (`AppIdle`), the
// 55 ms timer (`Timer1Timer`) and the paint event (`PBPaint`).
#pragma once

#include <cstdint>

#include "graphics/surface.h"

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
  /// Copies the current picture to the window and applies the volumes.
  void PBPaint();
  /// Enters GameMode 1: the scene without the message window is shown.
  void HideMessageWindow();
  /// Leaves GameMode 1 and shows the picture that was hidden.
  void ShowMessageWindow();

  uint32_t pass_counter() const { return pass_counter_; }
  uint32_t tick_counter() const { return tick_counter_; }

  /// The shortest pass, in milliseconds.
  static constexpr uint32_t kMinPassMs = 20;
  /// The longest quiet sleep, in passes: the loop still looks round once a second.
  static constexpr uint32_t kMaxQuietPasses = 50;

 private:
  void StoryPass(uint32_t start);
  void EffectAnimationStep();
  void AutoModeTick(bool voice_playing);
  /// The timer's hover step: the pointer left (or came back to) the picture.
  void HoverStep();
  void PaceTo(uint32_t start, uint32_t length);
  /// Whether the passes after this one, up to the next input or timer
  /// tick, can only draw their random value and count the cool-down.
  bool NextPassesAreQuiet() const;
  /// What `passes` quiet passes would have done.
  void CatchUpQuietPasses(uint32_t passes);
  /// Ends a pass that began at `start` (tick count) by sleeping through
  /// the quiet passes after it, up to the platform's next due tick or input.
  void SleepThroughQuietPasses(uint32_t start);
  bool StoryHeld() const;

  TForm1& form_;
  uint32_t pass_counter_ = 0;
  uint32_t tick_counter_ = 0;
  Surface hidden_picture_;  ///< the window picture while GameMode 1 shows the scene
  bool pointer_over_picture_ = true;  ///< where the pointer was at the last hover step
};

}  // namespace tallow
