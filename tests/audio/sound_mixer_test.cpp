// The slot mixer both sound devices share: gains, formats, rate conversion,
// one-shot and looping play, clipping, buffer writes, and the headless clock.
#include "platform/sound_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/headless/headless_mixer.h"

namespace tallow {
namespace {

// Copies the samples' bytes as they lie in memory, two per sample, since the mixer takes PCM only
// as raw bytes.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

// Fills `slot` with 16-bit samples and plays it at `volume`.
void Start(SoundMixer& mixer, int slot, PcmFormat format, const std::vector<int16_t>& samples, bool loop,
           int32_t volume = 0) {
  // An ASSERT inside a void helper returns only from the helper, so the calling test goes on after
  // a refused Replace; its own EXPECTs then fail instead.
  auto bytes = Pcm16(samples);
  ASSERT_TRUE(mixer.Replace(slot, format, bytes));
  mixer.SetVolume(slot, volume);
  mixer.Play(slot, loop);
}

// The output is interleaved stereo, two samples per frame. Filling it with 12345 first shows that
// Mix overwrites every sample: a silent frame must come out as 0, not as the 12345 left there.
std::vector<int16_t> Mixed(SoundMixer& mixer, size_t frames) {
  std::vector<int16_t> out(frames * 2, 12345);
  mixer.Mix(out);
  return out;
}

// The table holds to gain = 10^(volume/2000) between -9999 and 0, for example -2000 gives 0.1 and
// -600 gives 0.50119. Volumes above 0 stay at 1, and -9999 or lower are silent. The tolerance is
// 0.1% of the gain plus 1e-9, so the zero cases must come out at zero.
TEST(SoundMixer, VolumeGains) {
  struct Case {
    int32_t volume;
    float gain;
  };
  for (const Case& c : {Case{0, 1.0f}, Case{150, 1.0f}, Case{-2000, 0.1f}, Case{-600, 0.50119f},
                        Case{-4000, 0.01f}, Case{-9998, 1.00231e-5f}, Case{-9999, 0.0f}, Case{-20000, 0.0f}}) {
    EXPECT_NEAR(VolumeGain(c.volume), c.gain, c.gain * 1e-3f + 1e-9f) << c.volume;
  }
}

// The 8-bit cases are (byte - 128) * 256, so 192 gives 16384, 64 gives -16384 and 128 gives 0. A
// slot volume of -2000 and a master volume of -2000 both scale by 0.1, so those two cases expect
// the same output.
TEST(SoundMixer, FormatsLevelsAndChannels) {
  struct Case {
    const char* what;
    PcmFormat format;
    std::vector<uint8_t> frame;  // one frame, repeated
    int32_t volume;
    int32_t master;
    int16_t left, right;
  };
  const Case cases[] = {
      {"16-bit mono goes to both sides", {44100, 1, 16}, {0xE8, 0x03}, 0, 0, 1000, 1000},
      {"16-bit stereo keeps its sides", {44100, 2, 16}, {0xE8, 0x03, 0x18, 0xFC}, 0, 0, 1000, -1000},
      {"8-bit is unsigned around 128", {44100, 1, 8}, {192}, 0, 0, 16384, 16384},
      {"8-bit stereo", {44100, 2, 8}, {64, 128}, 0, 0, -16384, 0},
      {"slot volume -2000 is a tenth", {44100, 1, 16}, {0x10, 0x27}, -2000, 0, 1000, 1000},
      {"master volume applies after", {44100, 1, 16}, {0x10, 0x27}, 0, -2000, 1000, 1000},
      {"silent master", {44100, 1, 16}, {0x10, 0x27}, 0, -9999, 0, 0},
  };
  for (const Case& c : cases) {
    SoundMixer mixer(44100);
    std::vector<uint8_t> bytes;
    // 100 source frames at the output rate are more than the 50 output frames mixed, so the check
    // never reaches the loop point.
    for (int i = 0; i < 100; ++i) bytes.insert(bytes.end(), c.frame.begin(), c.frame.end());
    ASSERT_TRUE(mixer.Replace(2, c.format, bytes)) << c.what;
    mixer.SetVolume(2, c.volume);
    mixer.SetMasterVolume(c.master);
    mixer.Play(2, true);
    const auto out = Mixed(mixer, 50);
    // Frame 10 lies well inside the buffer, clear of the first frame.
    EXPECT_EQ(out[20], c.left) << c.what;
    EXPECT_EQ(out[21], c.right) << c.what;
  }
}

// 5513 source frames at 22050 Hz are read at half a frame per output frame. Output frames 0 to
// 11025 read source positions 0 to 5512.5, which makes 11026 sounding frames, and frame 11026
// reaches the end. Afterwards the slot keeps its buffer but is stopped with its cursor back at 0.
TEST(SoundMixer, OneShotPlaysItsLengthThenStopsAtZero) {
  // 0.25 s at 22050 Hz is 11025 output frames at 44100 Hz.
  SoundMixer mixer(44100);
  Start(mixer, 1, {22050, 1, 16}, std::vector<int16_t>(5512 + 1, 2000), false);
  const auto out = Mixed(mixer, 12000);
  size_t sounding = 0;
  for (size_t k = 0; k < 12000; ++k) sounding += out[2 * k] != 0;
  EXPECT_EQ(sounding, 11026u);
  EXPECT_EQ(out[2 * 11026], 0);
  EXPECT_FALSE(mixer.Playing(1));
  EXPECT_TRUE(mixer.Has(1));
  EXPECT_EQ(mixer.Position(1), 0u);
}

TEST(SoundMixer, LoopingWrapsAndInterpolates) {
  SoundMixer mixer(44100);
  // Two frames at half the output rate: each output frame is half a source frame.
  Start(mixer, 0, {22050, 1, 16}, {0, 1000}, true);
  // Six output frames cover three source frames: 0, 0.5, 1, 1.5, 2 (which wraps to 0) and 2.5.
  // Halfway between frame 1 and the wrapped frame 0 is 500.
  const auto out = Mixed(mixer, 6);
  const int16_t expected[] = {0, 500, 1000, 500, 0, 500};  // 1000 leads back to 0 across the loop
  for (int k = 0; k < 6; ++k) EXPECT_EQ(out[2 * k], expected[k]) << k;
  EXPECT_TRUE(mixer.Playing(0));
  // Three source frames past the start of a two-frame loop is frame 1, which is byte 2 of this
  // 16-bit mono buffer.
  EXPECT_EQ(mixer.Position(0), 2u);  // frame 1 of 2, in bytes
}

TEST(SoundMixer, SumsAreClipped) {
  SoundMixer mixer(44100);
  Start(mixer, 0, {44100, 1, 16}, std::vector<int16_t>(64, 30000), true);
  Start(mixer, 1, {44100, 1, 16}, std::vector<int16_t>(64, 30000), true);
  Start(mixer, 2, {44100, 1, 16}, std::vector<int16_t>(64, -32768), true);
  Start(mixer, 3, {44100, 1, 16}, std::vector<int16_t>(64, -32768), true);
  // Stop keeps the buffer, so Play can start slots 2 and 3 again further down.
  mixer.Stop(2);
  mixer.Stop(3);
  // 30000 + 30000 clips to 32767, and -32768 twice clips to -32768.
  EXPECT_EQ(Mixed(mixer, 4)[0], 32767);
  mixer.Stop(0);
  mixer.Stop(1);
  mixer.Play(2, true);
  mixer.Play(3, true);
  EXPECT_EQ(Mixed(mixer, 4)[0], -32768);
}

TEST(SoundMixer, AdvanceMovesCursorsAsMixingDoes) {
  struct Case {
    uint32_t rate;
    uint16_t channels;
    bool loop;
    size_t frames;
  };
  for (const Case& c : {Case{22050, 1, true, 70001}, Case{44100, 2, true, 44100 * 3 + 17},
                        Case{8000, 2, false, 5000}, Case{48000, 1, false, 100000}, Case{11025, 1, true, 1}}) {
    SCOPED_TRACE(c.rate);
    SoundMixer mixed(44100), advanced(44100);
    // A third of a second of source, for example 7350 samples for 22050 Hz mono. This makes the
    // looping cases wrap many times and the one-shot cases end.
    const std::vector<int16_t> samples(size_t{c.rate} * c.channels / 3, 5);
    Start(mixed, 4, {c.rate, c.channels, 16}, samples, c.loop);
    Start(advanced, 4, {c.rate, c.channels, 16}, samples, c.loop);
    std::vector<int16_t> out(c.frames * 2);
    mixed.Mix(out);
    advanced.Advance(c.frames);
    // Advance has to take the same fractional rate steps, rounding and wrapping as Mix. Otherwise
    // the cursors part ways over 70001 or 132317 frames.
    EXPECT_EQ(mixed.Position(4), advanced.Position(4));
    EXPECT_EQ(mixed.Playing(4), advanced.Playing(4));
  }
}

TEST(SoundMixer, BuffersWritesAndRefusals) {
  SoundMixer mixer(44100);
  std::vector<uint8_t> bytes(8, 0);
  EXPECT_FALSE(mixer.Replace(0, {44100, 3, 16}, bytes)) << "three channels";
  EXPECT_FALSE(mixer.Replace(0, {44100, 1, 24}, bytes)) << "24 bits";
  EXPECT_FALSE(mixer.Replace(0, {0, 1, 16}, bytes)) << "rate 0";
  // A refused Replace takes nothing, so the caller's vector is left with all 8 bytes.
  EXPECT_EQ(bytes.size(), 8u) << "refused bytes stay with the caller";
  std::vector<uint8_t> one_byte(1, 0);
  // 16-bit mono needs 2 bytes a frame, so a single byte is less than one frame.
  EXPECT_FALSE(mixer.Replace(0, {44100, 1, 16}, one_byte)) << "less than a frame";
  EXPECT_FALSE(mixer.Has(0));
  EXPECT_FALSE(mixer.Write(0, 0, std::vector<uint8_t>(2, 1))) << "empty slot";
  EXPECT_FALSE(mixer.Replace(8, {44100, 1, 16}, bytes)) << "slot 8";
  mixer.Play(-1, true);  // ignored

  ASSERT_TRUE(mixer.Replace(0, {44100, 2, 16}, bytes));
  // Replace swaps buffers: the caller's vector gets back the slot's previous contents, empty here.
  EXPECT_TRUE(bytes.empty()) << "the old (empty) buffer comes back";
  EXPECT_TRUE(mixer.Write(0, 4, std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_FALSE(mixer.Write(0, 5, std::vector<uint8_t>{1, 2, 3, 4})) << "one byte past the end";
  // This offset would wrap around if offset and length were added unchecked, so it must still be
  // refused.
  EXPECT_FALSE(mixer.Write(0, SIZE_MAX, std::vector<uint8_t>{1}));
  const auto data = mixer.Data(0);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.end()), (std::vector<uint8_t>{0, 0, 0, 0, 1, 2, 3, 4}));

  mixer.SetPosition(0, 7);
  // 16-bit stereo frames are 4 bytes, so 7 rounds down to 4. A position at or past the 8-byte end
  // goes back to 0.
  EXPECT_EQ(mixer.Position(0), 4u) << "rounded down to a frame";
  mixer.SetPosition(0, 8);
  EXPECT_EQ(mixer.Position(0), 0u) << "past the end";
  EXPECT_EQ(mixer.Take(0).size(), 8u);
  EXPECT_FALSE(mixer.Has(0));
}

// Advance counts milliseconds. 1234 ms at 44100 Hz is 54419 frames, which is 10319 into the
// looping second, or 20638 bytes. A thousand calls of 1 ms each must come to the same result. That
// means the 0.1 frame left over after 44 frames each millisecond is carried forward and not
// dropped.
TEST(HeadlessSoundDevice, VirtualTimeMovesCursorsWithoutDrift) {
  HeadlessSoundDevice one_call, many_calls;
  const std::vector<int16_t> second(44100, 1);
  for (HeadlessSoundDevice* d : {&one_call, &many_calls}) {
    ASSERT_TRUE(d->CreateBuffer(3, {44100, 1, 16}, Pcm16(second)));
    d->Play(3, true);
  }
  one_call.Advance(1234);
  for (int i = 0; i < 1234; ++i) many_calls.Advance(1);
  EXPECT_EQ(one_call.Position(3), many_calls.Position(3));
  EXPECT_EQ(one_call.Position(3), size_t{(44100 * 1234 / 1000) % 44100} * 2);

  // 2205 frames at 22050 Hz last exactly 100 ms.
  ASSERT_TRUE(one_call.CreateBuffer(0, {22050, 1, 16}, Pcm16(std::vector<int16_t>(2205, 1))));
  one_call.Play(0, false);
  one_call.Advance(99);
  EXPECT_TRUE(one_call.IsPlaying(0)) << "0.1 s sound after 99 ms";
  one_call.Advance(1);
  EXPECT_FALSE(one_call.IsPlaying(0)) << "and ended at 100 ms";
}

}  // namespace
}  // namespace tallow
