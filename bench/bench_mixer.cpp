// The slot mixer's cost: eight slots playing as the audio callback mixes
// them, as a fraction of real time, against a mix with no slot playing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/sound_mixer.h"

namespace tallow {
namespace {

constexpr uint32_t kOutputRate = 44100;
constexpr size_t kBlockFrames = 1024;  // what the SDL device asks for at a time

// One second of a tone in the given format.
std::vector<uint8_t> Tone(const PcmFormat& f) {
  std::vector<uint8_t> out(size_t{f.rate} * f.BlockAlign());
  for (size_t i = 0; i < out.size() / (f.bits / 8); ++i) {
    const double v = std::sin(i * 0.05);
    if (f.bits == 8) {
      out[i] = static_cast<uint8_t>(128 + 100 * v);
    } else {
      const auto s = static_cast<int16_t>(12000 * v);
      std::memcpy(out.data() + 2 * i, &s, 2);
    }
  }
  return out;
}

// What the engine plays at its busiest: voice, two effects, the music ring,
// animation sound, and three more in the formats the data may use.
void FillEightSlots(SoundMixer& mixer) {
  const PcmFormat formats[kSoundSlotCount] = {
      {22050, 1, 16}, {22050, 2, 16}, {44100, 2, 16}, {44100, 2, 16},
      {11025, 1, 8},  {48000, 2, 16}, {32000, 1, 16}, {8000, 2, 8},
  };
  for (int slot = 0; slot < kSoundSlotCount; ++slot) {
    auto pcm = Tone(formats[slot]);
    mixer.Replace(slot, formats[slot], pcm);
    mixer.SetVolume(slot, -300 * slot);
    mixer.Play(slot, true);
  }
}

// Reports the CPU time per second of sound ("realtime_fraction": 0.01 is
// 1 % of one core).
void MixBlocks(benchmark::State& state, SoundMixer& mixer) {
  std::vector<int16_t> out(kBlockFrames * 2);
  for (auto _ : state) {
    mixer.Mix(out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double block_seconds = double(kBlockFrames) / kOutputRate;
  state.counters["realtime_fraction"] =
      benchmark::Counter(block_seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MixNoSlots(benchmark::State& state) {
  SoundMixer mixer(kOutputRate);
  MixBlocks(state, mixer);
}
BENCHMARK(BM_MixNoSlots);

void BM_MixEightSlots(benchmark::State& state) {
  SoundMixer mixer(kOutputRate);
  FillEightSlots(mixer);
  MixBlocks(state, mixer);
}
BENCHMARK(BM_MixEightSlots);

// The common case while the game waits at a click: only the music plays,
// 44.1 kHz stereo at the output's own rate.
void BM_MixMusicOnly(benchmark::State& state) {
  SoundMixer mixer(kOutputRate);
  const PcmFormat music{44100, 2, 16};
  auto pcm = Tone(music);
  mixer.Replace(2, music, pcm);
  mixer.SetVolume(2, -600);
  mixer.Play(2, true);
  MixBlocks(state, mixer);
}
BENCHMARK(BM_MixMusicOnly);

}  // namespace
}  // namespace tallow

BENCHMARK_MAIN();
