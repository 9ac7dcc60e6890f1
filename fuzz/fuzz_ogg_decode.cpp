// Fuzz target: Ogg Vorbis entries decoded whole from memory, and the
// trailing-silence trim over arbitrary PCM.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "audio/ogg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const size_t kept = tallow::TrimmedPcmLength(bytes);
  if (kept > size) std::abort();

  tallow::DecodedPcm pcm;
  std::string error;
  if (!tallow::DecodeOggEntry(bytes, pcm, &error)) {
    if (error.empty() || !pcm.bytes.empty()) std::abort();
    return 0;
  }
  const int channels = pcm.format.channels;
  if (channels < 1 || channels > 2 || pcm.bytes.empty()) std::abort();
  if (pcm.bytes.size() % (2 * static_cast<size_t>(channels)) != 0) std::abort();
  return 0;
}
