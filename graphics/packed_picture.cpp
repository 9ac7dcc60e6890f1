// The packed-picture decoder: header checks, then one pass per stage. The LZ
// stage copies in wide blocks away from the ends of its buffers and finishes
// item by item near them; runs are filled by memset or doubling copies; the
// delta stage is a prefix sum over 16-byte blocks on x86-64 with SSSE3.
#include "graphics/packed_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#endif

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

// The fast LZ loop runs only while this much input and output lie ahead of
// the item it decodes, so no byte it touches needs its own check: an item
// reads at most a control byte, a code byte and a literal run copied as three
// 16-byte blocks (50 bytes), and writes at most those 48 bytes.
constexpr ptrdiff_t kLzInputMargin = 64;
constexpr ptrdiff_t kLzOutputMargin = 64;
// Matches up to this long, from at least 16 bytes back, are two 16-byte copies.
constexpr size_t kLzWideMatch = 32;

// The lengths of the far match form by its length byte.
constexpr std::array<uint16_t, 256> kFarLengths = [] {
  std::array<uint16_t, 256> lengths{};
  for (unsigned n = 0; n < 253; ++n) lengths[n] = static_cast<uint16_t>(n + 3);
  lengths[253] = 256;
  lengths[254] = 1024;
  lengths[255] = 4096;
  return lengths;
}();

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = "packed picture: " + reason;
  return false;
}

void Copy8(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 8); }
void Copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }

// Copies `length` bytes from `distance` bytes back, as a byte-by-byte copy
// would, so an overlapping match repeats its pattern. Writes exactly
// `length` bytes.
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

// Copies a match of at most kLzWideMatch bytes that may write up to 32 bytes:
// blocks of 16 or 8 where the distance lets each block read only bytes
// already written, byte by byte for the short periods 1 to 7.
void CopyShortMatch(uint8_t* dst, size_t distance, size_t length) {
  const uint8_t* from = dst - distance;
  if (distance >= 16) {
    Copy16(dst, from);
    Copy16(dst + 16, from + 16);
    return;
  }
  if (distance >= 8) {
    for (size_t i = 0; i < length; i += 8) Copy8(dst + i, from + i);
    return;
  }
  for (size_t i = 0; i < length; ++i) dst[i] = from[i];
}

// Where the LZ stage stands between two items.
struct LzCursor {
  const uint8_t* src;
  uint8_t* dst;
  unsigned control = 0;  ///< the rest of the control byte, next item's bit at 0x80
  int items_left = 0;    ///< items the control byte still describes
};

struct LzBounds {
  uint8_t* begin;
  uint8_t* end;
  const uint8_t* src_end;
};

bool FailMatchBeforeStart(std::string* error, size_t at, size_t distance) {
  return Fail(error, "match at output byte " + std::to_string(at) + " reaches " + std::to_string(distance) +
                         " bytes back, before the start");
}

// Decodes items while both margins hold; leaves the cursor at the first item
// it did not decode. Fails only on a match reaching before the output.
bool DecodeLzFast(LzCursor& at, const LzBounds& bounds, std::string* error) {
  const uint8_t* src = at.src;
  uint8_t* dst = at.dst;
  unsigned control = at.control;
  int items_left = at.items_left;
  bool ok = true;
  while (bounds.src_end - src >= kLzInputMargin && bounds.end - dst >= kLzOutputMargin) {
    if (items_left == 0) {
      control = *src++;
      items_left = 8;
    }
    if (!(control & 0x80)) {
      // Every literal up to the next code item of this control byte at once.
      const int zeros = std::countl_zero(static_cast<uint8_t>(control));
      const int literals = std::min(zeros, items_left);
      Copy8(dst, src);
      dst += literals;
      src += literals;
      control <<= literals;
      items_left -= literals;
      continue;
    }
    control <<= 1;
    --items_left;
    const unsigned u = src[0];
    size_t distance = 0;
    size_t length = 0;
    if (u & 0x80) {
      const unsigned b = src[1];
      if (u & 0x40) {
        distance = ((u & 0x3F) << 8) + b + 1;
        length = kFarLengths[src[2]];
        src += 3;
      } else {
        distance = ((u & 0x3F) << 4) + (b >> 4) + 1;
        length = (b & 0x0F) + 3;
        src += 2;
      }
    } else if ((u & 3) == 3) {
      const size_t run = (u >> 2) + 9;
      Copy16(dst, src + 1);
      Copy16(dst + 16, src + 17);
      Copy16(dst + 32, src + 33);
      dst += run;
      src += 1 + run;
      continue;
    } else {
      distance = (u >> 2) + 1;
      length = (u & 3) + 2;
      src += 1;
    }
    if (distance > static_cast<size_t>(dst - bounds.begin)) {
      ok = FailMatchBeforeStart(error, dst - bounds.begin, distance);
      break;
    }
    if (length <= kLzWideMatch) {
      CopyShortMatch(dst, distance, length);
    } else {
      length = std::min<size_t>(length, bounds.end - dst);
      CopyMatch(dst, distance, length);
    }
    dst += length;
  }
  at = LzCursor{src, dst, control, items_left};
  return ok;
}

// Decodes the remaining items with a check before every read, clipping the
// last item at the end of the output.
bool DecodeLzCareful(LzCursor& at, const LzBounds& bounds, std::string* error) {
  const uint8_t* src = at.src;
  const uint8_t* const src_end = bounds.src_end;
  uint8_t* dst = at.dst;
  uint8_t* const end = bounds.end;
  unsigned control = at.control;
  int items_left = at.items_left;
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
        distance = ((u & 0x3F) << 8) + b + 1;
        length = kFarLengths[*src++];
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
    if (distance > static_cast<size_t>(dst - bounds.begin)) {
      return FailMatchBeforeStart(error, dst - bounds.begin, distance);
    }
    length = std::min<size_t>(length, end - dst);
    CopyMatch(dst, distance, length);
    dst += length;
  }
  if (dst < end) {
    return Fail(error, "compressed data ends after " + std::to_string(dst - bounds.begin) + " of " +
                           std::to_string(end - bounds.begin) + " bytes");
  }
  return true;
}

// Writes `unit` (1 to 4 bytes) `count` times from dst on.
void FillUnits(uint8_t* dst, const uint8_t* unit_bytes, size_t unit, size_t count) {
  if (count == 0) return;
  if (unit == 1) {
    std::memset(dst, *unit_bytes, count);
    return;
  }
  std::memcpy(dst, unit_bytes, unit);
  CopyMatch(dst + unit, unit, (count - 1) * unit);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TALLOW_DELTA_SSSE3 1
// Inclusive sums, within one 16-byte block, of each byte and the bytes 3, 6,
// 9, ... before it: the channel-wise prefix sum of the block alone.
__attribute__((target("ssse3"))) inline __m128i SumThreeApart(__m128i v) {
  v = _mm_add_epi8(v, _mm_slli_si128(v, 3));
  v = _mm_add_epi8(v, _mm_slli_si128(v, 6));
  return _mm_add_epi8(v, _mm_slli_si128(v, 12));
}

// The delta stage over whole 16-byte blocks; returns the bytes done and
// leaves in sum[c] the running sum of channel c (byte index mod 3) there.
// `carry` holds the channel sums before each block, laid out like the block;
// only a shuffle and an add lie on the chain from one block to the next.
__attribute__((target("ssse3"))) size_t UndoDeltaBlocks(std::span<uint8_t> pixels, uint8_t (&sum)[3]) {
  // Byte i takes byte 13 + i % 3: the block's channel totals, laid out like
  // the next block (16 is one more than a multiple of 3).
  const __m128i spread_last_pixel = _mm_setr_epi8(13, 14, 15, 13, 14, 15, 13, 14, 15, 13, 14, 15, 13, 14, 15, 13);
  // Byte i takes byte i + 1: sums laid out for one block, moved to the next.
  const __m128i next_layout = _mm_setr_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 13);
  uint8_t* p = pixels.data();
  __m128i carry = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= pixels.size(); i += 16) {
    auto* block = reinterpret_cast<__m128i*>(p + i);
    const __m128i local = SumThreeApart(_mm_loadu_si128(block));
    _mm_storeu_si128(block, _mm_add_epi8(local, carry));
    carry = _mm_add_epi8(_mm_shuffle_epi8(carry, next_layout), _mm_shuffle_epi8(local, spread_last_pixel));
  }
  alignas(16) uint8_t sums[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(sums), carry);
  for (size_t k = 0; k < 3; ++k) sum[(i + k) % 3] = sums[k];
  return i;
}
#endif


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
  std::string reason;
  if (!FitsPictureBudget(read.width, read.height, 0, entry.size(), &reason)) return Fail(error, reason);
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
  // The run-length stage's input is held beside the pixels while it is read.
  const uint64_t decoded_bytes = pixel_bytes + (read.run_length ? lz_length : 0);
  if (!FitsPictureBudget(read.width, read.height, decoded_bytes, entry.size(), &reason)) return Fail(error, reason);
  read.lz_length = static_cast<uint32_t>(lz_length);
  info = read;
  return true;
}

bool DecodePackedLz(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error) {
  LzCursor at{in.data(), out.data()};
  const LzBounds bounds{out.data(), out.data() + out.size(), in.data() + in.size()};
  return DecodeLzFast(at, bounds, error) && DecodeLzCareful(at, bounds, error);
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
    FillUnits(dst, src, unit, count);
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
  size_t i = 0;
#if defined(TALLOW_DELTA_SSSE3)
  if (__builtin_cpu_supports("ssse3")) i = UndoDeltaBlocks(pixels, sum);
#endif
  for (size_t channel = i % 3; i < pixels.size(); ++i) {
    sum[channel] = static_cast<uint8_t>(sum[channel] + pixels[i]);
    pixels[i] = sum[channel];
    channel = channel == 2 ? 0 : channel + 1;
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
