// Animation entries: what the writer builds parses back, and damaged
// headers, tables and offsets are refused.
#include "graphics/anim_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallow {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes v little-endian, low byte first, over the four bytes from `at`; b is not grown, so `at +
// 4` must already lie within it.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Three frames (key, partial, resync) and a small sound.
Bytes Sample() {
  // Each frame payload opens with the JPEG start marker FF D8 and closes with the end marker FF
  // D9; their lengths 7 + 5 + 4 give the 16 frame bytes counted below.
  static const Bytes jpeg0 = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
  static const Bytes jpeg1 = {0xFF, 0xD8, 4, 0xFF, 0xD9};
  static const Bytes jpeg2 = {0xFF, 0xD8, 0xFF, 0xD9};
  static const Bytes sound = {'W', 'A', 'D', 'Y', 9, 9};
  const AnimFrameSource frames[] = {
      {AnimFrameType::kKey, 0, 0, jpeg0},
      {AnimFrameType::kPartial, 120, 64, jpeg1},
      {AnimFrameType::kResync, 0, 0, jpeg2},
  };
  return WriteAnimEntry(33, 320, 240, frames, sound);
}

TEST(AnimEntryTest, WrittenEntriesParseBack) {
  const Bytes entry = Sample();
  // Header 24 + tables 3 x 14 + frames 16 + sound 6.
  ASSERT_EQ(entry.size(), 24u + 42u + 16u + 6u);
  AnimEntry anim;
  std::string error;
  ASSERT_TRUE(ParseAnimEntry(entry, anim, &error)) << error;
  EXPECT_EQ(anim.period, 33u);
  EXPECT_EQ(anim.width, 320u);
  EXPECT_EQ(anim.height, 240u);
  ASSERT_EQ(anim.frames.size(), 3u);
  EXPECT_EQ(anim.frames[1].type, 1);
  EXPECT_EQ(anim.frames[1].x, 120);
  EXPECT_EQ(anim.frames[1].y, 64);
  EXPECT_EQ(anim.frames[2].type, 2);
  // The first frame's data starts right after the header and the three 14-byte table rows: 24 + 42
  // = 66.
  EXPECT_EQ(anim.frames[0].offset, 66u);
  const auto frame1 = AnimFrameData(entry, anim, 1);
  EXPECT_EQ(Bytes(frame1.begin(), frame1.end()), (Bytes{0xFF, 0xD8, 4, 0xFF, 0xD9}));
  // Index 3 is one past the last frame and yields an empty span rather than a failure.
  EXPECT_TRUE(AnimFrameData(entry, anim, 3).empty());
  const auto sound = AnimSoundData(entry, anim);
  EXPECT_EQ(Bytes(sound.begin(), sound.end()), (Bytes{'W', 'A', 'D', 'Y', 9, 9}));

  const Bytes jpeg = {1};
  const AnimFrameSource one[] = {{AnimFrameType::kKey, 0, 0, jpeg}};
  // An empty sound span still makes a valid entry, with sound size 0.
  const Bytes silent = WriteAnimEntry(15, 8, 8, one, {});
  ASSERT_TRUE(ParseAnimEntry(silent, anim, &error)) << error;
  EXPECT_EQ(anim.sound_size, 0u);
  EXPECT_TRUE(AnimSoundData(silent, anim).empty());
}

TEST(AnimEntryTest, PeriodsInMicroseconds) {
  // A damaged period counts as the longest one a movie is packed with.
  const std::pair<uint32_t, uint64_t> cases[] = {{33, 33333},          {15, 66666},          {40, 40000},
                                                 {0, 0},               {100, 100000},        {60000, 60000000},
                                                 {60001, 60000000},    {0xFFFFFFFF, 60000000}};
  // Periods of 60000 and above all come out as 60000000 microseconds, so even 0xFFFFFFFF cannot
  // overflow the result.
  for (const auto& [period, micros] : cases) EXPECT_EQ(AnimPeriodMicroseconds(period), micros) << period;
}

TEST(AnimEntryTest, RejectsDamage) {
  const Bytes good = Sample();
  // Each case copies the good entry and overwrites exactly one 32-bit field, so a failure can only
  // come from that field.
  auto with = [&](size_t at, uint32_t value) {
    Bytes b = good;
    Put32(b, at, value);
    return b;
  };
  // The tables are laid out per field: 6 bytes per frame first, then the frame offsets, then the
  // frame sizes, so frame_offsets is 42 and frame_sizes 54; `+ 4` is frame 1's offset and `+ 8`
  // frame 2's size.
  const size_t frame_offsets = 24 + 3 * 6;
  const size_t frame_sizes = frame_offsets + 3 * 4;
  const struct {
    const char* name;
    Bytes entry;
    const char* reason;
  } cases[] = {
      {"no frames", with(0, 0), "no frames"},
      {"frame count past the tables", with(0, 7), "run past"},
      {"frame count of 4 billion", with(0, 0xFFFFFFFF), "run past"},
      {"width 0", with(8, 0), "outside 1..8192"},
      {"height 100000", with(12, 100000), "outside 1..8192"},
      {"sound past the end", with(16, 7), "sound"},
      {"sound offset wraps", with(20, 0xFFFFFFFF), "sound"},
      {"frame offset past the end", with(frame_offsets + 4, 5000), "frame 1"},
      {"frame size past the end", with(frame_sizes + 8, 0xFFFFFFF0), "frame 2"},
  };
  // A case passes only if parsing fails and the error text contains the expected reason.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimEntry anim;
    std::string error;
    EXPECT_FALSE(ParseAnimEntry(c.entry, anim, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // Every strict prefix of a valid entry, the empty one included, must be refused, so each read
  // has to be length-checked.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    AnimEntry anim;
    std::string error;
    EXPECT_FALSE(ParseAnimEntry(std::span(good).first(cut), anim, &error)) << cut;
  }
}

TEST(AnimEntryTest, WriterRefusesWhatCannotBeStored) {
  const Bytes jpeg = {1};
  const AnimFrameSource one[] = {{AnimFrameType::kKey, 0, 0, jpeg}};
  // No frames, width 0 and height 8193 (just past the 1..8192 range the parser enforces) each give
  // an empty result instead of an entry.
  EXPECT_TRUE(WriteAnimEntry(33, 8, 8, {}, {}).empty());
  EXPECT_TRUE(WriteAnimEntry(33, 0, 8, one, {}).empty());
  EXPECT_TRUE(WriteAnimEntry(33, 8, 8193, one, {}).empty());
}

}  // namespace
}  // namespace tallow
