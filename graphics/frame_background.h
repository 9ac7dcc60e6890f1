// `bg_anim`: the looping multi-frame background. Frames are loaded pictures
// or shifted copies of the scene; the frame loop steps them while the story
// runs, and the message window draws its text into every frame.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/effect_frames.h"

namespace tallow {

struct FrameEffectContext;

class FrameBackground {
 public:
  explicit FrameBackground(FrameEffectContext& context) : context_(context) {}

  /// The `bg_anim` argument: "END", "RELEASE", "OFS,w,..." or
  /// "period,name,name,...", each list optionally ended by a "#" field (the
  /// play sequence, looped) or a ">" field (played once at once, then freed).
  void Command(std::string_view argument);

  /// One frame-loop pass numbered `pass`: every `period`-th pass the
  /// sequence moves on and, in `GameMode` 0, the frame is shown; in
  /// `GameMode` 1 (the message window hidden) the frame is shown with its own
  /// window area; in any other mode nothing is drawn.
  void Step(uint32_t pass, int32_t game_mode);

  /// Drops the frames without drawing anything (the return to the title).
  void Drop();

  /// First step of composing the screen: each frame's window area gets back
  /// its own pixels, so that the message window's backdrop is made from them.
  void RestoreCleanAreas();
  /// After the backdrops are made: each frame's backdrop into the frame
  /// (only while the message window is shown in its window layout).
  void PasteWindowAreas();

  const EffectFrames& frames() const { return frames_; }
  EffectFrames& frames() { return frames_; }

 private:
  void End();
  void Release();
  void FreeFrames();
  int LoadPictures(std::span<const std::string_view> fields);
  int GenerateFrames(std::span<const std::string_view> fields);
  void Begin(int count, std::string_view sequence_field, bool letters);
  void PlayOnce();
  void ComposeAndShowScreen();
  void ShowFrame(int index);
  Rect WindowArea() const;

  FrameEffectContext& context_;
  EffectFrames frames_;
  Surface scratch_;  ///< a frame with its own window area, for `GameMode` 1
};

}  // namespace tallow
