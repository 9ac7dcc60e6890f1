// Fuzz target: JPEG entries decoded within the picture budget. A picture
// that decodes must have the size its header promised and whole rows.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "graphics/jpeg_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tallow::Surface out;
  std::string error;
  if (!tallow::DecodeJpegPicture(std::span<const uint8_t>(data, size), out, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (out.width <= 0 || out.height <= 0) std::abort();
  if (out.pixels.size() != static_cast<size_t>(out.width) * out.height * 3) std::abort();
  return 0;
}
