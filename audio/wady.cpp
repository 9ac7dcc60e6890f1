// WADY decoding: the header, the block coding and the byte coding, each
// bounded by its input and its output whatever the header says.
#include "audio/wady.h"

#include <algorithm>
#include <cstring>

namespace tallow {
namespace {

constexpr size_t kBlockHeadSize = 10;  // 4 unread bytes, code count, first sample
// From this many codes before the end of a block, the sample restarts at 0.
constexpr int64_t kResetBeforeEnd = 300;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = "WADY: " + reason;
  return false;
}

int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// The value a one-byte code of the block coding gives, from `cur`.
int16_t OneByteCode(unsigned v, int16_t cur) {
  if (v & 0x40) return Wrap16(static_cast<int32_t>(v << 10));
  return Wrap16(cur + WadyStepTable[v]);
}

// Walks the codes of a block; `emit` gets each one-byte value and each ramp.
// Returns the number of codes read, which is less than the count when the
// block ends first.
template <typename OneByte, typename Ramp>
uint64_t WalkCodes(std::span<const uint8_t> block, OneByte one_byte, Ramp ramp) {
  const uint64_t count = Read32(block.data() + 4);
  const int64_t reset_at = static_cast<int64_t>(count) - kResetBeforeEnd;
  int16_t cur = static_cast<int16_t>(Read16(block.data() + 8));
  size_t at = kBlockHeadSize;
  for (uint64_t i = 0; i < count; ++i) {
    if (static_cast<int64_t>(i) == reset_at) cur = 0;
    if (at >= block.size()) return i;
    const unsigned b0 = block[at++];
    if (b0 & 1) {
      cur = OneByteCode(b0 >> 1, cur);
      if (!one_byte(cur)) return i;
      continue;
    }
    if (at >= block.size()) return i;
    const unsigned b1 = block[at++];
    const int16_t target = Wrap16(static_cast<int32_t>((b1 << 8) | (b0 & 0xF0)));
    if (!ramp(cur, target, WadyRampLengths[(b0 >> 1) & 7])) return i;
    cur = target;
  }
  return count;
}

}  // namespace

bool ReadWadyInfo(std::span<const uint8_t> entry, WadyInfo& info, std::string* error) {
  if (entry.size() < kWadyHeaderSize) {
    return Fail(error, "entry of " + std::to_string(entry.size()) + " bytes is shorter than its header");
  }
  const uint8_t* h = entry.data();
  if (std::memcmp(h, "WADY", 4) != 0) return Fail(error, "the entry does not start with \"WADY\"");
  WadyInfo read;
  read.multiplier = h[5];
  read.channels = Read16(h + 6);
  read.sample_rate = Read32(h + 8);
  read.coded_length = Read32(h + 12);
  read.frames = Read32(h + 16);
  read.pcm_length = Read32(h + 20);
  read.loop_offset = Read32(h + 24);
  read.loop_left = static_cast<int16_t>(Read16(h + 28));
  read.loop_right = static_cast<int16_t>(Read16(h + 30));
  read.format.format_tag = Read16(h + 32);
  read.format.channels = Read16(h + 34);
  read.format.frames_per_second = Read32(h + 36);
  read.format.bytes_per_second = Read32(h + 40);
  read.format.block_align = Read16(h + 44);
  read.format.bits_per_sample = Read16(h + 46);
  info = read;
  return true;
}

void WadyRampValues(int16_t from, int16_t target, std::span<int16_t> values) {
  // Single precision on purpose: the stored sounds were made with it, and
  // the truncated sums differ from exact ones by a unit now and then.
  const float step = static_cast<float>(target - from) / static_cast<float>(values.size());
  float x = static_cast<float>(from);
  for (int16_t& value : values) {
    x = x + step;
    value = Wrap16(static_cast<int32_t>(x));
  }
}

bool MeasureWadyBlock(std::span<const uint8_t> block, size_t& samples, std::string* error) {
  if (block.size() < kBlockHeadSize) {
    return Fail(error, "channel block of " + std::to_string(block.size()) + " bytes is shorter than its head");
  }
  size_t total = 1;
  const uint64_t count = Read32(block.data() + 4);
  const uint64_t read = WalkCodes(
      block, [&](int16_t) { return ++total, true; },
      [&](int16_t, int16_t, int length) { return total += length, true; });
  if (read < count) {
    return Fail(error, "block of " + std::to_string(count) + " codes ends after " + std::to_string(read));
  }
  samples = total;
  return true;
}

bool DecodeWadyBlocks(std::span<const uint8_t> block, std::span<int16_t> out, size_t stride,
                      std::string* error) {
  if (block.size() < kBlockHeadSize) {
    return Fail(error, "channel block of " + std::to_string(block.size()) + " bytes is shorter than its head");
  }
  if (stride == 0) return Fail(error, "a stride of 0");
  if (out.empty()) return Fail(error, "no room for the first sample");
  // Sample k goes to out[k * stride]; `capacity` is how many fit.
  const size_t capacity = (out.size() - 1) / stride + 1;
  size_t written = 0;
  out[0] = static_cast<int16_t>(Read16(block.data() + 8));
  written = 1;
  bool overflow = false;
  std::array<int16_t, 256> ramp_values;
  const uint64_t count = Read32(block.data() + 4);
  const uint64_t read = WalkCodes(
      block,
      [&](int16_t value) {
        if (written == capacity) return overflow = true, false;
        out[written++ * stride] = value;
        return true;
      },
      [&](int16_t from, int16_t target, int length) {
        if (capacity - written < static_cast<size_t>(length)) return overflow = true, false;
        WadyRampValues(from, target, std::span(ramp_values.data(), length));
        for (int k = 0; k < length; ++k) out[written++ * stride] = ramp_values[k];
        return true;
      });
  if (overflow) {
    return Fail(error, "codes give more than the " + std::to_string(capacity) + " samples the output holds");
  }
  if (read < count) {
    return Fail(error, "block of " + std::to_string(count) + " codes ends after " + std::to_string(read));
  }
  return true;
}

size_t DecodeWadyBytes(std::span<const uint8_t> in, std::span<int16_t> out, uint8_t m,
                       WadyPredictors& predictors, int channels, size_t frames, bool silent) {
  if (channels != 1 && channels != 2) return 0;
  const size_t ch = static_cast<size_t>(channels);
  frames = std::min({frames, in.size() / ch, out.size() / ch});
  int16_t* p[2] = {&predictors.left, &predictors.right};
  const uint8_t* src = in.data();
  int16_t* dst = out.data();
  for (size_t f = 0; f < frames; ++f) {
    for (size_t c = 0; c < ch; ++c) {
      const unsigned b = *src++;
      int16_t& value = *p[c];
      value = (b & 0x80) ? Wrap16(static_cast<int32_t>(b << 9)) : Wrap16(value + WadyDeltaTable[b] * m);
      *dst++ = silent ? 0 : value;
    }
  }
  return frames;
}

bool DecodeWadyBlockSound(std::span<const uint8_t> entry, std::vector<int16_t>& pcm,
                          std::string* error) {
  WadyInfo info;
  if (!ReadWadyInfo(entry, info, error)) return false;
  const size_t room = info.pcm_length / 2;
  if (room == 0) {
    pcm.clear();
    return true;
  }
  const auto data = entry.subspan(kWadyHeaderSize);
  if (info.format.channels == 1) {
    size_t samples = 0;
    if (!MeasureWadyBlock(data, samples, error)) return false;
    if (samples > room) {
      return Fail(error, "codes give " + std::to_string(samples) + " samples but the PCM length holds " +
                             std::to_string(room));
    }
    std::vector<int16_t> out(samples);
    if (!DecodeWadyBlocks(data, out, 1, error)) return false;
    pcm = std::move(out);
    return true;
  }
  if (data.size() < 4) return Fail(error, "stereo data shorter than its left block length");
  const uint64_t right_at = uint64_t{Read32(data.data())} + 8;
  if (right_at > data.size()) {
    return Fail(error, "right channel block at " + std::to_string(right_at + kWadyHeaderSize) +
                           " lies past the entry's " + std::to_string(entry.size()) + " bytes");
  }
  const auto left = data.subspan(4, right_at - 4);
  const auto right = data.subspan(right_at);
  size_t left_samples = 0;
  size_t right_samples = 0;
  if (!MeasureWadyBlock(left, left_samples, error) || !MeasureWadyBlock(right, right_samples, error)) {
    return false;
  }
  // Left fills the even places, right the odd ones.
  const size_t needed = std::max(left_samples * 2 - 1, right_samples * 2);
  if (needed > room) {
    return Fail(error, "codes give " + std::to_string(needed) + " samples but the PCM length holds " +
                           std::to_string(room));
  }
  std::vector<int16_t> out(std::min(room, needed + (needed & 1)));
  if (!DecodeWadyBlocks(left, out, 2, error)) return false;
  if (!DecodeWadyBlocks(right, std::span(out).subspan(1), 2, error)) return false;
  pcm = std::move(out);
  return true;
}

bool DecodeWadyByteSound(std::span<const uint8_t> entry, std::vector<int16_t>& pcm,
                         std::string* error) {
  WadyInfo info;
  if (!ReadWadyInfo(entry, info, error)) return false;
  if (info.channels != 1 && info.channels != 2) {
    return Fail(error, std::to_string(info.channels) + " channels (only 1 or 2 are coded)");
  }
  const auto data = entry.subspan(kWadyHeaderSize);
  const uint64_t samples = uint64_t{info.frames} * info.channels;
  if (samples > data.size()) {
    return Fail(error, std::to_string(info.frames) + " frames run past the " + std::to_string(data.size()) +
                           " bytes of coded data");
  }
  if (samples > info.pcm_length / 2) {
    return Fail(error, std::to_string(samples) + " samples do not fit the PCM length of " +
                           std::to_string(info.pcm_length) + " bytes");
  }
  std::vector<int16_t> out(samples);
  WadyPredictors predictors;
  DecodeWadyBytes(data, out, info.multiplier, predictors, info.channels, info.frames, false);
  pcm = std::move(out);
  return true;
}

}  // namespace tallow
