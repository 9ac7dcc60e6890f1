// Fuzz target: animation entries; every span handed out must lie inside.
#include <cstdint>
#include <span>
#include <string>

#include "graphics/anim_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> entry(data, size);
  tallow::AnimEntry anim;
  std::string error;
  if (!tallow::ParseAnimEntry(entry, anim, &error)) return 0;
  // Summing every byte reads each span in full, so a span that reaches outside the input is
  // actually touched.
  unsigned sum = 0;
  for (size_t i = 0; i < anim.frames.size(); ++i) {
    for (uint8_t b : tallow::AnimFrameData(entry, anim, i)) sum += b;
  }
  for (uint8_t b : tallow::AnimSoundData(entry, anim)) sum += b;
  // Returning 1 only on one particular sum keeps it in use so the reads are not dropped.
  return sum == 0xFFFFFFFF ? 1 : 0;
}
