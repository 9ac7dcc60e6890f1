// Fuzz target: packed-picture entries. The fast decoder must match the plain
// one, and anything that decodes must survive a trip through the encoder.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "graphics/packed_picture.h"
#include "graphics/packed_picture_encoder.h"
#include "graphics/packed_picture_reference.h"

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
  // The fast decoder must agree with the plain one on everything, damaged
  // entries included: the result, the reason and every pixel.
  tallow::Surface picture;
  tallow::Surface plain;
  std::string plain_error;
  const bool decoded = tallow::DecodePackedPicture(entry, picture, &error);
  if (decoded != tallow::reference::DecodePackedPicture(entry, plain, &plain_error) ||
      (!decoded && error != plain_error) || picture.pixels != plain.pixels) {
    std::abort();
  }
  if (!decoded) return 0;
  if (picture.pixels.size() > 64 * 64 * 3) return 0;
  tallow::Surface again;
  if (!tallow::DecodePackedPicture(tallow::EncodePackedPicture(picture), again, &error) ||
      again.pixels != picture.pixels) {
    std::abort();
  }
  return 0;
}
