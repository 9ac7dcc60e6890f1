// The frames of a looping frame background: up to 32 full pictures with
// their message-window areas, the play sequence, and the pure helpers that
// read a sequence field and generate shifted frames.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "graphics/surface.h"

namespace tallow {

inline constexpr int kMaxEffectFrames = 32;
/// The longest play sequence a "#" or ">" field may give; digits past it are dropped.
inline constexpr int kMaxFrameSequence = 256;

/// One frame of the background.
struct EffectFrameSlot {
  Surface frame;        ///< 800 x 600: the picture, with the message window and its text over it
  Surface window_area;  ///< the message window's backdrop made from this frame (TXW_SIZE_X x TXW_SIZE_Y)
  Surface clean_area;   ///< the frame's own pixels under the message window, as loaded or generated
  std::string name;     ///< the picture it holds (upper-cased); "" for a generated frame
};

/// The running frame background. `count` 0 means none runs.
struct EffectFrames {
  std::array<EffectFrameSlot, kMaxEffectFrames> slots;
  int count = 0;
  std::array<uint8_t, kMaxFrameSequence> sequence{};  ///< frame indexes, each below `count`
  int sequence_length = 0;
  int position = 0;  ///< index into `sequence` of the frame on screen
  int shown = 0;     ///< the frame on screen
  int period = 1;    ///< frame-loop passes per sequence step (">" sequences: units of 30 ms)
  bool generated = false;  ///< the frames were made from the scene ("OFS"), not loaded

  bool Active() const { return count > 0; }
};

/// Reads the frame digits of a sequence field (the text after its "#" or
/// ">"): "0".."9" are frames 0..9 and, with `letters`, "A".."Z" are frames
/// 10..35. Any other character is passed over. Writes at most `out.size()`
/// indexes and returns how many it wrote.
int ParseFrameSequence(std::string_view digits, bool letters, std::span<uint8_t> out);

/// Makes a generated frame: `scene` (800 x 600) moved right by `dx` and down
/// by `dy` pixels into `out` (resized to the scene's size); where the move
/// uncovers the frame's edge, the nearest edge pixel of the scene is
/// repeated, so the picture never shows black seams. When `weight` is not 0,
/// each row of the result is then crossfaded with the same row of `screen`
/// moved the same way (`CrossfadeRowPixels` at `weight`, 0..256, over the
/// row's 800 pixels; the last bytes that fill no 8-byte group stay the
/// scene's). `screen` must have the scene's size.
void MakeShiftedFrame(const Surface& scene, const Surface& screen, int dx, int dy, int weight, Surface& out);

}  // namespace tallow
