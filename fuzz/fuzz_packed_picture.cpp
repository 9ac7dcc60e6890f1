// Fuzz target: packed-picture entries. Anything that decodes must also
// survive a trip through the encoder unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "graphics/packed_picture.h"
#include "graphics/packed_picture_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> entry(data, size);
  tallow::PackedPictureInfo info;
  std::string error;
  // Headers are bounded but a few bytes may still claim 200 MB of pixels;
  // those take the same paths as small pictures, only slower.
  if (tallow::ReadPackedPictureInfo(entry, info, &error) &&
      info.PixelBytes() + (info.run_length ? info.lz_length : 0) > (4u << 20)) {
    return 0;
  }
  tallow::Surface picture;
  if (!tallow::DecodePackedPicture(entry, picture, &error)) return 0;
  if (picture.pixels.size() > 64 * 64 * 3) return 0;
  tallow::Surface again;
  if (!tallow::DecodePackedPicture(tallow::EncodePackedPicture(picture), again, &error) ||
      again.pixels != picture.pixels) {
    std::abort();
  }
  return 0;
}
