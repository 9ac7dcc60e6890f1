// Animation entries: parse with every table and offset bounded, and write.
#include "graphics/anim_entry.h"

#include <algorithm>
#include <limits>

namespace tallow {
namespace {

// Bytes of table per frame: type, x, y (16 bits each), offset and size (32).
constexpr uint64_t kTableBytesPerFrame = 2 + 2 + 2 + 4 + 4;

// Fields are little-endian; for example, bytes 0x34 0x12 read as 0x1234.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Returns false so that callers can write `return Fail(...)`; the reason is stored, with its
// prefix, only when `error` is non-null.
bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = "animation: " + reason;
  return false;
}

// Testing `offset <= total` first keeps `total - offset` from wrapping. For example, offset 10,
// size 5 and total 12 give 5 <= 2, which is false.
bool Inside(uint64_t offset, uint64_t size, size_t total) { return offset <= total && size <= total - offset; }

}  // namespace

// Periods of 33 and 15 map to the fixed values shown; any other period is capped at
// kAnimMaxPeriodMs and scaled, so 100 gives 100000.
uint64_t AnimPeriodMicroseconds(uint32_t period) {
  if (period == 33) return 33333;
  if (period == 15) return 66666;
  return uint64_t{std::min(period, kAnimMaxPeriodMs)} * 1000;
}

// The header plus 14 table bytes per frame, so 3 frames give kAnimHeaderSize + 42. The sum is
// 64-bit, so even a count of 2^32-1 cannot wrap. A header that is too short gives 0.
uint64_t AnimHeadSize(std::span<const uint8_t> header) {
  if (header.size() < kAnimHeaderSize) return 0;
  return kAnimHeaderSize + uint64_t{Read32(header.data())} * kTableBytesPerFrame;
}

bool ParseAnimEntry(std::span<const uint8_t> entry, AnimEntry& out, std::string* error) {
  return ParseAnimHead(entry, entry.size(), out, error);
}

// `head` may hold only the leading bytes that were read. `entry_size` is the full entry length and
// bounds the tables, the sound and every frame.
bool ParseAnimHead(std::span<const uint8_t> head, uint64_t entry_size, AnimEntry& out, std::string* error) {
  if (head.size() < kAnimHeaderSize || entry_size < kAnimHeaderSize) {
    return Fail(error, "entry of " + std::to_string(entry_size) + " bytes is shorter than its header");
  }
  const uint8_t* h = head.data();
  const uint32_t count = Read32(h);
  AnimEntry read;
  read.period = Read32(h + 4);
  read.width = Read32(h + 8);
  read.height = Read32(h + 12);
  read.sound_size = Read32(h + 16);
  read.sound_offset = Read32(h + 20);
  if (count == 0) return Fail(error, "no frames");
  // `count` is widened to 64 bits before the multiply, so the product cannot wrap. The tables are
  // checked against the whole entry first, then against the bytes actually read, each with its own
  // reason.
  if (!Inside(kAnimHeaderSize, count * kTableBytesPerFrame, entry_size)) {
    return Fail(error, "tables of " + std::to_string(count) + " frames run past the entry's " +
                           std::to_string(entry_size) + " bytes");
  }
  if (!Inside(kAnimHeaderSize, count * kTableBytesPerFrame, head.size())) {
    return Fail(error, "tables of " + std::to_string(count) + " frames were not read");
  }
  if (read.width == 0 || read.height == 0 || read.width > kAnimMaxSide || read.height > kAnimMaxSide) {
    return Fail(error, "size " + std::to_string(read.width) + " x " + std::to_string(read.height) +
                           " is outside 1..8192");
  }
  if (read.sound_size > 0 && !Inside(read.sound_offset, read.sound_size, entry_size)) {
    return Fail(error, "sound of " + std::to_string(read.sound_size) + " bytes at " +
                           std::to_string(read.sound_offset) + " lies outside the entry");
  }
  read.frames.resize(count);
  // The tables are stored column by column: every type, then every x, every y, every offset and
  // every size.
  const uint8_t* types = h + kAnimHeaderSize;
  const uint8_t* xs = types + 2 * size_t{count};
  const uint8_t* ys = xs + 2 * size_t{count};
  const uint8_t* offsets = ys + 2 * size_t{count};
  const uint8_t* sizes = offsets + 4 * size_t{count};
  for (size_t i = 0; i < count; ++i) {
    AnimFrame& f = read.frames[i];
    f.type = Read16(types + 2 * i);
    f.x = Read16(xs + 2 * i);
    f.y = Read16(ys + 2 * i);
    f.offset = Read32(offsets + 4 * i);
    f.size = Read32(sizes + 4 * i);
    // A frame's range is checked against the whole entry, not the head, because frame data lies
    // after the tables.
    if (!Inside(f.offset, f.size, entry_size)) {
      return Fail(error, "frame " + std::to_string(i) + " (" + std::to_string(f.size) + " bytes at " +
                             std::to_string(f.offset) + ") lies outside the entry");
    }
  }
  // `out` is only written once every check has passed, so a refused head leaves it as it was.
  out = std::move(read);
  return true;
}

// The range is checked again against the span actually given, so a bad index or range yields an
// empty span instead of reading outside it.
std::span<const uint8_t> AnimFrameData(std::span<const uint8_t> entry, const AnimEntry& anim, size_t index) {
  if (index >= anim.frames.size()) return {};
  const AnimFrame& f = anim.frames[index];
  if (!Inside(f.offset, f.size, entry.size())) return {};
  return entry.subspan(f.offset, f.size);
}

std::span<const uint8_t> AnimSoundData(std::span<const uint8_t> entry, const AnimEntry& anim) {
  if (anim.sound_size == 0 || !Inside(anim.sound_offset, anim.sound_size, entry.size())) return {};
  return entry.subspan(anim.sound_offset, anim.sound_size);
}

// Returns an empty vector for no frames, a side outside 1..kAnimMaxSide, or a total larger than
// 32-bit offsets can address.
std::vector<uint8_t> WriteAnimEntry(uint32_t period, uint32_t width, uint32_t height,
                                    std::span<const AnimFrameSource> frames,
                                    std::span<const uint8_t> sound) {
  if (frames.empty() || width == 0 || height == 0 || width > kAnimMaxSide || height > kAnimMaxSide) return {};
  const size_t count = frames.size();
  uint64_t total = kAnimHeaderSize + count * kTableBytesPerFrame;
  for (const auto& f : frames) total += f.jpeg.size();
  total += sound.size();
  if (total > std::numeric_limits<uint32_t>::max()) return {};

  // The zeroed header and tables come first; each frame is then appended, so its offset is the
  // size before the append. With two frames of 100 and 50 bytes, the offsets are kAnimHeaderSize +
  // 28 and kAnimHeaderSize + 128.
  std::vector<uint8_t> out(kAnimHeaderSize + count * kTableBytesPerFrame);
  const size_t types = kAnimHeaderSize;
  const size_t xs = types + 2 * count;
  const size_t ys = xs + 2 * count;
  const size_t offsets = ys + 2 * count;
  const size_t sizes = offsets + 4 * count;
  out.reserve(total);
  for (size_t i = 0; i < count; ++i) {
    const auto& f = frames[i];
    Put16(out, types + 2 * i, static_cast<uint16_t>(f.type));
    Put16(out, xs + 2 * i, f.x);
    Put16(out, ys + 2 * i, f.y);
    Put32(out, offsets + 4 * i, static_cast<uint32_t>(out.size()));
    Put32(out, sizes + 4 * i, static_cast<uint32_t>(f.jpeg.size()));
    out.insert(out.end(), f.jpeg.begin(), f.jpeg.end());
  }
  // The header is written last, into the region sized above, because the count and the sound
  // offset depend on everything appended.
  Put32(out, 0, static_cast<uint32_t>(count));
  Put32(out, 4, period);
  Put32(out, 8, width);
  Put32(out, 12, height);
  Put32(out, 16, static_cast<uint32_t>(sound.size()));
  // The sound follows the last frame; with no sound, both its size and its offset are 0.
  Put32(out, 20, sound.empty() ? 0 : static_cast<uint32_t>(out.size()));
  out.insert(out.end(), sound.begin(), sound.end());
  return out;
}

}  // namespace tallow
