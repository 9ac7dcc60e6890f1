// WADY encoders. Both are closed-loop: every code is chosen against the
// sample the decoder will actually hold, so errors never accumulate.
#include "audio/wady_encoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "audio/wady.h"

namespace tallow {
namespace {

// The last this many codes of a block start again from 0 (see the decoder).
constexpr size_t kResetBeforeEnd = 300;

// Uses the same 16-bit wrap as the decoder, so predicted values match what the decoder will hold.
int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Append16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Append32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct HeaderFields {
  uint8_t multiplier = 0;
  uint16_t channels = 1;
  uint32_t rate = 0;
  uint32_t frames = 0;
  uint32_t loop_offset = 0;
  int16_t loop_left = 0;
  int16_t loop_right = 0;
};

// The full 48-byte header in front of `coded`.
std::vector<uint8_t> WithHeader(const HeaderFields& f, const std::vector<uint8_t>& coded) {
  // The vector starts zeroed, so byte 4, which the decoder does not read, stays 0.
  std::vector<uint8_t> entry(kWadyHeaderSize + coded.size());
  std::copy(coded.begin(), coded.end(), entry.begin() + kWadyHeaderSize);
  entry[0] = 'W', entry[1] = 'A', entry[2] = 'D', entry[3] = 'Y';
  entry[5] = f.multiplier;
  Put16(entry, 6, f.channels);
  Put32(entry, 8, f.rate);
  Put32(entry, 12, static_cast<uint32_t>(coded.size()));
  Put32(entry, 16, f.frames);
  // PCM length in bytes. Acceptable keeps frames x channels x 2 within 32 bits, so this cannot
  // wrap.
  Put32(entry, 20, f.frames * f.channels * 2u);
  Put32(entry, 24, f.loop_offset);
  Put16(entry, 28, static_cast<uint16_t>(f.loop_left));
  Put16(entry, 30, static_cast<uint16_t>(f.loop_right));
  Put16(entry, 32, 1);  // integer PCM
  Put16(entry, 34, f.channels);
  Put32(entry, 36, f.rate);
  Put32(entry, 40, f.rate * f.channels * 2u);
  Put16(entry, 44, f.channels * 2u);
  Put16(entry, 46, 16);
  return entry;
}

// The encoders' input rule: one or two channels, a whole number of frames, and PCM small enough
// for the header's 32-bit length. Empty input passes.
bool Acceptable(std::span<const int16_t> samples, int channels) {
  if (channels != 1 && channels != 2) return false;
  if (samples.size() % channels != 0) return false;
  return samples.size() * 2 <= std::numeric_limits<uint32_t>::max();
}

std::vector<int16_t> Channel(std::span<const int16_t> samples, int channels, int c) {
  std::vector<int16_t> out;
  out.reserve(samples.size() / channels);
  for (size_t i = c; i < samples.size(); i += channels) out.push_back(samples[i]);
  return out;
}

// ---- block coding ----

struct OneByte {
  uint8_t byte = 0;
  int16_t value = 0;
};

// Tries every step code from cur and the two absolute codes around target, and keeps the first
// with the smallest error. The byte sets bit 0 and carries v above it. An absolute v = 0x40 | a
// decodes to a x 1024, so a = -1 gives -1024.
OneByte BestOneByte(int16_t cur, int target) {
  OneByte best;
  int best_error = std::numeric_limits<int>::max();
  auto consider = [&](unsigned v, int16_t value) {
    const int error = std::abs(value - target);
    if (error < best_error) best_error = error, best = OneByte{static_cast<uint8_t>((v << 1) | 1), value};
  };
  for (unsigned v = 0; v < 64; ++v) consider(v, Wrap16(cur + WadyStepTable[v]));
  // Takes floor(target / 1024), clamped to -32..31. A target of -1500 gives -2, so -2048 and -1024
  // are tried; 1500 tries 1024 and 2048.
  const int below = std::clamp(target >= 0 ? target / 1024 : -((-target + 1023) / 1024), -32, 31);
  for (int a : {below, std::min(below + 1, 31)}) {
    consider(0x40 | (static_cast<unsigned>(a) & 0x3F), static_cast<int16_t>(a * 1024));
  }
  return best;
}

// A ramp target keeps only the top 12 bits.
int16_t RampTarget(int sample) {
  // The decoder rebuilds a target from bits 4..15 only, so this rounds to a multiple of 16. For
  // example, 23 gives 16, 24 gives 32, -24 gives -16 and -25 gives -32. The clamp stops 32767 from
  // rounding to 32768, which would wrap.
  const int rounded = (sample >= 0 ? sample + 8 : sample - 7) / 16 * 16;
  return static_cast<int16_t>(std::clamp(rounded, -32768, 32752));
}

// The longest ramp from `cur` that stays within `tolerance` of samples
// [pos, end); returns its index into WadyRampLengths or -1.
int BestRamp(const std::vector<int16_t>& s, size_t pos, size_t end, int16_t cur, int tolerance,
             std::array<int16_t, 256>& values) {
  // Tries the lengths longest first, so the first ramp whose decoded values all stay within the
  // tolerance is the longest one. Lengths that run past end are skipped.
  for (int idx = static_cast<int>(WadyRampLengths.size()) - 1; idx >= 0; --idx) {
    const size_t n = WadyRampLengths[idx];
    if (pos + n > end) continue;
    WadyRampValues(cur, RampTarget(s[pos + n - 1]), std::span(values.data(), n));
    bool fits = true;
    for (size_t k = 0; k < n && fits; ++k) fits = std::abs(values[k] - s[pos + k]) <= tolerance;
    if (fits) return idx;
  }
  return -1;
}

// One channel block and the samples it decodes to.
std::vector<uint8_t> EncodeBlock(const std::vector<int16_t>& s, int tolerance, std::vector<int16_t>& decoded) {
  std::vector<uint8_t> codes;
  decoded.clear();
  // The first sample goes raw into the head. With no samples, the head holds 0 and no code
  // follows.
  const int16_t first = s.empty() ? 0 : s[0];
  if (!s.empty()) decoded.push_back(first);
  int16_t cur = first;
  uint32_t count = 0;
  // The decoder zeroes the sample before the code 300 from the end; the
  // last 300 samples get one-byte codes each so that code is known.
  const size_t rest = s.empty() ? 0 : s.size() - 1;
  // With 301 samples, rest is 300 and head_end is 1. No ramp is tried, 300 one-byte codes follow,
  // and the decoder resets before code 0, matching cur = 0 below. A block of under 300 codes gets
  // no reset.
  const size_t head_end = rest >= kResetBeforeEnd ? s.size() - kResetBeforeEnd : s.size();
  std::array<int16_t, 256> values;
  size_t pos = 1;
  while (pos < head_end) {
    const int idx = BestRamp(s, pos, head_end, cur, tolerance, values);
    if (idx >= 0) {
      const int n = WadyRampLengths[idx];
      const int16_t target = RampTarget(s[pos + n - 1]);
      WadyRampValues(cur, target, std::span(values.data(), n));
      // A ramp code has bit 0 clear, the length index in bits 1..3 and the target's bits 4..7 on
      // top; the second byte holds the target's high byte. Target -32 (0xFFE0) with index 2 gives
      // the bytes 0xE4, 0xFF.
      codes.push_back(static_cast<uint8_t>((static_cast<uint16_t>(target) & 0xF0) | (idx << 1)));
      codes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(target) >> 8));
      decoded.insert(decoded.end(), values.begin(), values.begin() + n);
      // The decoder continues from the target, not from the last ramp value, and the two can
      // differ by a unit.
      cur = target;
      pos += n;
    } else {
      const OneByte code = BestOneByte(cur, s[pos]);
      codes.push_back(code.byte);
      decoded.push_back(code.value);
      cur = code.value;
      ++pos;
    }
    ++count;
  }
  if (head_end < s.size()) cur = 0;
  for (; pos < s.size(); ++pos, ++count) {
    const OneByte code = BestOneByte(cur, s[pos]);
    codes.push_back(code.byte);
    decoded.push_back(code.value);
    cur = code.value;
  }
  std::vector<uint8_t> block;
  block.reserve(10 + codes.size());
  // The first four bytes are left 0; the decoder does not read them.
  Append32(block, 0);
  Append32(block, count);
  Append16(block, static_cast<uint16_t>(first));
  block.insert(block.end(), codes.begin(), codes.end());
  return block;
}

// ---- byte coding ----

struct ByteCode {
  uint8_t byte = 0;
  int16_t value = 0;
};

// Compares the two absolute codes around target, code 0 (which keeps p), and the delta codes
// nearest (target - p) / m. An absolute byte 0x80 | a decodes to a x 512 in 16 bits, so 0xFF gives
// -512.
ByteCode BestByte(int16_t p, int target, int m) {
  ByteCode best;
  int best_error = std::numeric_limits<int>::max();
  auto consider = [&](unsigned b) {
    const int16_t value = (b & 0x80) ? Wrap16(static_cast<int32_t>(b << 9)) : Wrap16(p + WadyDeltaTable[b] * m);
    const int error = std::abs(value - target);
    if (error < best_error) best_error = error, best = ByteCode{static_cast<uint8_t>(b), value};
  };
  const int below = std::clamp(target >= 0 ? target / 512 : -((-target + 511) / 512), -64, 63);
  for (int a : {below, std::min(below + 1, 63)}) consider(0x80 | (static_cast<unsigned>(a) & 0x7F));
  consider(0);
  // With m = 0 every delta is 0, so only code 0 and the absolute codes can differ.
  if (m == 0) return best;
  // Entries 0..63 rise; the nearest magnitude to |d| / m and its neighbours.
  const int d = target - p;
  const int magnitude = std::abs(d) / m;
  const auto first = WadyDeltaTable.begin();
  // lower_bound finds the first rising entry at or above the magnitude, and its neighbours are
  // tried too. The search starts from 1 because entry 0 equals code 0. For p = 0, target 100 and m
  // = 2, the magnitude is 50 and k = 17 (54). Entries 16..18 give 98, 108 and 118, so byte 16 wins
  // with error 2.
  const int k = static_cast<int>(std::lower_bound(first, first + 64, magnitude) - first);
  for (int j = std::max(k - 1, 1); j <= std::min(k + 1, 63); ++j) {
    consider(static_cast<unsigned>(d >= 0 ? j : 64 + j));
  }
  return best;
}

// Squared error of byte-coding the interleaved samples with multiplier m.
double ByteCodingError(std::span<const int16_t> samples, int channels, int m) {
  int16_t p[2] = {0, 0};
  double total = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    int16_t& predictor = p[i % channels];
    predictor = BestByte(predictor, samples[i], m).value;
    const double e = predictor - samples[i];
    total += e * e;
  }
  return total;
}

// Tries thirteen multipliers in order, each a full coding pass, and keeps the first with the
// strictly smallest error. With empty input that is 1.
int PickMultiplier(std::span<const int16_t> samples, int channels) {
  int best = 1;
  double best_error = std::numeric_limits<double>::max();
  for (int m : {1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32}) {
    const double error = ByteCodingError(samples, channels, m);
    if (error < best_error) best_error = error, best = m;
  }
  return best;
}

}  // namespace

// Block-codes each channel separately, and the header's multiplier stays 0. The reconstruction is
// each block's decoded samples, interleaved for stereo.
WadyEncoded EncodeWadyBlockSound(std::span<const int16_t> samples, int channels, uint32_t rate,
                                 const WadyBlockOptions& options) {
  WadyEncoded result;
  if (!Acceptable(samples, channels)) return result;
  HeaderFields fields;
  fields.channels = static_cast<uint16_t>(channels);
  fields.rate = rate;
  fields.frames = static_cast<uint32_t>(samples.size() / channels);
  std::vector<uint8_t> coded;
  if (channels == 1) {
    coded = EncodeBlock(std::vector<int16_t>(samples.begin(), samples.end()), options.ramp_tolerance,
                        result.reconstruction);
  } else {
    std::vector<int16_t> left_decoded;
    std::vector<int16_t> right_decoded;
    const auto left = EncodeBlock(Channel(samples, 2, 0), options.ramp_tolerance, left_decoded);
    const auto right = EncodeBlock(Channel(samples, 2, 1), options.ramp_tolerance, right_decoded);
    // L is counted so that the right block starts at 56 + L.
    Append32(coded, static_cast<uint32_t>(left.size() - 4));
    coded.insert(coded.end(), left.begin(), left.end());
    coded.insert(coded.end(), right.begin(), right.end());
    result.reconstruction.resize(samples.size());
    for (size_t f = 0; f < left_decoded.size(); ++f) {
      result.reconstruction[2 * f] = left_decoded[f];
      result.reconstruction[2 * f + 1] = right_decoded[f];
    }
  }
  result.entry = WithHeader(fields, coded);
  return result;
}

WadyEncoded EncodeWadyByteSound(std::span<const int16_t> samples, int channels, uint32_t rate,
                                const WadyByteOptions& options) {
  WadyEncoded result;
  if (!Acceptable(samples, channels) || options.multiplier < 0 || options.multiplier > 255) return result;
  const uint32_t frames = static_cast<uint32_t>(samples.size() / channels);
  if (options.loop_frame != 0 && options.loop_frame >= frames) return result;
  const int m = options.multiplier != 0 ? options.multiplier : PickMultiplier(samples, channels);
  HeaderFields fields;
  fields.multiplier = static_cast<uint8_t>(m);
  fields.channels = static_cast<uint16_t>(channels);
  fields.rate = rate;
  fields.frames = frames;
  // One coded byte per sample, so the loop offset in bytes is frame x channels: stereo frame 10
  // gives 20.
  fields.loop_offset = options.loop_frame * static_cast<uint32_t>(channels);
  std::vector<uint8_t> coded(samples.size());
  result.reconstruction.resize(samples.size());
  int16_t p[2] = {0, 0};
  for (size_t i = 0; i < samples.size(); ++i) {
    // Records the predictors before the sample at the loop offset is coded, which is the state the
    // decoder must resume with. For stereo the offset is even, so both predictors reflect whole
    // frames.
    if (i == fields.loop_offset) fields.loop_left = p[0], fields.loop_right = p[1];
    int16_t& predictor = p[i % channels];
    // Closed loop: the predictor becomes the decoded value, not the input sample.
    const ByteCode code = BestByte(predictor, samples[i], m);
    coded[i] = code.byte;
    predictor = code.value;
    result.reconstruction[i] = code.value;
  }
  result.entry = WithHeader(fields, coded);
  return result;
}

}  // namespace tallow
