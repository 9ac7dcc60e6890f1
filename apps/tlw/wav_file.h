// WAV files for the tool: PCM sounds read for packing (8- or 16-bit, mono
// or stereo) and written when extracting (16-bit), with an optional loop.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tallow::tlw {

/// A sound as signed 16-bit samples, interleaved left/right for stereo.
struct WavSound {
  int channels = 0;                     ///< 1 or 2
  uint32_t rate = 0;                    ///< frames per second
  std::vector<int16_t> samples;
  std::optional<uint32_t> loop_start;   ///< first frame of the looped part ("smpl" chunk)
};

/// The highest rate the tool accepts, in frames per second.
inline constexpr uint32_t kMaxWavRate = 192000;

/// Parses a RIFF WAVE file held in memory: integer PCM (format 1, or the
/// extensible format with the PCM sub-format), 1 or 2 channels, 8-bit
/// (unsigned, widened to 16 bits) or 16-bit samples, a rate of 1 to
/// kMaxWavRate. Chunks may come in any order; unknown ones are skipped. The
/// first loop of a "smpl" chunk gives `loop_start`. False with a reason in
/// *error (when not null) for anything else: a missing or damaged header, a
/// chunk that runs past the end of the file, a missing "fmt " or "data"
/// chunk, another sample format, or data that is not whole frames.
bool ParseWav(std::span<const uint8_t> bytes, WavSound& out, std::string* error);

/// A 16-bit PCM WAV file of `sound`, with a "smpl" chunk holding one forward
/// loop from `loop_start` to the last frame when `loop_start` is set.
/// `sound.samples` must hold whole frames of `sound.channels` samples.
std::vector<uint8_t> BuildWav(const WavSound& sound);

}  // namespace tallow::tlw
