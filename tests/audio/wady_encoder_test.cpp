// WADY encoders: decoding what they write gives back their own
// reconstruction, that stays close to the input, and the header is complete.
#include "audio/wady_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "audio/wady.h"

namespace tallow {
namespace {

using Samples = std::vector<int16_t>;

// A named test signal, interleaved when stereo.
struct Signal {
  std::string name;
  int channels;
  Samples samples;
  int max_error;  // the largest error either coding may make on it
};

// Calls value(frame, channel) for every channel of each frame, giving interleaved samples. It
// clamps to the 16-bit range, so an overdriven sine becomes a clipped one.
Samples Make(size_t frames, int channels, const std::function<int(size_t, int)>& value) {
  Samples s;
  for (size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) s.push_back(static_cast<int16_t>(std::clamp(value(f, c), -32768, 32767)));
  }
  return s;
}

std::vector<Signal> Signals() {
  // A fixed seed makes the noise repeat from run to run. state is captured by reference, so the
  // stereo noise continues the sequence where the mono noise left off.
  uint32_t state = 2024;
  auto noise = [&](size_t, int) {
    state = state * 1664525u + 1013904223u;
    // state >> 16 lies between 0 and 65535, so the noise covers the whole 16-bit range.
    return static_cast<int>(state >> 16) - 32768;
  };
  auto sine = [](double amplitude, double hz) {
    // The phase is 2π·hz·f/22050, plus one radian for each channel, so the stereo sides differ.
    return [=](size_t f, int c) { return static_cast<int>(amplitude * std::sin(f * hz * 6.2831853 / 22050 + c)); };
  };
  std::vector<Signal> signals;
  for (int ch : {1, 2}) {
    const std::string tag = ch == 1 ? " mono" : " stereo";
    // The empty and one-frame signals must come back exactly: a max_error of 0.
    signals.push_back({"empty" + tag, ch, {}, 0});
    signals.push_back({"one frame" + tag, ch, Make(1, ch, sine(9000, 1)), 0});
    signals.push_back({"silence" + tag, ch, Make(3000, ch, [](size_t, int) { return 0; }), 0});
    // The restart from 0 near the end costs one coarse step (859 - 800).
    signals.push_back({"quiet sine" + tag, ch, Make(5000, ch, sine(800, 220)), 100});
    signals.push_back({"loud sine" + tag, ch, Make(5000, ch, sine(30000, 440)), 600});
    // Clipped: long stretches at the very ends of the range.
    signals.push_back({"clipping" + tag, ch, Make(5000, ch, sine(60000, 100)), 1023});
    signals.push_back({"full-scale square" + tag, ch,
                       Make(4000, ch, [](size_t f, int) { return (f / 50) % 2 ? 32767 : -32768; }), 1023});
    signals.push_back({"noise" + tag, ch, Make(3000, ch, noise), 1023});
    // Around the block coding's reset 300 codes before the end.
    for (size_t frames : {299, 300, 301, 302}) {
      signals.push_back({std::to_string(frames) + " frames" + tag, ch, Make(frames, ch, sine(20000, 300)), 600});
    }
  }
  return signals;
}

// Both sizes must be equal, since only a's length is checked. The subtraction is done in int, so
// even 32767 - (-32768) cannot overflow.
int MaxError(const Samples& a, const Samples& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

// frames is the number of samples divided by the channel count. For example, 22050 Hz stereo needs
// 88200 bytes per second and a block_align of 4. coded_length is everything in the entry after the
// fixed-size header.
void ExpectHeader(const std::vector<uint8_t>& entry, const Signal& s, uint32_t rate) {
  WadyInfo info;
  std::string error;
  ASSERT_TRUE(ReadWadyInfo(entry, info, &error)) << error;
  const uint32_t frames = static_cast<uint32_t>(s.samples.size() / s.channels);
  EXPECT_EQ(info.channels, s.channels);
  EXPECT_EQ(info.sample_rate, rate);
  EXPECT_EQ(info.coded_length, entry.size() - kWadyHeaderSize);
  EXPECT_EQ(info.frames, frames);
  EXPECT_EQ(info.pcm_length, frames * s.channels * 2);
  EXPECT_EQ(info.format.format_tag, 1);
  EXPECT_EQ(info.format.channels, s.channels);
  EXPECT_EQ(info.format.frames_per_second, rate);
  EXPECT_EQ(info.format.bytes_per_second, rate * s.channels * 2);
  EXPECT_EQ(info.format.block_align, s.channels * 2);
  EXPECT_EQ(info.format.bits_per_sample, 16);
}

TEST(WadyEncoderTest, BlockCodingRoundTrips) {
  for (const Signal& s : Signals()) {
    SCOPED_TRACE(s.name);
    // Decoding has to give back the encoder's reconstruction exactly, and not just something close
    // to the input. Only the reconstruction is then held to the signal's max_error.
    const WadyEncoded encoded = EncodeWadyBlockSound(s.samples, s.channels, 22050);
    ASSERT_FALSE(encoded.entry.empty());
    ExpectHeader(encoded.entry, s, 22050);
    ASSERT_EQ(encoded.reconstruction.size(), s.samples.size());
    std::vector<int16_t> pcm;
    std::string error;
    ASSERT_TRUE(DecodeWadyBlockSound(encoded.entry, pcm, &error)) << error;
    EXPECT_TRUE(pcm == encoded.reconstruction);
    EXPECT_LE(MaxError(encoded.reconstruction, s.samples), s.max_error);
  }
}

TEST(WadyEncoderTest, ByteCodingRoundTrips) {
  for (const Signal& s : Signals()) {
    // These cases run multipliers 0, 1, 3 and 16 at 44100 Hz. A nonzero multiplier must be stored
    // as-is at byte 5 of the entry; for 0 that byte is not checked.
    for (int m : {0, 1, 3, 16}) {
      SCOPED_TRACE(s.name + ", m " + std::to_string(m));
      const WadyEncoded encoded = EncodeWadyByteSound(s.samples, s.channels, 44100, {.multiplier = m});
      ASSERT_FALSE(encoded.entry.empty());
      ExpectHeader(encoded.entry, s, 44100);
      if (m != 0) {
        EXPECT_EQ(encoded.entry[5], m);
      }
      std::vector<int16_t> pcm;
      std::string error;
      ASSERT_TRUE(DecodeWadyByteSound(encoded.entry, pcm, &error)) << error;
      EXPECT_TRUE(pcm == encoded.reconstruction);
      // Absolute codes are 512 apart, so no sample is ever further off
      // than that, whatever m (the top code is 32256, 511 below 32767).
      EXPECT_LE(MaxError(encoded.reconstruction, s.samples), 511);
    }
  }
}

TEST(WadyEncoderTest, RampsCarryQuietSignalsCheaply) {
  // A slow swell that dies away, as effects do.
  const Samples slow = Make(20000, 1, [](size_t f, int) {
    return f >= 19000 ? 0 : static_cast<int>(6000 * std::sin(f * 0.0005) * (19000.0 - f) / 19000);
  });
  const WadyEncoded encoded = EncodeWadyBlockSound(slow, 1, 22050);
  // Mostly 256-sample ramps of two bytes each, then 300 one-byte codes.
  EXPECT_LT(encoded.entry.size(), 48u + 10u + 300u + 20000u / 50u);
  EXPECT_LE(MaxError(encoded.reconstruction, slow), 48);
}

TEST(WadyEncoderTest, LoopPointRestartsTheStreamExactly) {
  const Samples music = Make(4000, 2, [](size_t f, int c) {
    return static_cast<int>(12000 * std::sin(f * 0.05 + c) + 3000 * std::sin(f * 0.31));
  });
  for (uint32_t loop : {0u, 1u, 2000u, 3998u, 3999u}) {
    SCOPED_TRACE(loop);
    // With byte coding each sample takes one coded byte, so a stereo loop frame sits at byte loop
    // * 2: frame 2000 is at offset 4000.
    const WadyEncoded encoded = EncodeWadyByteSound(music, 2, 22050, {.multiplier = 4, .loop_frame = loop});
    WadyInfo info;
    ASSERT_TRUE(ReadWadyInfo(encoded.entry, info, nullptr));
    EXPECT_EQ(info.loop_offset, loop * 2);
    // What a stream does when it jumps back: predictors from the header,
    // decoding from the loop offset.
    WadyPredictors p{info.loop_left, info.loop_right};
    // The cases run from the whole stream down to a single frame, for example 2 frames when the
    // loop starts at 3998.
    const size_t frames = 4000 - loop;
    Samples tail(frames * 2);
    const auto coded = std::span(encoded.entry).subspan(kWadyHeaderSize + info.loop_offset);
    // The decoder has to return the full requested frame count, and those frames must match the
    // reconstruction from the loop frame onwards.
    ASSERT_EQ(DecodeWadyBytes(coded, tail, info.multiplier, p, 2, frames, false), frames);
    EXPECT_TRUE(tail == Samples(encoded.reconstruction.begin() + loop * 2, encoded.reconstruction.end()));
    if (loop == 0) {
      EXPECT_EQ(info.loop_left, 0);
      EXPECT_EQ(info.loop_right, 0);
    }
  }
}

// This covers an odd sample count for stereo, three channels, zero channels, and a multiplier of
// 256. A loop frame equal to the frame count is refused, while one just before it is accepted.
TEST(WadyEncoderTest, RefusesWhatTheFormatCannotHold) {
  const Samples odd = {1, 2, 3};
  const Samples two = {1, 2, 3, 4};
  EXPECT_TRUE(EncodeWadyBlockSound(odd, 2, 22050).entry.empty());
  EXPECT_TRUE(EncodeWadyBlockSound(two, 3, 22050).entry.empty());
  EXPECT_TRUE(EncodeWadyBlockSound(two, 0, 22050).entry.empty());
  EXPECT_TRUE(EncodeWadyByteSound(odd, 2, 22050).entry.empty());
  EXPECT_TRUE(EncodeWadyByteSound(two, 2, 22050, {.multiplier = 256}).entry.empty());
  EXPECT_TRUE(EncodeWadyByteSound(two, 2, 22050, {.loop_frame = 2}).entry.empty());
  EXPECT_FALSE(EncodeWadyByteSound(two, 2, 22050, {.loop_frame = 1}).entry.empty());
}

}  // namespace
}  // namespace tallow
