// WADY decoding: the header, the block coding and the byte coding, each
// bounded by its input and its output whatever the header says.
#include "audio/wady.h"

#include "audio/sound_budget.h"
#include "audio/wady_kernels.h"

#include <algorithm>
#include <cstring>

namespace tallow {
namespace {

// Block head: the 32-bit code count sits at byte 4 and the first sample at byte 8, both
// little-endian; codes start at byte 10.
constexpr size_t kBlockHeadSize = 10;  // 4 unread bytes, code count, first sample

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Always returns false, so checks can end with return Fail(...); a null error pointer just drops
// the reason.
bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = "WADY: " + reason;
  return false;
}

// Keeps the low 16 bits as a signed sample, so 32769 becomes -32767 and 65535 becomes -1.
int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

}  // namespace

// Only the size and the magic are checked. Byte 4 is never read, and no field is range-checked.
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

// Adds the step to a running sum rather than multiplying it out, and truncates each sum toward
// zero. From 0 to 10 over four values the step is 2.5, giving 2, 5, 7, 10; toward -10 it gives -2,
// -5, -7, -10.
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

// Walks the codes without writing any sample. samples is set only on success, and a block whose
// bytes end before its counted codes fails.
bool MeasureWadyBlock(std::span<const uint8_t> block, size_t& samples, std::string* error) {
  if (block.size() < kBlockHeadSize) {
    return Fail(error, "channel block of " + std::to_string(block.size()) + " bytes is shorter than its head");
  }
  size_t total = 0;
  const uint64_t count = Read32(block.data() + 4);
  const uint64_t read = wady_kernels::MeasureBlockCodes(block, total);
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
  // A zero stride would make the slot count divide by zero.
  if (stride == 0) return Fail(error, "a stride of 0");
  // The head's first sample is always written to out[0], so an empty output is refused here.
  if (out.empty()) return Fail(error, "no room for the first sample");
  const bool wide = stride <= 2 && wady_kernels::HasWideKernels();
  const wady_kernels::BlockWalk walk = wide ? wady_kernels::DecodeBlockWide(block, out, stride)
                                            : wady_kernels::DecodeBlockPortable(block, out, stride);
  if (walk.overflow) {
    // Counts the slots out[0], out[stride], ... that lie inside out: 7 samples at stride 2 give 4
    // slots.
    const size_t capacity = (out.size() - 1) / stride + 1;
    return Fail(error, "codes give more than the " + std::to_string(capacity) + " samples the output holds");
  }
  const uint64_t count = Read32(block.data() + 4);
  if (walk.codes_read < count) {
    return Fail(error, "block of " + std::to_string(count) + " codes ends after " + std::to_string(walk.codes_read));
  }
  return true;
}

// Clamps frames to what both buffers hold. For stereo with 9 input bytes, 10 output samples and
// 100 frames asked, it decodes min(100, 4, 5) = 4 frames. The wide kernel takes a prefix and
// returns its sample count; the portable loop finishes from there with the same predictors.
size_t DecodeWadyBytes(std::span<const uint8_t> in, std::span<int16_t> out, uint8_t m,
                       WadyPredictors& predictors, int channels, size_t frames, bool silent) {
  if (channels != 1 && channels != 2) return 0;
  const size_t ch = static_cast<size_t>(channels);
  frames = std::min({frames, in.size() / ch, out.size() / ch});
  const size_t samples = frames * ch;
  size_t done = 0;
  if (wady_kernels::HasWideKernels()) {
    done = wady_kernels::DecodeBytesWide(in.data(), out.data(), samples, m, predictors, channels, silent);
  }
  wady_kernels::DecodeBytesPortable(in.data() + done, out.data() + done, samples - done, m, predictors, channels,
                                    silent);
  return frames;
}

namespace {

// Sizes `pcm` to `samples` for decoding over it: what it holds is not
// cleared (the decoder overwrites it); only growth pays for zeroed room.
void ResizeForDecoding(std::vector<int16_t>& pcm, size_t samples) {
  // Clearing before growth keeps the old contents from being copied into the new allocation, where
  // they would be overwritten anyway.
  if (pcm.capacity() < samples) pcm.clear();
  pcm.resize(samples);
}

// Whether `samples` of PCM fit the room the header's PCM length gives and
// the budget of an entry of `entry_bytes`.
bool FitsBlockSound(size_t samples, size_t room, size_t entry_bytes, std::string* error) {
  if (samples > room) {
    return Fail(error, "codes give " + std::to_string(samples) + " samples but the PCM length holds " +
                           std::to_string(room));
  }
  const uint64_t allowance = SoundByteAllowance(entry_bytes, kMaxWadyBlockExpansion);
  if (uint64_t{samples} * 2 > allowance) {
    return Fail(error, "codes give " + std::to_string(uint64_t{samples} * 2) + " bytes of PCM, more than the " +
                           std::to_string(allowance) + " an entry of " + std::to_string(entry_bytes) +
                           " bytes may decode to");
  }
  return true;
}

// The decoders cannot fail on blocks that measured well; if one did, the
// half-written `pcm` is emptied rather than returned as a sound.
bool Discard(std::vector<int16_t>& pcm) {
  pcm.clear();
  return false;
}

}  // namespace

// Measures the blocks and checks their samples against the room and the budget before sizing pcm,
// so nothing is allocated for codes that fail. Any format channel count other than 1 takes the
// stereo layout.
bool DecodeWadyBlockSound(std::span<const uint8_t> entry, std::vector<int16_t>& pcm,
                          std::string* error) {
  WadyInfo info;
  if (!ReadWadyInfo(entry, info, error)) return false;
  // An odd PCM length loses its last byte: 7 bytes give room for 3 samples.
  const size_t room = info.pcm_length / 2;
  if (room == 0) {
    pcm.clear();
    return true;
  }
  const auto data = entry.subspan(kWadyHeaderSize);
  if (info.format.channels == 1) {
    size_t samples = 0;
    if (!MeasureWadyBlock(data, samples, error)) return false;
    if (!FitsBlockSound(samples, room, entry.size(), error)) return false;
    ResizeForDecoding(pcm, samples);
    return DecodeWadyBlocks(data, pcm, 1, error) || Discard(pcm);
  }
  if (data.size() < 4) return Fail(error, "stereo data shorter than its left block length");
  // Stereo data starts with a 32-bit L. The left block spans bytes 4 to L + 8, where the right
  // block begins: L = 100 gives a 104-byte left block and puts the right block at 108. The 64-bit
  // sum cannot wrap.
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
  if (!FitsBlockSound(needed, room, entry.size(), error)) return false;
  // Rounds up to whole frames without passing the room: 9 places needed with room 20 gives 10.
  const size_t size = std::min(room, needed + (needed & 1));
  ResizeForDecoding(pcm, size);
  if (!DecodeWadyBlocks(left, pcm, 2, error)) return Discard(pcm);
  if (!DecodeWadyBlocks(right, std::span(pcm).subspan(1), 2, error)) return Discard(pcm);
  // Places past the shorter channel's end hold silence.
  for (size_t k = left_samples * 2; k < size; k += 2) pcm[k] = 0;
  for (size_t k = right_samples * 2 + 1; k < size; k += 2) pcm[k] = 0;
  return true;
}

// The channel count comes from offset 6, not from the wave format as in the block coding. Each
// sample is one coded byte, so the data and the PCM length must both hold frames x channels
// samples.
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
  ResizeForDecoding(pcm, samples);
  WadyPredictors predictors;
  // The checks above make every frame fit both buffers, so the returned count is not used. The
  // predictors start at 0.
  DecodeWadyBytes(data, pcm, info.multiplier, predictors, info.channels, info.frames, false);
  return true;
}

}  // namespace tallow
