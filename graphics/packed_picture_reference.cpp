// The packed-picture stages written as plainly as the format reads: one item,
// one byte at a time, with an index check on every access.
#include "graphics/packed_picture_reference.h"

#include <vector>

#include "graphics/packed_picture.h"

namespace tallow::reference {
namespace {

// Sets `*error` only when a pointer is given and always returns false, so callers can write
// `return Fail(...)`.
bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = "packed picture: " + reason;
  return false;
}

// Length byte of a far match: 253, 254 and 255 pick the long lengths 256, 1024 and 4096, and every
// other value n means n + 3, so 0 gives 3 and 252 gives 255.
size_t FarLength(unsigned n) {
  if (n == 255) return 4096;
  if (n == 254) return 1024;
  if (n == 253) return 256;
  return n + 3;
}

}  // namespace

// Each control byte flags the next eight items from its top bit down: 0 is one literal byte, 1 is
// a code. A code's first byte u picks its form: top bit set is a two- or three-byte match, low
// bits 3 a literal run, anything else a one-byte near match.
bool DecodePackedLz(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error) {
  size_t s = 0;
  size_t d = 0;
  unsigned control = 0;
  int items_left = 0;
  while (d < out.size()) {
    if (items_left == 0) {
      // Running out of input only ends the loop; the check after the loop turns a short output
      // into the error.
      if (s == in.size()) break;
      control = in[s++];
      items_left = 8;
    }
    const bool is_code = (control & 0x80) != 0;
    control <<= 1;
    --items_left;
    // A control byte may flag items past the end of the input, so the end is checked again before
    // each item.
    if (s == in.size()) break;
    if (!is_code) {
      out[d++] = in[s++];
      continue;
    }
    const unsigned u = in[s++];
    size_t distance = 0;
    size_t length = 0;
    if (u & 0x80) {
      if (s == in.size()) break;
      const unsigned b = in[s++];
      if (u & 0x40) {
        if (s == in.size()) break;
        // Far form: a 14-bit distance from u and b, length from a third byte; u = 0xC1 and b =
        // 0x02 give distance (1 << 8) + 2 + 1 = 259.
        distance = ((u & 0x3F) << 8) + b + 1;
        length = FarLength(in[s++]);
      } else {
        // Middle form: a 10-bit distance from u's low six bits and b's high nibble, length 3..18
        // from b's low nibble, so b = 0x35 gives length 8.
        distance = ((u & 0x3F) << 4) + (b >> 4) + 1;
        length = (b & 0x0F) + 3;
      }
    } else if ((u & 3) == 3) {
      // A literal run is cut at the end of the output; only the bytes it
      // still writes need to be present.
      size_t run = (u >> 2) + 9;
      if (run > out.size() - d) run = out.size() - d;
      if (in.size() - s < run) break;
      for (size_t i = 0; i < run; ++i) out[d++] = in[s++];
      continue;
    } else {
      // One-byte form: distance 1..32 and length 2..4; u = 0x08 gives distance 3, length 2.
      distance = (u >> 2) + 1;
      length = (u & 3) + 2;
    }
    // A distance equal to d still reaches output byte 0; anything larger would read before the
    // buffer.
    if (distance > d) {
      return Fail(error, "match at output byte " + std::to_string(d) + " reaches " +
                             std::to_string(distance) + " bytes back, before the start");
    }
    // Copying forward byte by byte lets a distance shorter than the length repeat recent bytes:
    // distance 1, length 5 writes the previous byte five times.
    for (size_t i = 0; i < length && d < out.size(); ++i, ++d) out[d] = out[d - distance];
  }
  if (d < out.size()) {
    return Fail(error, "compressed data ends after " + std::to_string(d) + " of " +
                           std::to_string(out.size()) + " bytes");
  }
  return true;
}

// A control byte c below 0x80 copies (c & 0x7F) + 1 literal bytes; with its top bit set it repeats
// a unit of 1..4 bytes (bits 5-6) a count of times taken from its low five bits and the next byte,
// plus 1.
bool DecodePackedRuns(std::span<const uint8_t> in, std::span<uint8_t> out, std::string* error) {
  size_t s = 0;
  size_t d = 0;
  while (d < out.size() && s < in.size()) {
    const unsigned c = in[s++];
    if (!(c & 0x80)) {
      size_t n = (c & 0x7F) + 1;
      if (n > out.size() - d) n = out.size() - d;
      if (in.size() - s < n) break;
      for (size_t i = 0; i < n; ++i) out[d++] = in[s++];
      continue;
    }
    if (s == in.size()) break;
    const size_t unit = ((c >> 5) & 3) + 1;
    // Example: c = 0xA0 and next byte 0x04 give unit (5 & 3) + 1 = 2 and count 5, so two bytes
    // written five times.
    size_t count = (((c & 0x1F) << 8) | in[s++]) + 1;
    if (in.size() - s < unit) break;
    // Whole units only: a run that would pass the end is cut to what fits.
    if (count * unit > out.size() - d) count = (out.size() - d) / unit;
    for (size_t k = 0; k < count; ++k) {
      for (size_t i = 0; i < unit; ++i) out[d++] = in[s + i];
    }
    // The unit's bytes are consumed once, however many times they were repeated.
    s += unit;
  }
  if (d < out.size()) {
    return Fail(error, "run-length data ends after " + std::to_string(d) + " of " +
                           std::to_string(out.size()) + " bytes");
  }
  return true;
}

// Keeps one running sum per channel modulo 256, rebuilding each byte from its difference to the
// byte three places back.
void UndoPackedDelta(std::span<uint8_t> pixels) {
  uint8_t sum[3] = {0, 0, 0};
  for (size_t i = 0; i < pixels.size(); ++i) {
    sum[i % 3] = static_cast<uint8_t>(sum[i % 3] + pixels[i]);
    pixels[i] = sum[i % 3];
  }
}

// Stages are undone in reverse: LZ first (into an lz_length buffer when run-length was used), then
// runs, then delta.
bool DecodePackedPicture(std::span<const uint8_t> entry, Surface& out, std::string* error) {
  PackedPictureInfo info;
  if (!ReadPackedPictureInfo(entry, info, error)) return false;
  const auto data = entry.subspan(kPackedHeaderSize, info.compressed_length);
  PixelBuffer pixels(info.PixelBytes());
  if (info.run_length) {
    std::vector<uint8_t> lz(info.lz_length);
    if (!reference::DecodePackedLz(data, lz, error)) return false;
    if (!reference::DecodePackedRuns(lz, pixels, error)) return false;
  } else if (!reference::DecodePackedLz(data, pixels, error)) {
    return false;
  }
  if (info.delta) reference::UndoPackedDelta(pixels);
  // `out` is touched only after every stage succeeded, so a bad entry leaves it unchanged.
  out.width = info.width;
  out.height = info.height;
  out.pixels = std::move(pixels);
  return true;
}

}  // namespace tallow::reference
