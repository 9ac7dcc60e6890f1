// The real sound device on SDL's disk driver (no display, no sound card): a
// WADY tone played once must come out at its length and at its volume.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio/wady.h"
#include "tests/audio/audio_fixtures.h"

namespace tallow {
namespace {

TEST(SdlSoundDevice, PlaysAToneAtItsLengthAndVolumeOnTheDiskDriver) {
  audio_test::TempFolder folder;
  const std::string raw = folder / "out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // a buffer a millisecond: far faster than real time

  // A quarter second of a 16000-peak tone at 22050 Hz, played at -600 (half amplitude).
  const uint32_t rate = 22050;
  const auto entry = EncodeWadyBlockSound(audio_test::Tone(1, rate, 0.25, 441.0, 16000), 1, rate).entry;
  std::vector<int16_t> samples;
  std::string error;
  ASSERT_TRUE(DecodeWadyBlockSound(entry, samples, &error)) << error;
  int peak_in = 0;
  for (int16_t s : samples) peak_in = std::max(peak_in, std::abs(int{s}));
  std::vector<uint8_t> pcm(samples.size() * 2);
  std::memcpy(pcm.data(), samples.data(), pcm.size());

  uint32_t output_rate = 0;
  {
    SdlSoundDevice device;
    if (!device.Open()) GTEST_SKIP() << "SDL has no disk audio driver here";
    output_rate = device.OutputRate();
    ASSERT_TRUE(device.CreateBuffer(1, {rate, 1, 16}, std::move(pcm)));
    device.SetVolume(1, -600);
    device.Play(1, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.IsPlaying(1) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(device.IsPlaying(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the last buffers reach the file
  }
  ASSERT_GT(output_rate, 0u);

  std::ifstream in(raw, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  size_t first = SIZE_MAX, last = 0;
  int peak_out = 0;
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    EXPECT_EQ(out[i], out[i + 1]) << "mono goes to both sides alike";
    if (out[i] == 0) continue;
    first = std::min(first, i / 2);
    last = i / 2;
    peak_out = std::max(peak_out, std::abs(int{out[i]}));
  }
  ASSERT_NE(first, SIZE_MAX) << "nothing was written";
  const double seconds = double(last - first + 1) / output_rate;
  EXPECT_NEAR(seconds, 0.25, 0.005);
  EXPECT_NEAR(peak_out, peak_in * VolumeGain(-600), peak_in * 0.01);
}

}  // namespace
}  // namespace tallow
