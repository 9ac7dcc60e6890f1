// Fuzz target: WADY entries through both codings, and the stream decoder
// with small, odd-sized outputs.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/wady.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> entry(data, size);
  std::vector<int16_t> pcm;
  std::string error;
  tallow::DecodeWadyBlockSound(entry, pcm, &error);
  tallow::DecodeWadyByteSound(entry, pcm, &error);
  if (size < 4) return 0;
  // The first bytes pick the piece sizes; the rest is coded data.
  const size_t room = data[0] % 64;
  const size_t stride = data[1] % 4;
  const int channels = data[2] % 4;
  const uint8_t m = data[3];
  std::vector<int16_t> out(room);
  tallow::DecodeWadyBlocks(entry.subspan(4), out, stride, &error);
  tallow::WadyPredictors predictors;
  tallow::DecodeWadyBytes(entry.subspan(4), out, m, predictors, channels, room, (m & 1) != 0);
  return 0;
}
