// WADY decoding: the codes of both codings on hand-made data, whole sounds,
// and damaged entries that must fail without touching memory they do not own.
#include "audio/wady.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tallow {
namespace {

using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;

// Little-endian writes, like the decoder's reads.
void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A channel block: 4 unread bytes, the code count, the first sample, the codes.
Bytes Block(int16_t first, const Bytes& codes, uint32_t count) {
  // The first four head bytes are filled with 0xAA, since the decoder does not read them.
  Bytes b(10 + codes.size(), 0xAA);
  Put32(b, 4, count);
  Put16(b, 8, static_cast<uint16_t>(first));
  std::copy(codes.begin(), codes.end(), b.begin() + 10);
  return b;
}
// The same, counting the codes: a byte with bit 0 set is a one-byte code.
Bytes Block(int16_t first, const Bytes& codes) {
  uint32_t count = 0;
  // Walks the codes the way the decoder does, stepping two bytes for a ramp. For example, {0x03,
  // 0x10, 0x00, 0x03} counts 3.
  for (size_t i = 0; i < codes.size(); i += (codes[i] & 1) ? 1 : 2) ++count;
  return Block(first, codes, count);
}

// A header; `format_channels` is the block coding's count, `channels` the byte coding's.
Bytes Header(uint16_t channels, uint16_t format_channels, uint32_t frames, uint32_t pcm_length, uint8_t m = 1) {
  // Offsets: byte 5 holds the multiplier, 6 the byte-coding channels, 8 the rate, 16 the frames,
  // 20 the PCM length in bytes, 32 the format tag, 34 the format channels and 46 the bits per
  // sample.
  Bytes h(48, 0);
  h[0] = 'W', h[1] = 'A', h[2] = 'D', h[3] = 'Y';
  h[5] = m;
  Put16(h, 6, channels);
  Put32(h, 8, 22050);
  Put32(h, 16, frames);
  Put32(h, 20, pcm_length);
  Put16(h, 32, 1);
  Put16(h, 34, format_channels);
  Put16(h, 46, 16);
  return h;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Samples DecodeBlock(const Bytes& block, size_t room = 1024) {
  size_t samples = 0;
  std::string error;
  EXPECT_TRUE(MeasureWadyBlock(block, samples, &error)) << error;
  // The buffer is prefilled and then trimmed to the measured count, so only decoded samples are
  // compared.
  Samples out(room, 0x5555);
  EXPECT_TRUE(DecodeWadyBlocks(block, out, 1, &error)) << error;
  out.resize(samples);
  return out;
}

TEST(WadyBlocksTest, OneByteCodes) {
  const struct {
    const char* name;
    int16_t first;
    uint8_t code;
    int16_t expected;
  } cases[] = {
      {"0x81 is absolute 0", 5000, 0x81, 0},
      {"0xFF is absolute -1024", 5000, 0xFF, -1024},
      {"0xC1 is absolute -32768", 5000, 0xC1, -32768},
      {"0xBF is absolute 31744", -5000, 0xBF, 31744},
      {"step 0 keeps the sample", 77, 0x01, 77},
      {"step 1 adds 4", 100, 0x03, 104},
      {"step 31 adds 8000", 100, 0x3F, 8100},
      {"step 32 is -0", 100, 0x41, 100},
      {"step 33 subtracts 4", 100, 0x43, 96},
      {"step 63 subtracts 8000", 100, 0x7F, -7900},
      {"steps wrap in 16 bits", 30000, 0x3F, -27536},
      {"steps wrap downwards too", -30000, 0x7F, 27536},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case yields the head's sample followed by the one code's sample.
    EXPECT_EQ(DecodeBlock(Block(c.first, {c.code})), (Samples{c.first, c.expected}));
  }
}

TEST(WadyBlocksTest, RampsTruncateTowardZero) {
  // Target 0x0010 is 16, and length index 0 gives 3 samples: steps of 5.33 truncate to 5, 10 and
  // 16. For 0xFFF0, which is -16, truncation toward zero gives -5 and -10.
  EXPECT_EQ(DecodeBlock(Block(0, {0x10, 0x00})), (Samples{0, 5, 10, 16}));
  EXPECT_EQ(DecodeBlock(Block(0, {0xF0, 0xFF})), (Samples{0, -5, -10, -16}));
  // Low nibble bits 1..3 pick the length; the target keeps only the high nibble.
  for (int index = 0; index < 8; ++index) {
    SCOPED_TRACE(index);
    // For each length index, the target is 0x1230. The second byte 0x12 supplies the high byte and
    // 0x30 the kept nibble.
    const Samples out = DecodeBlock(Block(-1000, {static_cast<uint8_t>(0x30 | (index << 1)), 0x12}));
    ASSERT_EQ(out.size(), 1u + WadyRampLengths[index]);
    EXPECT_EQ(out.back(), 0x1230);
    for (size_t k = 1; k < out.size(); ++k) EXPECT_GT(out[k], out[k - 1]);
  }
  // After a ramp the sample is exactly its target, whatever the rounding.
  EXPECT_EQ(DecodeBlock(Block(0, {0x0E, 0x7F, 0x03})).back(), 0x7F00 + 4);
}

TEST(WadyBlocksTest, RampsUseSinglePrecision) {
  // In exact arithmetic the last value would be the target, -31744; the
  // single-precision sum ends a hair above it and truncates to -31743.
  Samples values(3);
  WadyRampValues(-32768, -31744, values);
  EXPECT_EQ(values, (Samples{-32426, -32085, -31743}));
  // Code 0x00 0x84 ramps to 0x8400 (-31744) over 3 samples. The next 0x03 adds 4 to -31744, not to
  // the written -31743.
  EXPECT_EQ(DecodeBlock(Block(-32768, {0x00, 0x84, 0x03})), (Samples{-32768, -32426, -32085, -31743, -31740}));
  Samples thirds(3);
  WadyRampValues(0, 1, thirds);
  EXPECT_EQ(thirds, (Samples{0, 0, 1}));
}

TEST(WadyBlocksTest, NoCodesGiveTheFirstSample) {
  EXPECT_EQ(DecodeBlock(Block(-123, {})), (Samples{-123}));
}

TEST(WadyBlocksTest, SampleRestartsAtZeroThreeHundredCodesBeforeTheEnd) {
  // Every code adds 4 from a first sample of 1000.
  const struct {
    size_t codes;
    size_t reset_before;  // index of the code that starts from 0, or none
  } cases[] = {{299, SIZE_MAX}, {300, 0}, {301, 1}, {1000, 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codes);
    // The room of 2048 is enough for 1001 samples.
    const Samples out = DecodeBlock(Block(1000, Bytes(c.codes, 0x03)), 2048);
    ASSERT_EQ(out.size(), c.codes + 1);
    int16_t expected = 1000;
    for (size_t i = 0; i < c.codes; ++i) {
      if (i == c.reset_before) expected = 0;
      expected = static_cast<int16_t>(expected + 4);
      ASSERT_EQ(out[i + 1], expected) << i;
    }
  }
}

TEST(WadyBlocksTest, StaysInsideTheOutput) {
  // At stride 2 the 6 samples use slots 0..10, so 11 fits and 10 fails. Room 1 holds only the
  // head's sample, and room 0 not even that.
  const Bytes block = Block(7, {0x03, 0x10, 0x00, 0x03});  // 1 + 1 + 3 + 1 samples
  const struct {
    size_t room;
    size_t stride;
    bool fits;
  } cases[] = {{6, 1, true}, {5, 1, false}, {11, 2, true}, {10, 2, false}, {1, 1, false}, {0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.room) + " / " + std::to_string(c.stride));
    Samples buffer(c.room + 4, 0x5555);
    std::string error;
    EXPECT_EQ(DecodeWadyBlocks(block, std::span(buffer).first(c.room), c.stride, &error), c.fits) << error;
    for (size_t i = c.room; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0x5555) << i;
  }
}

TEST(WadyBlocksTest, RejectsBlocksThatEndEarly) {
  // The cases cover a head under 10 bytes, a count of 3 with only 2 codes, a ramp cut after its
  // first byte, and a count that the codes cannot reach.
  const std::pair<const char*, Bytes> cases[] = {
      {"shorter than its head", Bytes(9, 0)},
      {"count past the codes", Block(0, {0x03, 0x03}, 3)},
      {"ramp without its second byte", Block(0, {0x03, 0x10}, 2)},
      {"count of 4 billion", Block(0, {0x03}, 0xFFFFFFFF)},
  };
  for (const auto& [name, block] : cases) {
    SCOPED_TRACE(name);
    size_t samples = 0;
    std::string error;
    EXPECT_FALSE(MeasureWadyBlock(block, samples, &error));
    // Every refusal must also fill the error text.
    EXPECT_FALSE(error.empty());
    Samples out(64);
    EXPECT_FALSE(DecodeWadyBlocks(block, out, 1, &error));
  }
}

TEST(WadyBlockSoundTest, MonoAndStereo) {
  std::vector<int16_t> pcm;
  std::string error;
  // A PCM length of 6 bytes allows 3 samples: 9, then +4, then the absolute 0 from 0x81.
  const Bytes mono = Cat(Header(0, 1, 3, 6), Block(9, {0x03, 0x81}));
  ASSERT_TRUE(DecodeWadyBlockSound(mono, pcm, &error)) << error;
  EXPECT_EQ(pcm, (Samples{9, 13, 0}));

  const Bytes left = Block(100, {0x03, 0x03});
  const Bytes right = Block(-100, {0x43, 0x43});
  Bytes length(4);
  // The length field is the left block size minus 4, matching the decoder's right start at that
  // value plus 8.
  Put32(length, 0, static_cast<uint32_t>(left.size() - 4));
  const Bytes stereo = Cat(Cat(Cat(Header(0, 2, 3, 12), length), left), right);
  ASSERT_TRUE(DecodeWadyBlockSound(stereo, pcm, &error)) << error;
  // Code 0x43 subtracts 4 per code, so right falls while left rises, interleaved.
  EXPECT_EQ(pcm, (Samples{100, -100, 104, -104, 108, -108}));
}

TEST(WadyBlockSoundTest, PcmLengthBoundsTheOutput) {
  const Bytes codes = Block(1, {0x03, 0x03, 0x03});  // 4 samples
  const struct {
    const char* name;
    uint32_t pcm_length;
    bool ok;
    size_t samples;
  } cases[] = {
      {"exact", 8, true, 4},
      {"odd byte count rounds down", 9, true, 4},
      {"too small for the codes", 6, false, 0},
      // A huge length from a damaged header allocates only what the codes give.
      {"huge", 0xFFFFFFFF, true, 4},
      {"zero is an empty sound", 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int16_t> pcm = {42};
    std::string error;
    EXPECT_EQ(DecodeWadyBlockSound(Cat(Header(0, 1, 4, c.pcm_length), codes), pcm, &error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(pcm.size(), c.samples);
    }
  }
}

// A mono entry of `codes` ramp codes of 256 samples each, from silence to
// silence: the most samples the block coding gives per byte.
Bytes SilentRamps(size_t codes, uint16_t channels = 1) {
  Bytes ramps;
  for (size_t i = 0; i < codes; ++i) ramps.insert(ramps.end(), {0x0E, 0x00});
  const Bytes block = Block(0, ramps);
  const uint32_t pcm_length = static_cast<uint32_t>((1 + codes * 256) * 2 * channels);
  if (channels == 1) return Cat(Header(0, 1, 0, pcm_length), block);
  Bytes length(4);
  Put32(length, 0, static_cast<uint32_t>(block.size() - 4));
  // Stereo repeats the same block for both channels.
  return Cat(Cat(Cat(Header(0, 2, 0, pcm_length), length), block), block);
}

TEST(WadyBlockSoundTest, PcmBeyondTheSoundBudgetIsRefusedBeforeAllocating) {
  // A minute of 44.1 kHz stereo (10,584,000 bytes) is free to any entry;
  // beyond it an entry may give 32 bytes of PCM a byte.
  const struct {
    const char* name;
    Bytes entry;
    bool ok;
  } cases[] = {
      {"a mostly silent sound within the free minute", SilentRamps(20'671), true},
      {"a little past it from 41 KB", SilentRamps(20'700), false},
      {"2 MB of ramps (512 MB of PCM)", SilentRamps(1'048'000), false},
      {"the same in stereo", SilentRamps(524'000, 2), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int16_t> pcm = {42};
    std::string error;
    EXPECT_EQ(DecodeWadyBlockSound(c.entry, pcm, &error), c.ok) << error;
    if (c.ok) continue;
    // A refusal must name the budget and leave pcm as it was, showing that nothing was written.
    EXPECT_NE(error.find("may decode to"), std::string::npos) << error;
    EXPECT_EQ(pcm, Samples{42});
  }
}

// Every proper prefix, including the empty one, must fail and set an error.
TEST(WadyBlockSoundTest, EveryTruncationFailsCleanly) {
  const Bytes left = Block(100, {0x03, 0x10, 0x00});
  const Bytes right = Block(-100, {0x43, 0x43, 0x43, 0x43});
  Bytes length(4);
  Put32(length, 0, static_cast<uint32_t>(left.size() - 4));
  const Bytes entry = Cat(Cat(Cat(Header(0, 2, 5, 20), length), left), right);
  std::vector<int16_t> pcm;
  std::string error;
  ASSERT_TRUE(DecodeWadyBlockSound(entry, pcm, &error)) << error;
  for (size_t cut = 0; cut < entry.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(DecodeWadyBlockSound(std::span(entry).first(cut), pcm, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(WadyBlockSoundTest, RejectsDamagedHeaders) {
  Bytes not_wady = Cat(Header(0, 1, 1, 2), Block(0, {}));
  not_wady[0] = 'R';
  // A length field of all 0xFF puts the right block far past the entry.
  Bytes left_past_end = Cat(Header(0, 2, 1, 4), Bytes(4, 0xFF));
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"47 bytes", Bytes(47, 'W')},
      {"wrong magic", not_wady},
      {"mono without a block", Header(0, 1, 1, 2)},
      {"stereo without L", Header(0, 2, 1, 4)},
      {"left block length past the entry", left_past_end},
  };
  for (const auto& [name, entry] : cases) {
    SCOPED_TRACE(name);
    std::vector<int16_t> pcm;
    std::string error;
    EXPECT_FALSE(DecodeWadyBlockSound(entry, pcm, &error));
    // Every header error starts with "WADY: ".
    EXPECT_EQ(error.rfind("WADY: ", 0), 0u) << error;
  }
}

Samples DecodeBytes(const Bytes& codes, uint8_t m, WadyPredictors& p, int channels) {
  // Asks for all frames and expects all of them back.
  Samples out(codes.size());
  EXPECT_EQ(DecodeWadyBytes(codes, out, m, p, channels, codes.size() / channels, false),
            codes.size() / channels);
  return out;
}

TEST(WadyBytesTest, Codes) {
  const struct {
    const char* name;
    int16_t start;
    uint8_t m;
    uint8_t code;
    int16_t expected;
  } cases[] = {
      {"0x80 is absolute 0", 1234, 1, 0x80, 0},
      {"0xBF is absolute 32256", 1234, 1, 0xBF, 32256},
      {"0xC0 is absolute -32768", 1234, 1, 0xC0, -32768},
      {"0xFF is absolute -512", 1234, 1, 0xFF, -512},
      {"m 3, code 65 falls by 6", 100, 3, 65, 94},
      {"m 3, code 64 stays", 100, 3, 64, 100},
      {"m 3, code 1 rises by 6", 100, 3, 1, 106},
      {"m 1, code 63 rises by 1000", 0, 1, 63, 1000},
      {"m 255, code 127 falls by 255000, wrapping", 0, 255, 127, static_cast<int16_t>(-255000 & 0xFFFF)},
      {"a sum past 32767 wraps", 32000, 1, 63, -32536},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WadyPredictors p{c.start, 0};
    EXPECT_EQ(DecodeBytes({c.code}, c.m, p, 1), (Samples{c.expected}));
    EXPECT_EQ(p.left, c.expected);
  }
}

TEST(WadyBytesTest, StereoInPiecesEqualsAllAtOnce) {
  // The first four bytes form two stereo frames, so splitting there keeps the channels aligned.
  // The predictors carry the state into the second call.
  const Bytes codes = {0x81, 0xC1, 0x05, 0x45, 0x3F, 0x7F, 0x00, 0x40, 0x10, 0x50};
  WadyPredictors whole;
  const Samples all = DecodeBytes(codes, 2, whole, 2);
  EXPECT_EQ(Samples(all.begin(), all.begin() + 4), (Samples{512, -32256, 532, -32276}));
  WadyPredictors pieces;
  Samples joined = DecodeBytes(Bytes(codes.begin(), codes.begin() + 4), 2, pieces, 2);
  const Samples rest = DecodeBytes(Bytes(codes.begin() + 4, codes.end()), 2, pieces, 2);
  joined.insert(joined.end(), rest.begin(), rest.end());
  EXPECT_EQ(joined, all);
  EXPECT_EQ(pieces.left, whole.left);
  EXPECT_EQ(pieces.right, whole.right);
}

TEST(WadyBytesTest, SilenceWritesZerosButThePredictorsMove) {
  const Bytes codes = {0x90, 0x05, 0x05};
  Samples out(3, 7);
  WadyPredictors p;
  // The three frames are all decoded. 0x90 sets 16 * 512, and each 0x05 then adds 10 to the
  // predictor while the output stays zero.
  EXPECT_EQ(DecodeWadyBytes(codes, out, 1, p, 1, 3, true), 3u);
  EXPECT_EQ(out, (Samples{0, 0, 0}));
  EXPECT_EQ(p.left, 16 * 512 + 20);
}

TEST(WadyBytesTest, StopsAtTheShorterBuffer) {
  const struct {
    const char* name;
    size_t in;
    size_t out;
    int channels;
    size_t frames;
    size_t decoded;
  } cases[] = {
      {"input shorter", 5, 100, 1, 50, 5},
      {"output shorter", 100, 6, 2, 50, 3},
      {"odd input for stereo", 7, 100, 2, 50, 3},
      {"frames shortest", 100, 100, 2, 10, 10},
      {"no channels", 100, 100, 0, 10, 0},
      {"three channels", 100, 100, 3, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes in(c.in, 0x01);
    Samples buffer(c.out + 4, 0x5555);
    WadyPredictors p;
    EXPECT_EQ(DecodeWadyBytes(in, std::span(buffer).first(c.out), 1, p, c.channels, c.frames, false), c.decoded);
    for (size_t i = c.out; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0x5555);
  }
}

TEST(WadyByteSoundTest, WholeSoundsAndDamage) {
  std::vector<int16_t> pcm;
  std::string error;
  // Two channels with m = 3. The absolute codes give 512 and -512, then 0x01 adds 6 and 0x41
  // subtracts 6.
  ASSERT_TRUE(DecodeWadyByteSound(Cat(Header(2, 2, 2, 8, 3), {0x81, 0xFF, 0x01, 0x41}), pcm, &error)) << error;
  EXPECT_EQ(pcm, (Samples{512, -512, 518, -518}));

  const struct {
    const char* name;
    Bytes entry;
  } damaged[] = {
      {"no channels", Cat(Header(0, 1, 2, 4), {1, 1})},
      {"three channels", Cat(Header(3, 1, 1, 6), {1, 1, 1})},
      {"frames past the data", Cat(Header(1, 1, 3, 6), {1, 1})},
      {"frames past the PCM length", Cat(Header(1, 1, 3, 4), {1, 1, 1})},
      {"4 billion frames", Cat(Header(2, 2, 0xFFFFFFFF, 0xFFFFFFFF), {1, 1})},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeWadyByteSound(c.entry, pcm, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(WadyInfoTest, ReadsEveryField) {
  // Every header field is given its own value, so a field read at the wrong offset shows.
  Bytes h = Header(2, 2, 1000, 4000, 7);
  Put32(h, 12, 2000);
  Put32(h, 24, 64);
  Put16(h, 28, static_cast<uint16_t>(-300));
  Put16(h, 30, 300);
  Put32(h, 36, 22050);
  Put32(h, 40, 88200);
  Put16(h, 44, 4);
  WadyInfo info;
  std::string error;
  ASSERT_TRUE(ReadWadyInfo(h, info, &error)) << error;
  EXPECT_EQ(info.multiplier, 7);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.sample_rate, 22050u);
  EXPECT_EQ(info.coded_length, 2000u);
  EXPECT_EQ(info.frames, 1000u);
  EXPECT_EQ(info.pcm_length, 4000u);
  EXPECT_EQ(info.loop_offset, 64u);
  EXPECT_EQ(info.loop_left, -300);
  EXPECT_EQ(info.loop_right, 300);
  EXPECT_EQ(info.format.format_tag, 1);
  EXPECT_EQ(info.format.channels, 2);
  EXPECT_EQ(info.format.frames_per_second, 22050u);
  EXPECT_EQ(info.format.bytes_per_second, 88200u);
  EXPECT_EQ(info.format.block_align, 4);
  EXPECT_EQ(info.format.bits_per_sample, 16);
}

}  // namespace
}  // namespace tallow
