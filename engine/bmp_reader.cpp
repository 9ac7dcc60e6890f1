/*
 * Decodes an uncompressed 24-bit BMP held in memory into a Surface, and reads one from disk before
 * decoding it. DecodeBmp24 checks the headers through little-endian byte helpers, then copies each
 * padded source row into the picture, flipping files stored bottom-up. ReadBmpFile adds only the
 * size-capped file read and its error text.
 */
#include "engine/bmp_reader.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "resources/regular_file.h"

namespace tallow {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

bool Fail(std::string& error, const char* why) {
  error = why;
  return false;
}

}  // namespace

bool DecodeBmp24(std::span<const uint8_t> bytes, Surface& out, std::string& error) {
  // The 14-byte file header and the 40-byte info header must both be present before fields up to
  // offset 33 are read.
  if (bytes.size() < kFileHeaderBytes + kInfoHeaderBytes) return Fail(error, "too short for a BMP file");
  if (bytes[0] != 'B' || bytes[1] != 'M') return Fail(error, "not a BMP file");
  const uint32_t data_offset = U32(bytes, 10);
  const uint32_t header_size = U32(bytes, 14);
  if (header_size < kInfoHeaderBytes) return Fail(error, "unsupported BMP header (only BITMAPINFOHEADER or later)");
  const auto width = static_cast<int32_t>(U32(bytes, 18));
  const auto raw_height = static_cast<int32_t>(U32(bytes, 22));
  if (U16(bytes, 26) != 1 || U16(bytes, 28) != 24) return Fail(error, "only 24-bit BMP pictures are supported");
  if (U32(bytes, 30) != 0) return Fail(error, "compressed BMP pictures are not supported");
  const bool top_down = raw_height < 0;
  // Widening to 64 bits before taking the magnitude keeps a height of INT32_MIN from overflowing.
  const int64_t height = std::llabs(int64_t{raw_height});
  if (width <= 0 || height == 0 || width > kMaxBmpSide || height > kMaxBmpSide) {
    return Fail(error, "BMP size out of range");
  }
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, rounded up to 16.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t needed = stride * static_cast<size_t>(height);
  // The last row's padding may be absent, so it is not required: width 5 and height 2 need 16 + 15
  // = 31 bytes after data_offset, not 32. Testing data_offset first keeps the subtraction from
  // wrapping.
  if (data_offset > bytes.size() || bytes.size() - data_offset < needed - (stride - static_cast<size_t>(width) * 3)) {
    return Fail(error, "BMP pixel data is cut short");
  }
  Surface picture(width, static_cast<int>(height));
  for (int row = 0; row < picture.height; ++row) {
    // With a positive height the bottom row comes first, so output row 0 reads the last source
    // row.
    const int source_row = top_down ? row : picture.height - 1 - row;
    const uint8_t* src = bytes.data() + data_offset + stride * static_cast<size_t>(source_row);
    std::memcpy(picture.Row(row), src, picture.Stride());
  }
  // out is replaced only once the whole picture is built, so every failure above leaves it
  // untouched.
  out = std::move(picture);
  return true;
}

bool ReadBmpFile(const std::string& path, Surface& out, std::string& error) {
  std::vector<uint8_t> bytes;
  const FileReadResult read = ReadRegularFile(path, kMaxBmpFileBytes, bytes);
  if (!read.ok()) {
    error = DescribeFileRead(read, kMaxBmpFileBytes);
    return false;
  }
  return DecodeBmp24(bytes, out, error);
}

}  // namespace tallow
