// The packed-picture decoder: each stage on hand-made streams, then whole
// entries, then damaged entries.
#include "graphics/packed_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tallow {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Header(uint8_t flags, int width, int height, uint32_t compressed, uint32_t lz_length) {
  Bytes h(16, 0);
  h[2] = flags;
  h[3] = 3;
  for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<uint8_t>(compressed >> (8 * i));
  for (int i = 0; i < 4; ++i) h[8 + i] = static_cast<uint8_t>(lz_length >> (8 * i));
  h[12] = static_cast<uint8_t>(width);
  h[13] = static_cast<uint8_t>(width >> 8);
  h[14] = static_cast<uint8_t>(height);
  h[15] = static_cast<uint8_t>(height >> 8);
  return h;
}

Bytes Entry(uint8_t flags, int width, int height, const Bytes& data, uint32_t lz_length = 0) {
  Bytes e = Header(flags, width, height, static_cast<uint32_t>(data.size()), lz_length);
  e.resize(16 + data.size());
  std::copy(data.begin(), data.end(), e.begin() + 16);
  return e;
}

Bytes Repeat(const Bytes& unit, size_t count) {
  Bytes out;
  for (size_t i = 0; i < count; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One LZ stream, the size of output it fills and what that output must be.
struct LzCase {
  const char* name;
  Bytes stream;
  Bytes expected;
};

TEST(PackedLzTest, EveryItemFormDecodes) {
  const Bytes pq = Repeat({'p', 'q'}, 200);
  const Bytes run_bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  const LzCase cases[] = {
      // control 0100 0000: a literal, then a short match of distance 1, length 4.
      {"short match repeats the previous byte", {0x40, 'A', 0x02, 'B'}, {'A', 'A', 'A', 'A', 'A', 'B'}},
      // distance 2, length 2, 3, 4 (u = (1 << 2) | n).
      {"short match distance 2 length 2", {0x20, 'x', 'y', 0x04}, {'x', 'y', 'x', 'y'}},
      {"short match distance 2 length 3 overlaps", {0x20, 'x', 'y', 0x05}, {'x', 'y', 'x', 'y', 'x'}},
      // u & 3 == 3 with bit 7 clear is a literal run: 0x7F is a run of 40 bytes.
      {"literal run of 40", Cat({0x80, 0x7F}, Repeat({7}, 40)), Repeat({7}, 40)},
      {"literal run of 9", Cat({0x80, 0x03}, Bytes(run_bytes.begin(), run_bytes.begin() + 9)),
       Bytes(run_bytes.begin(), run_bytes.begin() + 9)},
      // near form: u = 0x80 | (d - 1) >> 4, b = ((d - 1) & 15) << 4 | (length - 3).
      {"near match distance 3 length 18",
       {0x10, 'a', 'b', 'c', 0x80, 0x2F},
       Cat({'a', 'b', 'c'}, Repeat({'a', 'b', 'c'}, 6))},
      // far form: u = 0xC0 | (d - 1) >> 8, b = (d - 1) & 0xFF, length byte n.
      {"far match length byte 0 is 3", {0x20, 'p', 'q', 0xC0, 0x01, 0x00}, {'p', 'q', 'p', 'q', 'p'}},
      {"far match length byte 252 is 255", {0x20, 'p', 'q', 0xC0, 0x01, 252},
       Bytes(pq.begin(), pq.begin() + 257)},
      {"far match length byte 253 is 256", {0x20, 'p', 'q', 0xC0, 0x01, 253}, Repeat({'p', 'q'}, 129)},
      {"far match length byte 254 is 1024", {0x20, 'p', 'q', 0xC0, 0x01, 254}, Repeat({'p', 'q'}, 513)},
      {"far match length byte 255 is 4096", {0x20, 'p', 'q', 0xC0, 0x01, 255}, Repeat({'p', 'q'}, 2049)},
      // A match longer than what is left is cut at the end of the output.
      {"match clipped at the end", {0x40, 'z', 0xC0, 0x00, 255}, Repeat({'z'}, 10)},
      {"literal run clipped at the end", Cat({0x80, 0x7F}, Repeat({3}, 40)), Repeat({3}, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out(c.expected.size(), 0xEE);
    std::string error;
    ASSERT_TRUE(DecodePackedLz(c.stream, out, &error)) << error;
    EXPECT_EQ(out, c.expected);
  }
}

TEST(PackedLzTest, FarDistanceUsesAllFourteenBits) {
  // 16,384 literal bytes (as runs of 40 and literals), then a far match of
  // distance 16,384 copying the first 3 bytes.
  Bytes data(16384);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  Bytes stream;
  size_t control_at = 0;
  int items = 8;
  auto item = [&](bool code) {
    if (items == 8) {
      control_at = stream.size();
      stream.push_back(0);
      items = 0;
    }
    if (code) stream[control_at] |= static_cast<uint8_t>(0x80 >> items);
    ++items;
  };
  for (uint8_t b : data) {
    item(false);
    stream.push_back(b);
  }
  item(true);
  stream.insert(stream.end(), {0xFF, 0xFF, 0x00});
  Bytes out(data.size() + 3);
  std::string error;
  ASSERT_TRUE(DecodePackedLz(stream, out, &error)) << error;
  EXPECT_EQ(Bytes(out.end() - 3, out.end()), Bytes(data.begin(), data.begin() + 3));
}

TEST(PackedLzTest, RejectsDamagedStreams) {
  const struct {
    const char* name;
    Bytes stream;
    size_t size;
    const char* reason;
  } cases[] = {
      {"match at the start", {0x80, 0x00}, 4, "before the start"},
      {"near match one byte too far", {0x40, 'a', 0x80, 0x10}, 4, "before the start"},
      {"far match of 16,384 after one byte", {0x40, 'a', 0xFF, 0xFF, 0x00}, 4, "before the start"},
      {"empty stream", {}, 1, "ends after 0"},
      {"control byte without items", {0x00}, 1, "ends after 0"},
      {"far match without its length byte", {0x40, 'a', 0xC0, 0x00}, 8, "ends after 1"},
      {"literal run short of bytes", {0x80, 0x7F, 1, 2, 3}, 40, "ends after 0"},
      {"stream too short for the output", {0x00, 'a', 'b'}, 3, "ends after 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out(c.size);
    std::string error;
    EXPECT_FALSE(DecodePackedLz(c.stream, out, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(PackedRunsTest, RunsAndLiteralsDecode) {
  const LzCase cases[] = {
      {"literal of 1", {0x00, 9}, {9}},
      {"literal of 128", Cat({0x7F}, Repeat({4}, 128)), Repeat({4}, 128)},
      // c = 0x80 | unit - 1 << 5 | count - 1 >> 8, then count - 1 & 0xFF, then the unit.
      {"unit 1 written 3 times", {0x80, 0x02, 'k'}, {'k', 'k', 'k'}},
      {"unit 3 written twice", {0xC0, 0x01, 1, 2, 3}, {1, 2, 3, 1, 2, 3}},
      {"unit 4 written 8,192 times", {0xFF, 0xFF, 1, 2, 3, 4}, Repeat({1, 2, 3, 4}, 8192)},
      // Five bytes left and a unit of 2 written 10 times: cut to 2 units, then a literal.
      {"run cut to whole units", {0xA0, 0x09, 5, 6, 0x00, 7}, {5, 6, 5, 6, 7}},
      // A unit of 4 with 2 bytes left is cut to nothing; a literal follows.
      {"run cut to nothing", {0x00, 1, 0xE0, 0x05, 9, 9, 9, 9, 0x01, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out(c.expected.size(), 0xEE);
    std::string error;
    ASSERT_TRUE(DecodePackedRuns(c.stream, out, &error)) << error;
    EXPECT_EQ(out, c.expected);
  }
}

TEST(PackedRunsTest, RejectsInputThatEndsEarly) {
  const std::pair<const char*, Bytes> cases[] = {
      {"nothing", {}},
      {"run without its count", {0x80}},
      {"run without its unit", {0xE0, 0x00, 1, 2}},
      {"literal short of bytes", {0x05, 1, 2}},
  };
  for (const auto& [name, stream] : cases) {
    SCOPED_TRACE(name);
    Bytes out(6);
    std::string error;
    EXPECT_FALSE(DecodePackedRuns(stream, out, &error));
    EXPECT_NE(error.find("ends after"), std::string::npos) << error;
  }
}

TEST(PackedDeltaTest, AllOnesBecomeRampsThatWrap) {
  Bytes pixels(300 * 3, 1);
  UndoPackedDelta(pixels);
  for (size_t i = 0; i < pixels.size(); ++i) {
    ASSERT_EQ(pixels[i], static_cast<uint8_t>(i / 3 + 1)) << i;
  }
  EXPECT_EQ(pixels[254 * 3 + 2], 255);
  EXPECT_EQ(pixels[255 * 3], 0);
}

TEST(PackedDeltaTest, ChannelsKeepSeparateSums) {
  Bytes pixels = {10, 20, 30, 1, 2, 3, 0xFF, 0, 0xF0};
  UndoPackedDelta(pixels);
  EXPECT_EQ(pixels, (Bytes{10, 20, 30, 11, 22, 33, 10, 22, 0x11}));
}

TEST(PackedPictureTest, PlainEntryIsTheLzOutput) {
  // 2 x 1 pixels from a literal and a short match.
  const Bytes entry = Entry(0, 2, 1, {0x40, 'A', 0x02, 'B'});
  Surface out;
  std::string error;
  ASSERT_TRUE(DecodePackedPicture(entry, out, &error)) << error;
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(out.height, 1);
  EXPECT_EQ(Bytes(out.pixels.begin(), out.pixels.end()), (Bytes{'A', 'A', 'A', 'A', 'A', 'B'}));
}

TEST(PackedPictureTest, AllStagesRunInOrder) {
  // LZ gives the run-length stream {0xC0 0x03 1 1 1}: unit (1, 1, 1) four
  // times, which the delta stage turns into the ramps 1, 2, 3, 4.
  const Bytes lz = {0x00, 0xC0, 0x03, 1, 1, 1};
  const Bytes entry = Entry(kPackedRunLengthFlag | kPackedDeltaFlag, 2, 2, lz, 5);
  Surface out;
  std::string error;
  ASSERT_TRUE(DecodePackedPicture(entry, out, &error)) << error;
  EXPECT_EQ(Bytes(out.pixels.begin(), out.pixels.end()), (Bytes{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
  PackedPictureInfo info;
  ASSERT_TRUE(ReadPackedPictureInfo(entry, info, &error));
  EXPECT_TRUE(info.run_length);
  EXPECT_TRUE(info.delta);
  EXPECT_EQ(info.lz_length, 5u);
}

TEST(PackedPictureTest, BytesAfterTheCompressedDataAreIgnored) {
  Bytes entry = Entry(0, 1, 1, {0x00, 1, 2, 3});
  entry.insert(entry.end(), {0xDE, 0xAD});
  Surface out;
  ASSERT_TRUE(DecodePackedPicture(entry, out, nullptr));
  EXPECT_EQ(Bytes(out.pixels.begin(), out.pixels.end()), (Bytes{1, 2, 3}));
}

TEST(PackedPictureTest, RejectsBadHeaders) {
  const Bytes one_pixel = {0x00, 1, 2, 3};
  Bytes bpp4 = Entry(0, 1, 1, one_pixel);
  bpp4[3] = 4;
  Bytes long_l = Entry(0, 1, 1, one_pixel);
  long_l[4] = 5;
  const struct {
    const char* name;
    Bytes entry;
    const char* reason;
  } cases[] = {
      {"shorter than the header", Bytes(15, 0), "shorter than its header"},
      {"width 0", Entry(0, 0, 1, one_pixel), "outside 1..4096"},
      {"height 0", Entry(0, 1, 0, one_pixel), "outside 1..4096"},
      {"width 4097", Entry(0, 4097, 1, one_pixel), "outside 1..4096"},
      {"height 65535", Entry(0, 1, 65535, one_pixel), "outside 1..4096"},
      {"4 bytes a pixel", bpp4, "bytes per pixel"},
      {"L past the entry", long_l, "runs past the entry"},
      // 4096 x 4096 claimed from 4 bytes: refused before any allocation.
      {"huge picture from tiny data", Entry(0, 4096, 4096, one_pixel), "cannot fill"},
      {"run-length input far too long", Entry(kPackedRunLengthFlag, 1, 1, one_pixel, 0xFFFFFFFF),
       "far more than"},
      {"run-length input far too short", Entry(kPackedRunLengthFlag, 4096, 4096, one_pixel, 3),
       "cannot fill the picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface out(3, 3);
    out.pixels[0] = 42;
    std::string error;
    EXPECT_FALSE(DecodePackedPicture(c.entry, out, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.pixels[0], 42);
  }
}

// An LZ stream of `literals` followed by far matches of 4,096 bytes from
// `distance` back, as many as it takes to give `length` bytes.
Bytes RepeatingLz(const Bytes& literals, size_t distance, size_t length) {
  std::vector<bool> codes(literals.size(), false);
  Bytes items;
  for (const uint8_t b : literals) items.push_back(b);
  for (size_t made = literals.size(); made < length; made += 4096) codes.push_back(true);
  Bytes stream;
  size_t literal = 0;
  for (size_t i = 0; i < codes.size(); i += 8) {
    uint8_t control = 0;
    for (size_t k = 0; k < 8 && i + k < codes.size(); ++k) control |= codes[i + k] ? 0x80 >> k : 0;
    stream.push_back(control);
    for (size_t k = 0; k < 8 && i + k < codes.size(); ++k) {
      if (!codes[i + k]) {
        stream.push_back(items[literal++]);
        continue;
      }
      const size_t d = distance - 1;
      stream.insert(stream.end(), {static_cast<uint8_t>(0xC0 | (d >> 8)), static_cast<uint8_t>(d), 0xFF});
    }
  }
  return stream;
}

// A plain black picture in the fewest bytes the format allows: runs of
// 8,192 four-byte units, their run codes repeated by long LZ matches.
Bytes PlainPicture(int width, int height) {
  const size_t pixels = static_cast<size_t>(width) * height * 3;
  const size_t lz_length = (pixels + 32767) / 32768 * 6;
  const Bytes lz = RepeatingLz({0xFF, 0xFF, 0, 0, 0, 0}, 6, lz_length);
  return Entry(kPackedRunLengthFlag, width, height, lz, static_cast<uint32_t>(lz_length));
}

TEST(PackedPictureTest, DecodedBytesStayWithinThePictureBudget) {
  // 4096 x 4096 black needs 50,331,648 bytes of pixels and 9,216 of LZ
  // output: it may decode from an entry of 50,340,864 / 512 bytes on.
  const uint64_t big_cost = uint64_t{4096} * 4096 * 3 + 9216;
  auto padded = [](Bytes entry, uint64_t size) {
    entry.resize(size, 0);
    return entry;
  };
  // 1000 x 600 (1.8 MB) whose run-length input is 5.3 MB of one-byte literals.
  const Bytes long_run_input = Entry(kPackedRunLengthFlag, 1000, 600, RepeatingLz({0}, 1, 5'300'000), 5'300'000);
  const struct {
    const char* name;
    Bytes entry;
    const char* reason;  ///< "" when it decodes
  } cases[] = {
      {"a plain picture of four screens less a little packs tiny and decodes", PlainPicture(1600, 1190), ""},
      {"a plain 4096 x 4096 picture from a few hundred bytes", PlainPicture(4096, 4096), "may cost"},
      {"a run-length input far larger than the pixels counts too", long_run_input, "may cost"},
      {"the same picture padded to its allowance decodes", padded(PlainPicture(4096, 4096), big_cost / 512), ""},
      {"one byte short of it does not", padded(PlainPicture(4096, 4096), big_cost / 512 - 1), "may cost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface out;
    std::string error;
    PackedPictureInfo info;
    const bool expected = c.reason[0] == 0;
    EXPECT_EQ(ReadPackedPictureInfo(c.entry, info, &error), expected) << error;
    EXPECT_EQ(DecodePackedPicture(c.entry, out, &error), expected) << error;
    if (!expected) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    } else {
      EXPECT_TRUE(std::all_of(out.pixels.begin(), out.pixels.end(), [](uint8_t b) { return b == 0; }));
    }
  }
}

TEST(PackedPictureTest, EveryTruncationFailsCleanly) {
  // 4 x 2 pixels through all three stages; cutting the entry anywhere before
  // its end must fail (header checks or data ending early), never crash.
  const Bytes lz = {0x00, 0xC0, 0x07, 1, 1, 1};
  const Bytes entry = Entry(kPackedRunLengthFlag | kPackedDeltaFlag, 4, 2, lz, 5);
  Surface full;
  std::string error;
  ASSERT_TRUE(DecodePackedPicture(entry, full, &error)) << error;
  for (size_t cut = 0; cut < entry.size(); ++cut) {
    SCOPED_TRACE(cut);
    Bytes damaged(entry.begin(), entry.begin() + cut);
    // Keep L honest where the header survives, so the data itself runs short.
    if (cut >= 8) {
      const uint32_t l = static_cast<uint32_t>(cut >= 16 ? cut - 16 : 0);
      for (int i = 0; i < 4; ++i) damaged[4 + i] = static_cast<uint8_t>(l >> (8 * i));
    }
    Surface out;
    EXPECT_FALSE(DecodePackedPicture(damaged, out, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PackedPictureTest, InfoReadsTheHeaderOnly) {
  const Bytes entry = Entry(kPackedDeltaFlag, 640, 480, Bytes(700, 0));
  PackedPictureInfo info;
  std::string error;
  ASSERT_TRUE(ReadPackedPictureInfo(entry, info, &error)) << error;
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.bytes_per_pixel, 3);
  EXPECT_FALSE(info.run_length);
  EXPECT_TRUE(info.delta);
  EXPECT_EQ(info.compressed_length, 700u);
  EXPECT_EQ(info.lz_length, 640u * 480 * 3);
}

}  // namespace
}  // namespace tallow
