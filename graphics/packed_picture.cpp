// The packed-picture decoder: header checks, then one pass per stage.
#include "graphics/packed_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tallow {
namespace {

// The most output one byte of LZ data can stand for: a 4,096-byte match
// costs three bytes. Used to refuse, before allocating, sizes that the
// compressed data cannot possibly fill.
constexpr uint64_t kMaxLzExpansion = 4096 / 3 + 1;
// Likewise for the run-length stage: 8,192 units of 4 bytes from 6 bytes.
constexpr uint64_t kMaxRunExpansion = 8192 * 4 / 6 + 1;
// A run-length stream never needs more than 3 input bytes per output byte
// (a one-byte unit written once); a few spare bytes allow for runs cut to
// nothing at the very end.
constexpr uint64_t kMaxRunInputFactor = 3;
constexpr uint64_t kRunInputSlack = 64;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = "packed picture: " + reason;
  return false;
}

// Copies `length` bytes from `distance` bytes back, as a byte-by-byte copy
// would, so an overlapping match repeats its pattern.
void CopyMatch(uint8_t* dst, size_t distance, size_t length) {
  const uint8_t* from = dst - distance;
  if (distance >= length) {
    std::memcpy(dst, from, length);
    return;
  }
  if (distance == 1) {
    std::memset(dst, *from, length);
    return;
  }
  if (length <= 8) {
    for (size_t i = 0; i < length; ++i) dst[i] = from[i];
    return;
  }
  // The bytes from `from` to the write position repeat with the period
  // `distance`, so each copy may take everything written so far.
  size_t done = 0;
  while (done < length) {
    const size_t chunk = std::min(static_cast<size_t>(dst + done - from), length - done);
    std::memcpy(dst + done, from, chunk);
    done += chunk;
  }
}

}  // namespace

bool ReadPackedPictureInfo(std::span<const uint8_t> entry, PackedPictureInfo& info,
                           std::string* error) {
  if (entry.size() < kPackedHeaderSize) {
    return Fail(error, "entry of " + std::to_string(entry.size()) + " bytes is shorter than its header");
  }
  const uint8_t* h = entry.data();
  PackedPictureInfo read;
  read.run_length = (h[2] & kPackedRunLengthFlag) != 0;
  read.delta = (h[2] & kPackedDeltaFlag) != 0;
  read.bytes_per_pixel = h[3];
  read.compressed_length = Read32(h + 4);
  read.width = Read16(h + 12);
  read.height = Read16(h + 14);
  if (read.bytes_per_pixel != 3) {
    return Fail(error, std::to_string(read.bytes_per_pixel) + " bytes per pixel (only 3 is drawn)");
  }
  if (read.width < 1 || read.height < 1 || read.width > kPackedMaxSide || read.height > kPackedMaxSide) {
    return Fail(error, "size " + std::to_string(read.width) + " x " + std::to_string(read.height) +
                           " is outside 1..8192");
  }
  if (read.compressed_length > entry.size() - kPackedHeaderSize) {
    return Fail(error, "compressed length " + std::to_string(read.compressed_length) +
                           " runs past the entry's " + std::to_string(entry.size()) + " bytes");
  }
  const uint64_t pixel_bytes = read.PixelBytes();
  const uint64_t lz_length = read.run_length ? Read32(h + 8) : pixel_bytes;
  if (read.run_length && lz_length > pixel_bytes * kMaxRunInputFactor + kRunInputSlack) {
    return Fail(error, "run-length input of " + std::to_string(lz_length) +
                           " bytes is far more than the picture needs");
  }
  if (read.run_length && pixel_bytes > lz_length * kMaxRunExpansion) {
    return Fail(error, "run-length input of " + std::to_string(lz_length) +
                           " bytes cannot fill the picture");
  }
  if (lz_length > uint64_t{read.compressed_length} * kMaxLzExpansion) {
    return Fail(error, "compressed length " + std::to_string(read.compressed_length) +
                           " cannot fill " + std::to_string(lz_length) + " bytes");
  }
  read.lz_length = static_cast<uint32_t>(lz_length);
  info = read;
  return true;
}

bool DecodePackedLz(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error) {
  const uint8_t* src = in.data();
  const uint8_t* const src_end = src + in.size();
  uint8_t* const begin = out.data();
  uint8_t* dst = begin;
  uint8_t* const end = begin + out.size();
  unsigned control = 0;
  int items_left = 0;
  while (dst < end) {
    if (items_left == 0) {
      if (src == src_end) break;
      control = *src++;
      items_left = 8;
    }
    const bool is_code = (control & 0x80) != 0;
    control <<= 1;
    --items_left;
    if (src == src_end) break;
    if (!is_code) {
      *dst++ = *src++;
      continue;
    }
    const unsigned u = *src++;
    size_t distance = 0;
    size_t length = 0;
    if (u & 0x80) {
      if (src == src_end) break;
      const unsigned b = *src++;
      if (u & 0x40) {
        if (src == src_end) break;
        const unsigned n = *src++;
        distance = ((u & 0x3F) << 8) + b + 1;
        length = n == 255 ? 4096 : n == 254 ? 1024 : n == 253 ? 256 : n + 3;
      } else {
        distance = ((u & 0x3F) << 4) + (b >> 4) + 1;
        length = (b & 0x0F) + 3;
      }
    } else if ((u & 3) == 3) {
      const size_t run = std::min<size_t>((u >> 2) + 9, end - dst);
      if (static_cast<size_t>(src_end - src) < run) break;
      std::memcpy(dst, src, run);
      dst += run;
      src += run;
      continue;
    } else {
      distance = (u >> 2) + 1;
      length = (u & 3) + 2;
    }
    if (distance > static_cast<size_t>(dst - begin)) {
      return Fail(error, "match at output byte " + std::to_string(dst - begin) + " reaches " +
                             std::to_string(distance) + " bytes back, before the start");
    }
    length = std::min<size_t>(length, end - dst);
    CopyMatch(dst, distance, length);
    dst += length;
  }
  if (dst < end) {
    return Fail(error, "compressed data ends after " + std::to_string(dst - begin) + " of " +
                           std::to_string(out.size()) + " bytes");
  }
  return true;
}

bool DecodePackedRuns(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error) {
  const uint8_t* src = in.data();
  const uint8_t* const src_end = src + in.size();
  uint8_t* const begin = out.data();
  uint8_t* dst = begin;
  uint8_t* const end = begin + out.size();
  while (dst < end && src < src_end) {
    const unsigned c = *src++;
    if (!(c & 0x80)) {
      const size_t n = std::min<size_t>((c & 0x7F) + 1, end - dst);
      if (static_cast<size_t>(src_end - src) < n) break;
      std::memcpy(dst, src, n);
      dst += n;
      src += n;
      continue;
    }
    if (src == src_end) break;
    const size_t unit = ((c >> 5) & 3) + 1;
    size_t count = (((c & 0x1F) << 8) | *src++) + 1;
    if (static_cast<size_t>(src_end - src) < unit) break;
    const size_t remaining = end - dst;
    if (count * unit > remaining) count = remaining / unit;
    if (unit == 1) {
      std::memset(dst, *src, count);
    } else {
      for (size_t i = 0; i < count; ++i) std::memcpy(dst + i * unit, src, unit);
    }
    dst += count * unit;
    src += unit;
  }
  if (dst < end) {
    return Fail(error, "run-length data ends after " + std::to_string(dst - begin) + " of " +
                           std::to_string(out.size()) + " bytes");
  }
  return true;
}

void UndoPackedDelta(std::span<uint8_t> pixels) {
  uint8_t sum[3] = {0, 0, 0};
  const size_t whole = pixels.size() / 3 * 3;
  uint8_t* p = pixels.data();
  for (size_t i = 0; i < whole; i += 3) {
    sum[0] = static_cast<uint8_t>(sum[0] + p[i]);
    sum[1] = static_cast<uint8_t>(sum[1] + p[i + 1]);
    sum[2] = static_cast<uint8_t>(sum[2] + p[i + 2]);
    p[i] = sum[0];
    p[i + 1] = sum[1];
    p[i + 2] = sum[2];
  }
  for (size_t i = whole; i < pixels.size(); ++i) {
    sum[i - whole] = static_cast<uint8_t>(sum[i - whole] + p[i]);
    p[i] = sum[i - whole];
  }
}

bool DecodePackedPicture(std::span<const uint8_t> entry, Surface& out, std::string* error) {
  PackedPictureInfo info;
  if (!ReadPackedPictureInfo(entry, info, error)) return false;
  const auto data = entry.subspan(kPackedHeaderSize, info.compressed_length);
  PixelBuffer pixels(info.PixelBytes());
  if (info.run_length) {
    std::vector<uint8_t> lz(info.lz_length);
    if (!DecodePackedLz(data, lz, error)) return false;
    if (!DecodePackedRuns(lz, pixels, error)) return false;
  } else if (!DecodePackedLz(data, pixels, error)) {
    return false;
  }
  if (info.delta) UndoPackedDelta(pixels);
  out.width = info.width;
  out.height = info.height;
  out.pixels = std::move(pixels);
  return true;
}

}  // namespace tallow
