// Ogg Vorbis entries decoded whole from memory to 16-bit PCM (voices, and
// music decoded whole), with the trailing-silence trim of voices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/sound_budget.h"
#include "audio/sound_device.h"

namespace tallow {

/// PCM of 30000 bytes or less is never trimmed.
inline constexpr size_t kSilenceTrimThreshold = 30000;

/// A whole decoded sound.
struct DecodedPcm {
  PcmFormat format;            ///< 16 bits; the stream's channels (1 or 2) and rate
  std::vector<uint8_t> bytes;  ///< interleaved signed 16-bit little-endian samples
};

/// The length `pcm` keeps once its trailing silence is dropped: for PCM
/// longer than kSilenceTrimThreshold bytes, whole 4-byte groups that are all
/// zero are dropped from the end (groups counted back from the end) while
/// the remaining length is more than half the full length; the first group with
/// a nonzero byte stops the scan and stays. Shorter PCM keeps its length.
size_t TrimmedPcmLength(std::span<const uint8_t> pcm);

/// Decodes an Ogg Vorbis entry held in memory with libvorbisfile, reading as
/// many frames as the stream's total announces (fewer if its data ends or
/// fails first), then trims trailing silence (TrimmedPcmLength); the PCM
/// returned holds no spare capacity. False, with a reason in *error when not
/// null and `out` untouched, for data that libvorbisfile refuses, a stream of
/// other than 1 or 2 channels, no length, an announced length beyond the
/// sound budget (SoundByteAllowance of the entry's size at kMaxOggExpansion),
/// or no samples at all.
bool DecodeOggEntry(std::span<const uint8_t> entry, DecodedPcm& out, std::string* error);

}  // namespace tallow
