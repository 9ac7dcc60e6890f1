// The BMP encoder: file header, info header, then the rows from the bottom.
#include "graphics/bmp_file.h"

#include <cstring>

namespace tallow {

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

// Little-endian, as in the BMP format.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Surface& picture) {
  // Sides are capped at 32768, so the sizes stay far inside the header's 32-bit fields.
  if (picture.width <= 0 || picture.height <= 0 || picture.width > 32768 || picture.height > 32768) return {};
  if (picture.pixels.size() != picture.Stride() * static_cast<size_t>(picture.height)) return {};
  // Rows are padded to a multiple of 4 bytes: width 5 gives a stride of 15 and rows of 16.
  const size_t row = (picture.Stride() + 3) & ~size_t{3};
  const size_t image = row * static_cast<size_t>(picture.height);
  std::vector<uint8_t> out(kFileHeader + kInfoHeader + image, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  // The pixels start right after the two headers, at byte 54.
  Put32(out, 10, kFileHeader + kInfoHeader);
  Put32(out, 14, kInfoHeader);
  Put32(out, 18, static_cast<uint32_t>(picture.width));
  // A positive height marks the rows as stored from the bottom up.
  Put32(out, 22, static_cast<uint32_t>(picture.height));
  Put16(out, 26, 1);   // planes
  Put16(out, 28, 24);  // bits a pixel
  Put32(out, 34, static_cast<uint32_t>(image));
  uint8_t* rows = out.data() + kFileHeader + kInfoHeader;
  for (int y = 0; y < picture.height; ++y) {
    // Row y goes to slot height - 1 - y; the padding bytes stay 0 from the vector's initial fill.
    std::memcpy(rows + row * static_cast<size_t>(picture.height - 1 - y), picture.Row(y), picture.Stride());
  }
  return out;
}

}  // namespace tallow
