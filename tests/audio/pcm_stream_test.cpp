// The pulled sound ring: what plays is what the source gave, in order, with
// the source read only a ring ahead of the cursor whatever the length; the
// end is found, played out in silence and stopped; refusals and a ring taken
// away end the stream.
#include "audio/pcm_stream.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/headless_mixer.h"

namespace tallow {
namespace {

constexpr int kSlot = 4;
// 8 kHz stereo 16-bit: 32000 bytes a second keeps the ring small.
constexpr PcmFormat kFormat{8000, 2, 16};
constexpr uint64_t kBytesPerSecond = 32000;
constexpr uint64_t kRing = kBytesPerSecond * PcmStream::kSegments;

// The byte at absolute offset `at` of the test sound: no two nearby
// segments alike, so that a segment played twice or out of order shows.
uint8_t Pattern(uint64_t at) { return static_cast<uint8_t>(at * 7 + at / 4001); }

// A sound of `length` bytes of Pattern, counting what it was asked for.
struct Source {
  uint64_t length;
  uint64_t given = 0;
  size_t Read(std::span<uint8_t> out) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(out.size(), length - given));
    for (size_t i = 0; i < n; ++i) out[i] = Pattern(given + i);
    given += n;
    return n;
  }
};

struct StreamRun {
  HeadlessSoundDevice device;
  PcmStream stream;
  Source source;
  uint64_t played = 0;  ///< absolute bytes the cursor has passed

  explicit StreamRun(uint64_t length) : source{length} {}

  bool Start() {
    return stream.Start(device, kSlot, kFormat, [this](std::span<uint8_t> out) { return source.Read(out); }, -500);
  }

  // Plays `ms` on, checks that what the cursor passed holds the sound (or
  // silence after its end), then refills as the engine does every pass.
  void Play(uint32_t ms) {
    const size_t before = device.Position(kSlot);
    device.Advance(ms);
    // The cursor as the device moved it (its fixed-point step rounds), or
    // the time played when it stopped.
    const uint64_t step = device.IsPlaying(kSlot) ? (device.Position(kSlot) + kRing - before) % kRing
                                                  : ms * kBytesPerSecond / 1000;
    const auto ring = device.mixer().Data(kSlot);
    for (uint64_t i = 0; i < step && device.IsPlaying(kSlot); ++i) {
      const uint64_t at = played + i;
      const uint8_t expected = at < source.length ? Pattern(at) : 0;
      if (ring[(before + i) % kRing] != expected) {
        ADD_FAILURE() << "byte " << at << " of the sound";
        break;
      }
    }
    played += step;
    stream.Refill(device);
  }
};

TEST(PcmStream, PlaysTheSourceInOrderARingAheadWhateverItsLength) {
  // Ten seconds and a bit: the ring wraps twice and ends mid-segment.
  StreamRun run(kBytesPerSecond * 10 + 6000);
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.device.mixer().Looping(kSlot));
  EXPECT_EQ(run.device.mixer().Volume(kSlot), -500);
  uint64_t most_ahead = 0;
  while (run.played < run.source.length + 2 * kBytesPerSecond) {
    run.Play(20);
    EXPECT_EQ(run.device.mixer().Data(kSlot).size(), kRing) << "the ring never grows";
    most_ahead = std::max(most_ahead, run.source.given - std::min(run.source.given, run.played));
    if (run.source.given < run.source.length) {
      EXPECT_FALSE(run.stream.EndMs()) << "the end is not known yet";
    }
  }
  EXPECT_LE(most_ahead, kRing) << "the source is read at most a ring ahead of the cursor";
  EXPECT_EQ(run.stream.EndMs(), 10187);
  EXPECT_FALSE(run.device.IsPlaying(kSlot)) << "the slot stops once the end has played";
  EXPECT_TRUE(run.stream.active());
}

TEST(PcmStream, ASoundShorterThanTheRingPlaysOnceThenStops) {
  StreamRun run(kBytesPerSecond * 3 / 2);
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.stream.EndMs(), 1500) << "known at the start";
  while (run.played < kBytesPerSecond * 3 / 2) {
    run.Play(20);
    EXPECT_TRUE(run.device.IsPlaying(kSlot) || run.played >= kBytesPerSecond * 3 / 2);
  }
  run.Play(20);
  EXPECT_FALSE(run.device.IsPlaying(kSlot));
  EXPECT_EQ(run.source.given, run.source.length);
}

TEST(PcmStream, RefusalsAndARingTakenAwayEndTheStream) {
  StreamRun refused(kBytesPerSecond);
  EXPECT_FALSE(refused.stream.Start(refused.device, kSlot, PcmFormat{8000, 3, 16},
                                    [&](std::span<uint8_t> out) { return refused.source.Read(out); }, 0));
  EXPECT_FALSE(refused.device.HasBuffer(kSlot));
  EXPECT_FALSE(refused.stream.active());

  StreamRun taken(kBytesPerSecond * 60);
  ASSERT_TRUE(taken.Start());
  taken.device.Release(kSlot);  // as the music's start empties this slot
  const uint64_t given = taken.source.given;
  taken.device.Advance(3000);
  taken.stream.Refill(taken.device);
  EXPECT_FALSE(taken.stream.active());
  EXPECT_EQ(taken.source.given, given) << "nothing more is read for a ring that is gone";
  EXPECT_FALSE(taken.stream.EndMs());
}

}  // namespace
}  // namespace tallow
