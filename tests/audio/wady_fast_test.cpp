// The fast WADY decoders (portable and wide inner loops) against the plain
// reference decoders on random, encoder-made, truncated and mutated data:
// same samples, same stopping point, nothing written outside the output.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "audio/wady.h"
#include "audio/wady_encoder.h"
#include "audio/wady_kernels.h"
#include "tests/audio/wady_reference.h"

namespace tallow {
namespace {

using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;
// Guard value put in every buffer before a decode. Any slot past the given room that still holds
// it afterwards shows that nothing was written outside the span. Inside the room, the slots that a
// stride skips keep it too, so the reference and the fast outputs must leave exactly the same
// slots untouched.
constexpr int16_t kUntouched = 0x5A5A;

// A channel block of `codes` random codes, a share of them ramps, with its
// count moved by `count_shift` (past the codes, or short of them).
Bytes RandomBlock(std::mt19937& rng, size_t codes, double ramp_share, int64_t count_shift) {
  // Head layout: bytes 0..3 are random and unread, 4..7 hold the little-endian code count, and
  // 8..9 hold the first sample.
  std::uniform_int_distribution<int> byte(0, 255);
  std::bernoulli_distribution ramp(ramp_share);
  Bytes b(10);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(byte(rng));
  // The count is clamped at zero. For example, 5 codes with a shift of -200 give a count of 0, so
  // the walk reads no code at all.
  const int64_t count = std::max<int64_t>(0, static_cast<int64_t>(codes) + count_shift);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(count >> (8 * i));
  b[8] = static_cast<uint8_t>(byte(rng)), b[9] = static_cast<uint8_t>(byte(rng));
  for (size_t i = 0; i < codes; ++i) {
    if (ramp(rng)) {
      // A ramp code has bit 0 clear and takes two bytes. A one-byte code has bit 0 set.
      b.push_back(static_cast<uint8_t>(byte(rng) & ~1));
      b.push_back(static_cast<uint8_t>(byte(rng)));
    } else {
      b.push_back(static_cast<uint8_t>(byte(rng) | 1));
    }
  }
  return b;
}

// Runs one block decoder into a buffer with untouched guards after `room`.
template <typename Decode>
Samples RunBlock(Decode decode, size_t room, wady_kernels::BlockWalk& walk) {
  // 40 guard slots follow the room. The decoder sees only the first `room` of them, so any write
  // into the guards shows up in the comparison.
  Samples buffer(room + 40, kUntouched);
  walk = decode(std::span(buffer).first(room));
  return buffer;
}

TEST(WadyFastTest, BlockKernelsMatchTheReference) {
  // The fixed seed makes each failing round repeatable. The SCOPED_TRACE names the round, stride
  // and room.
  std::mt19937 rng(1234);
  const double ramp_shares[] = {0.0, 0.03, 0.25, 0.7, 1.0};
  const int64_t count_shifts[] = {0, 0, -1, 1, -200, 40};
  std::uniform_int_distribution<size_t> code_count(0, 1500);
  for (int round = 0; round < 400; ++round) {
    // round % 5 picks the share and (round / 5) % 6 picks the shift, so every pair comes up in
    // each 30 rounds. Shift 0 is listed twice, so a third of the rounds have a count that matches
    // the codes exactly.
    const double share = ramp_shares[round % 5];
    const int64_t shift = count_shifts[(round / 5) % 6];
    Bytes block = RandomBlock(rng, code_count(rng), share, shift);
    // Now and then the block is cut short inside its codes.
    if (round % 7 == 3 && block.size() > 11) block.resize(10 + rng() % (block.size() - 10));
    size_t samples = 0;
    // The reference count starts at 1 for the head's sample and counts codes only up to where the
    // walk stops, so `samples` is at least 1.
    wady_reference::MeasureBlock(block, samples);
    for (size_t stride : {1, 2, 3}) {
      // Room for every sample, one too few, about half, and plenty.
      for (size_t room : {(samples - 1) * stride + 1, (samples - 1) * stride, samples * stride / 2 + 1,
                          samples * stride + 300}) {
        // With one sample the one-short room is 0, and the decoders require a non-empty output.
        if (room == 0) continue;
        SCOPED_TRACE("round " + std::to_string(round) + " stride " + std::to_string(stride) + " room " +
                     std::to_string(room));
        wady_kernels::BlockWalk got;
        wady_reference::Walk want;
        Samples reference(room + 40, kUntouched);
        want = wady_reference::DecodeBlock(block, std::span(reference).first(room), stride);
        const Samples portable = RunBlock(
            [&](std::span<int16_t> out) { return wady_kernels::DecodeBlockPortable(block, out, stride); }, room, got);
        EXPECT_EQ(portable, reference);
        // The fast BlockWalk is mapped onto the reference Walk, so both the codes read and the
        // overflow flag must agree.
        EXPECT_EQ((wady_reference::Walk{got.codes_read, got.overflow}), want);
        // The wide kernel is tried only for strides 1 and 2, and only on processors that have it.
        if (stride <= 2 && wady_kernels::HasWideKernels()) {
          const Samples wide = RunBlock(
              [&](std::span<int16_t> out) { return wady_kernels::DecodeBlockWide(block, out, stride); }, room, got);
          EXPECT_EQ(wide, reference);
          EXPECT_EQ((wady_reference::Walk{got.codes_read, got.overflow}), want);
        }
        Samples shown(room + 40, kUntouched);
        // The public entry must write exactly what the reference writes, even when it reports
        // failure.
        const bool ok = DecodeWadyBlocks(block, std::span(shown).first(room), stride, nullptr);
        EXPECT_EQ(shown, reference);
        // Success means no overflow and every counted code read. A cut block, or a count past its
        // codes, reads fewer codes and fails.
        EXPECT_EQ(ok, !want.overflow && want.codes_read == wady_reference::Read32(block.data() + 4));
      }
    }
    size_t measured = 0;
    const uint64_t read = wady_kernels::MeasureBlockCodes(block, measured);
    EXPECT_EQ(read, wady_reference::MeasureBlock(block, samples)) << round;
    // The sample counts are compared only when the whole count was read. On an early stop only the
    // codes read must agree.
    if (read == wady_reference::Read32(block.data() + 4)) {
      EXPECT_EQ(measured, samples) << round;
    }
  }
}

TEST(WadyFastTest, ByteDecodersMatchTheReference) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> byte(0, 255);
  // Each round mixes random bytes and channel counts. m is 255 in every third round and output is
  // silent in every fifth. Frames, input and room are random, so any of the three can be what
  // limits the decode.
  for (int round = 0; round < 600; ++round) {
    Bytes in(rng() % 300);
    for (auto& b : in) b = static_cast<uint8_t>(byte(rng));
    const int channels = 1 + round % 2;
    const uint8_t m = static_cast<uint8_t>(round % 3 == 0 ? 255 : byte(rng));
    const bool silent = round % 5 == 4;
    const size_t frames = rng() % 200;
    const size_t room = rng() % 320;
    const WadyPredictors start{static_cast<int16_t>(rng()), static_cast<int16_t>(rng())};
    SCOPED_TRACE("round " + std::to_string(round));

    WadyPredictors want_p = start;
    Samples want(room + 40, kUntouched);
    const size_t want_frames =
        wady_reference::DecodeBytes(in, std::span(want).first(room), m, want_p, channels, frames, silent);

    WadyPredictors got_p = start;
    Samples got(room + 40, kUntouched);
    // The public decoder must return the reference's frame count and leave the same predictors.
    EXPECT_EQ(DecodeWadyBytes(in, std::span(got).first(room), m, got_p, channels, frames, silent), want_frames);
    EXPECT_EQ(got, want);
    EXPECT_EQ(got_p.left, want_p.left);
    EXPECT_EQ(got_p.right, want_p.right);

    // The portable loop alone, as on processors without the wide one.
    WadyPredictors portable_p = start;
    Samples portable(room + 40, kUntouched);
    // The portable loop takes raw pointers and a sample count, so it gets the frame count already
    // clamped by the reference, times the channels.
    wady_kernels::DecodeBytesPortable(in.data(), portable.data(), want_frames * channels, m, portable_p, channels,
                                      silent);
    EXPECT_EQ(portable, want);
    EXPECT_EQ(portable_p.left, want_p.left);
    EXPECT_EQ(portable_p.right, want_p.right);
  }
}

TEST(WadyFastTest, ByteDecodingInPiecesMatchesTheReference) {
  std::mt19937 rng(5);
  // Two thirds of the bytes are below 128 and so decode as deltas. The rest are random and may be
  // absolute codes.
  Bytes in(20000);
  for (auto& b : in) b = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : rng() % 128);  // mostly deltas
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    const size_t frames = in.size() / channels;
    WadyPredictors want_p;
    Samples want(in.size());
    wady_reference::DecodeBytes(in, want, 7, want_p, channels, frames, false);
    WadyPredictors got_p;
    Samples got(in.size());
    // The frames are decoded in random pieces of 1 to 700 frames. The predictors carry the state
    // across the pieces, so the joined output must equal the single reference pass.
    for (size_t done = 0; done < frames;) {
      const size_t piece = std::min<size_t>(frames - done, 1 + rng() % 700);
      // The offset is in bytes and samples alike, since each frame is `channels` bytes in and
      // `channels` samples out.
      const size_t at = done * channels;
      DecodeWadyBytes(std::span(in).subspan(at), std::span(got).subspan(at), 7, got_p, channels, piece, false);
      done += piece;
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(got_p.left, want_p.left);
    EXPECT_EQ(got_p.right, want_p.right);
  }
}

// Encoder-made sounds: a loud tone with noise (mostly one-byte codes) and a
// quiet one (mostly ramps), mono and stereo, whole, cut and damaged.
std::vector<Bytes> EncodedSounds() {
  std::vector<Bytes> sounds;
  std::mt19937 rng(77);
  for (int channels : {1, 2}) {
    for (double amplitude : {12000.0, 300.0}) {
      Samples s;
      // 6000 frames of a sine. Each channel's phase is shifted by c radians. The loud tone adds
      // noise in -200..200 and the quiet one adds none.
      for (int f = 0; f < 6000; ++f) {
        for (int c = 0; c < channels; ++c) {
          const int grain = amplitude > 1000 ? static_cast<int>(rng() % 401) - 200 : 0;
          s.push_back(static_cast<int16_t>(amplitude * std::sin(f * 0.03 + c) + grain));
        }
      }
      // Only the encoded entry bytes are kept for the variants below.
      sounds.push_back(EncodeWadyBlockSound(s, channels, 22050).entry);
    }
  }
  return sounds;
}

TEST(WadyFastTest, WholeBlockSoundsMatchTheReference) {
  std::mt19937 rng(31);
  for (const Bytes& sound : EncodedSounds()) {
    ASSERT_FALSE(sound.empty());
    std::vector<Bytes> variants = {sound};
    // Twenty cuts at random lengths below the full size.
    for (int cut = 0; cut < 20; ++cut) variants.emplace_back(sound.begin(), sound.begin() + rng() % sound.size());
    for (int damage = 0; damage < 60; ++damage) {
      Bytes mutated = sound;
      // Each damage changes 1 to 4 bytes. Odd damage indices hit only the first 70 bytes.
      for (int k = 0; k < 1 + damage % 4; ++k) {
        // Mostly in the header and the block heads, where counts live.
        const size_t at = damage % 2 ? rng() % 70 : rng() % mutated.size();
        mutated[at] = static_cast<uint8_t>(rng());
      }
      // The magic is restored so that the damage is tested past the signature check.
      mutated[0] = 'W', mutated[1] = 'A', mutated[2] = 'D', mutated[3] = 'Y';
      variants.push_back(mutated);
    }
    for (size_t v = 0; v < variants.size(); ++v) {
      SCOPED_TRACE("variant " + std::to_string(v));
      Samples want;
      const bool want_ok = wady_reference::DecodeBlockSound(variants[v], want);
      // A reused buffer full of old samples must not leak into the result.
      Samples got(want.size() + 7, kUntouched);
      EXPECT_EQ(DecodeWadyBlockSound(variants[v], got, nullptr), want_ok);
      if (want_ok) {
        // Samples are compared only on success. On failure only the verdict must match.
        EXPECT_EQ(got, want);
      }
    }
  }
}

TEST(WadyFastTest, ReusedBufferGivesSilenceAfterTheShorterChannel) {
  // Left 1 + 40 samples, right 1 + 2: the right channel's places after its end are 0.
  Bytes left(10, 0);
  // Left has a count of 40 and 40 codes of 0x03, so 41 samples. Right has a count of 2, so 3
  // samples.
  left[4] = 40;
  left.insert(left.end(), 40, 0x03);
  Bytes right(10, 0);
  right[4] = 2;
  right.push_back(0x03), right.push_back(0x03);
  Bytes entry(48, 0);
  entry[0] = 'W', entry[1] = 'A', entry[2] = 'D', entry[3] = 'Y';
  entry[20] = 200;  // 100 samples of room
  // Bytes 34..35 set the block coding to two channels.
  entry[34] = 2;
  // The stored left length is the block size minus 4. The decoder finds the right block at this
  // value plus 8 past the data start.
  const uint32_t l = static_cast<uint32_t>(left.size() - 4);
  for (int i = 0; i < 4; ++i) entry.push_back(static_cast<uint8_t>(l >> (8 * i)));
  entry.insert(entry.end(), left.begin(), left.end());
  entry.insert(entry.end(), right.begin(), right.end());
  Samples fresh;
  // Decoded once into an empty vector, then into a reused vector of 200 guard samples. The two
  // results must be equal.
  ASSERT_TRUE(DecodeWadyBlockSound(entry, fresh, nullptr));
  Samples reused(200, kUntouched);
  ASSERT_TRUE(DecodeWadyBlockSound(entry, reused, nullptr));
  EXPECT_EQ(reused, fresh);
  // The slots needed are max(41 * 2 - 1, 3 * 2) = 81, rounded up to an even 82.
  ASSERT_EQ(fresh.size(), 82u);
  // Slot 5 is the right channel's third sample: 0, then 4, then 8.
  EXPECT_EQ(fresh[5], 8);
  // The right channel's slots after index 5 lie past its three samples, so they must be zero and
  // not guards.
  for (size_t k = 7; k < fresh.size(); k += 2) EXPECT_EQ(fresh[k], 0) << k;
}

}  // namespace
}  // namespace tallow
