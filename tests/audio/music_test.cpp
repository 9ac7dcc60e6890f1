// Music: the ring's contents as it is refilled and wraps to the loop point,
// the play-once switch, fades, the `music` command's rules, the deferred
// start in the background, animation streams and damaged tracks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "audio/sound_system.h"
#include "audio/wady.h"
#include "tests/audio/audio_fixtures.h"

namespace tallow {
namespace {

using audio_test::SoundRig;
using audio_test::Tone;

// Every size in this file derives from this rate: one second of mono 16-bit PCM is 8000 samples,
// or 16000 bytes, which is one ring segment in Segment below.
constexpr uint32_t kRate = 8000;  // small seconds keep the tests quick

// A test track: its WADY entry together with the reconstruction the encoder reports for it (the
// PCM the tests expect the ring to hold), its channel count and the frame its loop starts at.
struct Track {
  WadyEncoded coded;
  int channels = 1;
  size_t loop_frame = 0;
};

// A track of `seconds` of tone whose loop starts at `loop_seconds`.
Track MakeTrack(double seconds, double loop_seconds, int channels = 1, double hz = 330.0) {
  Track t;
  t.channels = channels;
  // lround rather than truncation, so 3.0 - 1/8000 seconds gives frame 23999 even if the product
  // lands just under it.
  t.loop_frame = static_cast<size_t>(std::lround(loop_seconds * kRate));
  WadyByteOptions options;
  options.loop_frame = static_cast<uint32_t>(t.loop_frame);
  // Amplitude 9000 at 330 Hz by default, unlike the 1000 Hz track written as M02, so the two
  // tracks' samples never match.
  t.coded = EncodeWadyByteSound(Tone(channels, kRate, seconds, hz, 9000), channels, kRate, options);
  return t;
}

// What a correct stream plays: the whole track, then its looped part again
// and again, `frames` frames in all.
std::vector<int16_t> ExpectedStream(const Track& t, size_t frames) {
  // Works in samples, not frames. For a 4 s mono track looped at 1 s and 128000 frames: 32000
  // samples of the whole track, then four copies of the 24000-sample looped part.
  const auto& r = t.coded.reconstruction;
  const size_t ch = static_cast<size_t>(t.channels);
  std::vector<int16_t> out;
  out.reserve(frames * ch);
  // When `frames` is shorter than the track, the copy is cut to `frames` frames and the loop below
  // adds nothing.
  out.insert(out.end(), r.begin(), r.begin() + static_cast<std::ptrdiff_t>(std::min(r.size(), frames * ch)));
  while (out.size() < frames * ch) {
    // The last pass takes only what is still missing, so the result is exactly frames * ch
    // samples.
    const size_t take = std::min(r.size() - t.loop_frame * ch, frames * ch - out.size());
    out.insert(out.end(), r.begin() + static_cast<std::ptrdiff_t>(t.loop_frame * ch),
               r.begin() + static_cast<std::ptrdiff_t>(t.loop_frame * ch + take));
  }
  return out;
}

// Each test gets its own SoundRig. Tracks go into qz_bgm.tlw, read into archives.bgm; a rewrite
// replaces the index the running system uses.
class MusicTest : public ::testing::Test {
 protected:
  // Track 1 ("M01") and behind it another track whose bytes a stream that
  // read past its own data would pick up.
  void WriteTracks(const Track& track, const std::vector<ArchiveEntrySource>& more = {}) {
    // M02 sits right after M01, so a stream reading past M01's data would put 1000 Hz samples into
    // the ring, and the comparisons would fail.
    std::vector<ArchiveEntrySource> entries = {{"M01", track.coded.entry},
                                               {"M02", MakeTrack(5.0, 0.0, 1, 1000.0).coded.entry}};
    entries.insert(entries.end(), more.begin(), more.end());
    rig.WriteArchive("qz_bgm.tlw", entries, rig.archives.bgm);
  }

  // The ring's segment `segment` (one second of PCM), as samples.
  std::vector<int16_t> Segment(int segment, int channels = 1) {
    // A segment is one second: kRate * 2 * channels bytes, so 32000 for stereo. When the slot's
    // data is too short to hold the segment, the result stays all zeros, the same as a silent
    // segment.
    const auto data = rig.mixer().Data(kMusicSlot);
    const size_t bytes = size_t{kRate} * 2 * channels;
    std::vector<int16_t> out(bytes / 2);
    if (data.size() >= (segment + 1) * bytes) std::memcpy(out.data(), data.data() + segment * bytes, bytes);
    return out;
  }

  SoundRig rig;
};

TEST_F(MusicTest, TheRingHoldsTheTrackThenItsLoopedPart) {
  struct Case {
    const char* what;
    double seconds, loop;
    int channels;
  };
  // The cases cover a track exactly the ring's length, longer, stereo, shorter, a loop shorter
  // than a segment and a loop of a single frame.
  const Case cases[] = {
      {"exactly four seconds", 4.0, 1.0, 1},
      {"longer than the ring", 6.5, 0.5, 1},
      {"stereo", 5.0, 2.0, 2},
      {"shorter than the ring", 2.0, 0.5, 1},
      {"looped part under a second", 4.5, 4.2, 1},
      {"looped part of one frame", 3.0, 3.0 - 1.0 / kRate, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Track track = MakeTrack(c.seconds, c.loop, c.channels);
    ASSERT_FALSE(track.coded.entry.empty());
    WriteTracks(track);
    // The system starts once and is reused. Stopping the stream and clearing S[5] lets
    // MusicCommand(1) start again, since a request for the track already in S[5] does not restart
    // it.
    if (!rig.sound) rig.Start();
    rig.sound->StopMusicStream();
    rig.vars.S[5] = 0;
    rig.sound->MusicCommand(1);
    ASSERT_TRUE(rig.device.IsPlaying(kMusicSlot));
    EXPECT_TRUE(rig.mixer().Looping(kMusicSlot));

    const auto expected = ExpectedStream(track, size_t{kRate} * 16);
    const size_t second = size_t{kRate} * c.channels;
    // The ring starts out holding stream seconds 0 to 3. Each time the cursor leaves a segment,
    // the model takes that segment to be refilled with the next unwritten second.
    int written[4] = {0, 1, 2, 3};  // which second of the stream each segment holds
    int next = 0, seconds_written = 4;
    // 200 ticks of 55 ms is 11000 ms, so the cursor leaves a segment eleven times.
    for (int tick = 0; tick < 200; ++tick) {  // 11 s: the ring turns over more than twice
      rig.Tick();
      // Position is in bytes and `second` in samples, hence * 2. Stereo: 32000 bytes a segment, so
      // position 40000 is segment 1.
      const int play = static_cast<int>(rig.device.Position(kMusicSlot) / (second * 2));
      while (next != play) {
        written[next] = seconds_written++;
        next = (next + 1) % 4;
      }
    }
    // Four seconds written at the start plus one per segment left gives 15 here; twelve only
    // checks that the ring has turned over at least twice.
    ASSERT_GE(seconds_written, 12);
    for (int s = 0; s < 4; ++s) {
      const auto want = std::vector<int16_t>(expected.begin() + written[s] * second,
                                             expected.begin() + (written[s] + 1) * second);
      EXPECT_EQ(Segment(s, c.channels), want) << "segment " << s << " holding second " << written[s];
    }
    // A looping track leaves S[57] at 0; the play-once test shows it becoming 2.
    EXPECT_EQ(rig.vars.S[57], 0);
  }
}

TEST_F(MusicTest, AFourSecondTrackWrapsOnTheFirstRefill) {
  const Track track = MakeTrack(4.0, 1.0);
  WriteTracks(track);
  rig.Start();
  rig.sound->MusicCommand(1);
  // Starting a track resets frame pacing exactly once.
  EXPECT_EQ(rig.pacing_resets, 1) << "the start's long decode is not counted against the frame pacing";
  const auto& r = track.coded.reconstruction;
  EXPECT_EQ(Segment(0), std::vector<int16_t>(r.begin(), r.begin() + kRate));
  // At 1045 ms segment 0 has been refilled with stream second 4. With the loop at 1 s in a 4 s
  // track, that is track second 1 again.
  for (int tick = 0; tick < 19; ++tick) rig.Tick();  // 1045 ms: the cursor is in segment 1
  EXPECT_EQ(Segment(0), std::vector<int16_t>(r.begin() + kRate, r.begin() + 2 * kRate)) << "second 1 again";
  EXPECT_EQ(Segment(1), std::vector<int16_t>(r.begin() + kRate, r.begin() + 2 * kRate)) << "untouched";
}

// Setting S[57] to 1 before the request makes the track play once.
TEST_F(MusicTest, PlayOnceGoesSilentAtTheEndAndReadsTwo) {
  const Track track = MakeTrack(4.0, 1.0);
  WriteTracks(track);
  rig.Start();
  rig.vars.S[57] = 1;
  rig.sound->MusicCommand(1);
  // Eighteen ticks is 990 ms, still in segment 0. The nineteenth passes 1000 ms, where the end of
  // the track is reached on the refill.
  for (int tick = 0; tick < 18; ++tick) rig.Tick();
  EXPECT_EQ(rig.vars.S[57], 1) << "still within the first second";
  rig.Tick();
  EXPECT_EQ(rig.vars.S[57], 2);
  EXPECT_EQ(Segment(0), std::vector<int16_t>(kRate, 0));
  const auto& r = track.coded.reconstruction;
  // Segment 3 still holds the track's last second, and segment 0, which would have held the looped
  // part, is silence.
  EXPECT_EQ(Segment(3), std::vector<int16_t>(r.begin() + 3 * kRate, r.begin() + 4 * kRate));
  // 3300 ms more passes every segment, so each has been rewritten as silence while the slot keeps
  // playing.
  for (int tick = 0; tick < 60; ++tick) rig.Tick();
  EXPECT_TRUE(rig.device.IsPlaying(kMusicSlot)) << "the buffer plays on, silently";
  for (int s = 0; s < 4; ++s) EXPECT_EQ(Segment(s), std::vector<int16_t>(kRate, 0)) << s;
}

// After tick t the volume is start - 1 - step * t. The first tick that would go below -3000 stops
// the slot instead. Step 100 from 0: tick 29 gives -2901, tick 30 would give -3001. Step 3000
// stops on tick 1; step 2999 reaches -3000 on tick 1 and stops on tick 2.
TEST_F(MusicTest, FadesFallByTheirStepAndStopBelowMinus3000) {
  struct Case {
    int32_t step;
    int32_t start_volume;  // Vol3
    int stop_tick;
  };
  const Case cases[] = {{100, 0, 30}, {50, 0, 60}, {3000, 0, 1}, {2999, 0, 2}, {100, -2000, 10}};
  WriteTracks(MakeTrack(5.0, 0.0));
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " from " + std::to_string(c.start_volume));
    // Vol[2] is the music volume; changing it between cases takes effect on the next start.
    rig.settings.Vol[2] = c.start_volume;
    if (!rig.sound) rig.Start();
    rig.vars.S[5] = 0;
    rig.sound->MusicCommand(1);
    rig.Tick();
    ASSERT_EQ(rig.mixer().Volume(kMusicSlot), c.start_volume);
    rig.sound->MusicCommand(-c.step);
    // A negative command clears both the requested track (S[3]) and the playing one (S[5]) while
    // the fade runs.
    EXPECT_EQ(rig.vars.S[3], 0);
    EXPECT_EQ(rig.vars.S[5], 0);
    for (int tick = 1; tick < c.stop_tick; ++tick) {
      rig.Tick();
      ASSERT_EQ(rig.mixer().Volume(kMusicSlot), c.start_volume - 1 - c.step * tick) << "tick " << tick;
    }
    rig.Tick();
    EXPECT_FALSE(rig.device.HasBuffer(kMusicSlot)) << "stopped on tick " << c.stop_tick;
    EXPECT_EQ(rig.sound->fade_level(), 0);
  }
}

TEST_F(MusicTest, RepaintsDuringAFadeKeepTheFadeLevel) {
  WriteTracks(MakeTrack(5.0, 0.0));
  rig.Start();
  rig.sound->MusicCommand(1);
  rig.sound->MusicCommand(-100);
  rig.Tick();
  rig.sound->ApplyVolumes();
  // -101 is 0 - 1 - 100 after one tick. Reapplying the settings keeps the faded level rather than
  // going back to Vol[2].
  EXPECT_EQ(rig.mixer().Volume(kMusicSlot), -101);
}

TEST_F(MusicTest, MusicCommandRules) {
  WriteTracks(MakeTrack(5.0, 0.0), {{"M05", MakeTrack(4.0, 0.0).coded.entry}});
  rig.Start();

  rig.sound->MusicCommand(0);
  EXPECT_EQ(rig.pacing_resets, 0) << "0 while nothing plays does nothing";

  rig.sound->MusicCommand(1);
  EXPECT_EQ(rig.pacing_resets, 1);
  for (int tick = 0; tick < 5; ++tick) rig.Tick();
  const size_t position = rig.device.Position(kMusicSlot);
  rig.sound->MusicCommand(1);
  EXPECT_EQ(rig.pacing_resets, 1) << "the track playing is not restarted";
  EXPECT_EQ(rig.device.Position(kMusicSlot), position);

  // S[5] records 7 although no M07 exists, while M01 keeps the slot.
  rig.sound->MusicCommand(7);  // no such track: nothing new plays
  EXPECT_EQ(rig.sound->SlotName(kMusicSlot), "M01");
  EXPECT_EQ(rig.vars.S[5], 7);

  // With music off, a request is kept only in S[3]. S[5] is cleared and the slot emptied, which
  // RestartMusic later uses to start M05.
  rig.settings.BGM_ENA = 0;
  rig.sound->MusicCommand(5);
  EXPECT_EQ(rig.vars.S[3], 5);
  EXPECT_EQ(rig.vars.S[5], 0);
  EXPECT_FALSE(rig.device.HasBuffer(kMusicSlot));

  rig.settings.BGM_ENA = 1;
  rig.sound->RestartMusic();
  EXPECT_EQ(rig.vars.S[3], 5);
  EXPECT_EQ(rig.vars.S[5], 5);
  EXPECT_EQ(rig.sound->SlotName(kMusicSlot), "M05");

  rig.settings.BGM_ENA = 0;
  rig.sound->RestartMusic();
  EXPECT_FALSE(rig.device.HasBuffer(kMusicSlot)) << "switching music off stops it";
  EXPECT_EQ(rig.vars.S[3], 5) << "and keeps the track asked for";
  EXPECT_EQ(rig.vars.S[5], 0);
}

TEST_F(MusicTest, ATrackAskedForInTheBackgroundStartsOnceInFront) {
  WriteTracks(MakeTrack(5.0, 0.0));
  rig.Start();
  // With no form in front, the request is recorded in S[5] but not played; a countdown keeps
  // retrying on each tick.
  rig.front = ActiveForm::None;
  rig.sound->MusicCommand(1);
  EXPECT_EQ(rig.vars.S[5], 1);
  for (int tick = 0; tick < 10; ++tick) rig.Tick();
  EXPECT_FALSE(rig.device.HasBuffer(kMusicSlot));
  EXPECT_GT(rig.sound->deferred_countdown(), 0) << "still retrying";

  rig.front = ActiveForm::Settings;  // the settings dialog counts as in front for music
  int ticks = 0;
  while (!rig.device.HasBuffer(kMusicSlot) && ticks < 10) {
    rig.Tick();
    ++ticks;
  }
  EXPECT_LE(ticks, 3);
  EXPECT_TRUE(rig.device.IsPlaying(kMusicSlot));
  EXPECT_EQ(rig.sound->deferred_countdown(), 0);
}

TEST_F(MusicTest, AStopCancelsADeferredStart) {
  WriteTracks(MakeTrack(5.0, 0.0));
  rig.Start();
  rig.front = ActiveForm::None;
  rig.sound->MusicCommand(1);
  // A stop while the start is deferred clears it, so bringing the form to the front plays nothing.
  rig.sound->MusicCommand(0);
  rig.front = ActiveForm::Main;
  for (int tick = 0; tick < 10; ++tick) rig.Tick();
  EXPECT_FALSE(rig.device.HasBuffer(kMusicSlot));
}

TEST_F(MusicTest, AnimationStreamsTakeTheRingAndLeaveTheirFile) {
  const Track music = MakeTrack(5.0, 0.0);
  WriteTracks(music);
  rig.Start();
  rig.sound->MusicCommand(1);

  const Track anim = MakeTrack(6.0, 0.0, 2);
  // The sound starts 100 bytes into the source; the 0xEE bytes would be heard if the offset were
  // ignored.
  std::vector<uint8_t> file(100, 0xEE);  // the animation's frames before its sound
  file.insert(file.end(), anim.coded.entry.begin(), anim.coded.entry.end());
  MemoryByteSource source(file);
  ASSERT_TRUE(rig.sound->StartStreamSound(source, 100, anim.coded.entry.size()));
  EXPECT_EQ(rig.sound->SlotName(kMusicSlot), "animation");
  EXPECT_EQ(rig.mixer().Format(kMusicSlot).channels, 2);
  const auto& r = anim.coded.reconstruction;
  EXPECT_EQ(Segment(0, 2), std::vector<int16_t>(r.begin(), r.begin() + 2 * kRate));
  // 40 ticks is 2200 ms, so segment 0 has been refilled once, with stream second 4: stereo samples
  // 8 * kRate to 10 * kRate.
  for (int tick = 0; tick < 40; ++tick) rig.Tick();
  EXPECT_EQ(Segment(0, 2), std::vector<int16_t>(r.begin() + 8 * kRate, r.begin() + 10 * kRate));

  rig.sound->StopStreamSound();
  EXPECT_FALSE(rig.device.HasBuffer(kMusicSlot));
  // After the animation stops, a tick does not bring back the M01 that it displaced.
  rig.Tick();
  EXPECT_FALSE(rig.device.HasBuffer(kMusicSlot));
}

TEST_F(MusicTest, ASourceThatStopsGivingBytesPlaysSilence) {
  rig.Start();
  const Track anim = MakeTrack(6.0, 0.0);
  // The file ends 2.5 s into the sound although the entry claims all six.
  MemoryByteSource source({anim.coded.entry.begin(), anim.coded.entry.begin() + 48 + 20000});
  ASSERT_TRUE(rig.sound->StartStreamSound(source, 0, anim.coded.entry.size()));
  const auto& r = anim.coded.reconstruction;
  EXPECT_EQ(Segment(1), std::vector<int16_t>(r.begin() + kRate, r.begin() + 2 * kRate));
  // Segment 3 starts at 3 s, past where the data runs out, so it is silence. Segment 2, half data
  // and half silence, is left unchecked.
  EXPECT_EQ(Segment(3), std::vector<int16_t>(kRate, 0));
  for (int tick = 0; tick < 100; ++tick) rig.Tick();
  for (int s = 0; s < 4; ++s) EXPECT_EQ(Segment(s), std::vector<int16_t>(kRate, 0)) << s;
}

TEST_F(MusicTest, AShortLoopWrapsWithoutReadingTheSourceEachTime) {
  // A one-frame loop at 8 kHz wraps 8,000 times a second of sound.
  struct CountingSource final : ByteSource {
    // Counts every ReadAt call and passes it on to a memory source over the same bytes.
    explicit CountingSource(std::vector<uint8_t> bytes) : inner(std::move(bytes)) {}
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) override {
      ++reads;
      return inner.ReadAt(offset, out);
    }
    MemoryByteSource inner;
    int reads = 0;
  };
  rig.Start();
  const Track anim = MakeTrack(3.0, 3.0 - 1.0 / kRate, 2);
  CountingSource source(anim.coded.entry);
  ASSERT_TRUE(rig.sound->StartStreamSound(source, 0, anim.coded.entry.size()));
  // The loop begins one frame before the 3 s end, so the rest of the 11 s is that frame repeated.
  // Under 50 reads means the wraps do not each go back to the source.
  for (int tick = 0; tick < 200; ++tick) rig.Tick();  // 11 s, eight of them in the loop
  EXPECT_LT(source.reads, 50);
  const auto& r = anim.coded.reconstruction;
  const std::vector<int16_t> last_frame(r.end() - 2, r.end());
  // By 11 s every segment has been refilled from the loop, so each stereo frame in all four must
  // equal the track's last frame.
  for (int s = 0; s < 4; ++s) {
    const auto segment = Segment(s, 2);
    for (size_t i = 0; i < segment.size(); i += 2) {
      ASSERT_EQ(std::vector<int16_t>(segment.begin() + i, segment.begin() + i + 2), last_frame) << s << ", " << i;
    }
  }
}

TEST_F(MusicTest, DamagedTracksPlayNothingAndStopThePreviousMusic) {
  auto entry = [](auto edit) {
    // Each damaged entry starts as a fresh valid encoding of a 4 s track with its loop at 1 s,
    // edited by `edit`.
    auto bytes = MakeTrack(4.0, 1.0).coded.entry;
    edit(bytes);
    return bytes;
  };
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  const std::vector<ArchiveEntrySource> damaged = {
      {"M10", entry([](auto& b) { b[0] = 'X'; })},
      {"M11", entry([&](auto& b) { put32(b, 12, static_cast<uint32_t>(b.size())); })},      // data past the entry
      {"M12", entry([&](auto& b) { put32(b, 24, static_cast<uint32_t>(b.size() - 48)); })}, // loop at the end
      {"M13", entry([&](auto& b) { put32(b, 8, 48000); b[6] = 2; })},                         // 48 kHz stereo
      {"M14", entry([](auto& b) { b[6] = 3; })},                                              // three channels
      {"M15", entry([](auto& b) { b[46] = 24; })},                                            // 24-bit format
      {"M16", std::vector<uint8_t>{'W', 'A', 'D', 'Y'}},
  };
  WriteTracks(MakeTrack(5.0, 0.0), damaged);
  rig.Start();
  for (int n = 10; n <= 16; ++n) {
    // M01 is restarted and checked to be playing before each damaged request, so each case shows
    // the bad track stopping the music that was playing.
    rig.vars.S[5] = 0;
    rig.sound->MusicCommand(1);
    ASSERT_TRUE(rig.device.IsPlaying(kMusicSlot));
    rig.sound->MusicCommand(n);
    EXPECT_FALSE(rig.device.HasBuffer(kMusicSlot)) << "M" << n;
    rig.Tick();
  }
}

// The timer sleeps until the ring's next refill: the music reports how long
// that is, how long it has been overdue, and nothing while a fade or a
// deferred start needs every tick. Counting ticks instead decodes nothing.
TEST_F(MusicTest, TheRingSaysWhenItsNextRefillIsDue) {
  WriteTracks(MakeTrack(6.0, 1.0));
  rig.Start();
  EXPECT_EQ(rig.sound->MusicQuietMs(), std::optional<int32_t>(INT32_MAX)) << "no stream";
  rig.sound->MusicCommand(1);
  // Right after the start the cursor is at 0, and segment 0 lasts 1000 ms.
  EXPECT_EQ(rig.sound->MusicQuietMs(), std::optional<int32_t>(1000));
  rig.device.Advance(400);
  EXPECT_NEAR(rig.sound->MusicQuietMs().value_or(0), 600, 1);
  // 400 + 750 = 1150 ms, so the refill due at 1000 ms is 150 ms late.
  rig.device.Advance(750);
  // The cursor moves in whole frames of the ring's rate: a millisecond either way.
  EXPECT_NEAR(rig.sound->MusicQuietMs().value_or(0), -150, 1) << "segment 0 left 150 ms ago";
  const std::vector<int16_t> before = Segment(0);
  rig.sound->SkipMusicTicks(20);
  EXPECT_EQ(Segment(0), before) << "counted ticks decode nothing";
  rig.sound->PumpMusicStream();
  // The pump refills segment 0, and the next refill is due at 2000 ms: 2000 - 1150 = 850.
  EXPECT_NEAR(rig.sound->MusicQuietMs().value_or(0), 850, 1);
  rig.sound->FadeOutMusic(100);
  EXPECT_EQ(rig.sound->MusicQuietMs(), std::nullopt) << "a fade steps every tick";
}

TEST_F(MusicTest, CountedTicksRefreshTheMasterVolumeOnTheEighth) {
  WriteTracks(MakeTrack(6.0, 1.0));
  rig.Start();
  rig.sound->MusicCommand(1);
  // Seven counted ticks leave this value alone; the eighth writes the master volume again,
  // replacing it.
  rig.device.SetMasterVolume(-1234);  // set behind the engine's back
  rig.sound->SkipMusicTicks(7);
  EXPECT_EQ(rig.device.MasterVolume(), -1234);
  rig.sound->SkipMusicTicks(1);
  EXPECT_NE(rig.device.MasterVolume(), -1234) << "the eighth tick sets it again";
}

}  // namespace
}  // namespace tallow
