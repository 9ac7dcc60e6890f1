// How much PCM one sound entry may decode to when it is decoded whole: an
// allowance any entry has, and beyond it a bound per entry byte per coding.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tallow {

/// PCM bytes any sound may decode to whatever its entry's size: one minute
/// of 44.1 kHz 16-bit stereo. A short effect that is mostly silence codes
/// to almost nothing, so no ratio could let it through; this floor does.
inline constexpr uint64_t kSoundFreeBytes = uint64_t{44100} * 4 * 60;

/// The most PCM any one sound decoded whole may have, whatever its entry's
/// size: about twelve minutes of 44.1 kHz stereo.
inline constexpr uint64_t kMaxSoundPcmBytes = uint64_t{128} << 20;

/// PCM bytes per entry byte of a block-coded WADY (effects). Sound codes at
/// about two bytes of PCM a byte (all of the demo's effects: 2.0 to 2.1);
/// only silence and straight lines reach the format's 256 (a ramp code of
/// 256 samples in two bytes). Past 32, more than nine tenths of a sound
/// above a minute long would have to be silence.
inline constexpr uint64_t kMaxWadyBlockExpansion = 32;

/// PCM bytes per entry byte of an Ogg Vorbis voice. The demo's voices come
/// to 5 to 7; Vorbis at its lowest quality, stereo at 44.1 kHz, reaches
/// about 45.
inline constexpr uint64_t kMaxOggExpansion = 64;

/// The PCM bytes an entry of `entry_bytes` in a coding of `expansion` may
/// decode to: max(kSoundFreeBytes, expansion x entry_bytes), never above
/// kMaxSoundPcmBytes.
constexpr uint64_t SoundByteAllowance(uint64_t entry_bytes, uint64_t expansion) {
  return std::min(kMaxSoundPcmBytes, std::max(kSoundFreeBytes, entry_bytes * expansion));
}

}  // namespace tallow
