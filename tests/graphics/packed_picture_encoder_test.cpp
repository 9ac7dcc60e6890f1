// The packed-picture encoder: everything it writes decodes back exactly, the
// stage choice is the smallest, and the LZ coder uses every item form.
#include "graphics/packed_picture_encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics/packed_picture.h"

namespace tallow {
namespace {

using Bytes = std::vector<uint8_t>;

// Advances `state` in place with the 13/17/5 xorshift steps and returns the new value, so each
// fixed seed gives the same sequence and every picture and buffer below is the same on each run; a
// zero state would stay zero, and every seed here is nonzero.
uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Calls `colour` once per pixel, rows in order and left to right within a row, with a pointer to
// that pixel's three bytes; the stateful painters below rely on this order to give the same
// picture on each call.
Surface Paint(int width, int height, const std::function<void(int, int, uint8_t*)>& colour) {
  Surface s(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) colour(x, y, s.Row(y) + x * 3);
  }
  return s;
}

// Every pixel is the same colour, which suits the run-length and LZ stages best.
Surface Flat(int w, int h) {
  return Paint(w, h, [](int, int, uint8_t* p) { p[0] = 40, p[1] = 90, p[2] = 200; });
}
// One random draw per pixel, its low three bytes as the channels: data that no stage can shrink.
Surface Noise(int w, int h) {
  uint32_t state = 12345;
  return Paint(w, h, [&](int, int, uint8_t* p) {
    const uint32_t r = NextRandom(state);
    p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(r >> 8), p[2] = static_cast<uint8_t>(r >> 16);
  });
}
Surface Gradient(int w, int h) {
  // Smooth but never repeating: the delta stage's case.
  return Paint(w, h, [](int x, int y, uint8_t* p) {
    // The uint8_t casts wrap the channels, so for example x = 100, y = 0 gives 10,000 / 97 = 103
    // in the first channel.
    p[0] = static_cast<uint8_t>((x * x + 3 * y * y) / 97), p[1] = static_cast<uint8_t>(x * 3 + y * 5),
    p[2] = static_cast<uint8_t>((x * y) / 13);
  });
}
// The left third is flat, the upper right a ramp and the lower right noise, so a single picture
// needs runs, deltas and literals together; below a width of 3, w / 3 is 0 and no flat part
// appears.
Surface Mixed(int w, int h) {
  uint32_t state = 777;
  return Paint(w, h, [&](int x, int y, uint8_t* p) {
    if (x < w / 3) {
      p[0] = 10, p[1] = 20, p[2] = 30;
    } else if (y < h / 2) {
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x + y);
    } else {
      const uint32_t r = NextRandom(state);
      p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(r >> 8), p[2] = static_cast<uint8_t>(r >> 16);
    }
  });
}

// Decoding must succeed and give back the same size and every pixel byte.
void ExpectDecodesTo(const Bytes& entry, const Surface& picture) {
  Surface out;
  std::string error;
  ASSERT_TRUE(DecodePackedPicture(entry, out, &error)) << error;
  EXPECT_EQ(out.width, picture.width);
  EXPECT_EQ(out.height, picture.height);
  EXPECT_TRUE(out.pixels == picture.pixels);
}

TEST(PackedPictureEncoderTest, EveryStageCombinationRoundTrips) {
  const struct {
    const char* name;
    Surface picture;
  } cases[] = {
      {"1 x 1", Noise(1, 1)},
      {"2 x 1 flat", Flat(2, 1)},
      {"flat 64 x 64", Flat(64, 64)},
      {"noise 37 x 11", Noise(37, 11)},
      {"gradient 101 x 33", Gradient(101, 33)},
      {"mixed 203 x 75", Mixed(203, 75)},
      {"tall 1 x 300", Gradient(1, 300)},
      // Long enough for matches of 4,096 and distances of 16,384.
      {"flat 800 x 30", Flat(800, 30)},
      {"mixed 800 x 40", Mixed(800, 40)},
  };
  // Each pair is {run_length, delta}, covering all four stage settings.
  const PackedPictureStages combos[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t smallest = SIZE_MAX;
    for (const auto& stages : combos) {
      SCOPED_TRACE(std::string("run_length ") + (stages.run_length ? "on" : "off") + ", delta " +
                   (stages.delta ? "on" : "off"));
      const Bytes entry = EncodePackedPicture(c.picture, stages);
      ASSERT_GE(entry.size(), kPackedHeaderSize);
      // Byte 2 of the entry holds the stage flags, and it must name exactly the stages that were
      // asked for.
      EXPECT_EQ(entry[2], (stages.run_length ? kPackedRunLengthFlag : 0) | (stages.delta ? kPackedDeltaFlag : 0));
      ExpectDecodesTo(entry, c.picture);
      smallest = std::min(smallest, entry.size());
    }
    // With no stages given, the encoder's choice must be as small as the best of the four settings
    // tried by hand.
    const Bytes best = EncodePackedPicture(c.picture);
    EXPECT_EQ(best.size(), smallest);
    ExpectDecodesTo(best, c.picture);
  }
}

TEST(PackedPictureEncoderTest, EveryWidthUpToSeventeenRoundTrips) {
  for (int width = 1; width <= 17; ++width) {
    SCOPED_TRACE(width);
    // Nine rows at each narrow width exercise row lengths that do not fill whole groups.
    const Surface picture = Mixed(width, 9);
    ExpectDecodesTo(EncodePackedPicture(picture), picture);
  }
}

TEST(PackedPictureEncoderTest, StagesPayWhereTheyShould) {
  const Surface flat = Flat(800, 600);
  const Bytes flat_entry = EncodePackedPicture(flat);
  // 800 x 600 x 3 is 1,440,000 pixel bytes, so the entry must stay under 7,200 bytes.
  EXPECT_LT(flat_entry.size(), flat.pixels.size() / 200);

  // A smooth picture costs much less with differences than without.
  const Surface smooth = Gradient(256, 256);
  // The delta stage alone must more than halve the size of the entry.
  EXPECT_LT(EncodePackedPicture(smooth, {false, true}).size() * 2,
            EncodePackedPicture(smooth, {false, false}).size());
  EXPECT_TRUE(EncodePackedPicture(smooth)[2] & kPackedDeltaFlag);

  // Noise cannot shrink; literal runs keep the overhead to a few percent.
  const Surface noise = Noise(200, 200);
  // 200 x 200 noise is 120,000 bytes, so the bound is 124,800.
  EXPECT_LT(EncodePackedPicture(noise).size(), noise.pixels.size() * 104 / 100);
}

TEST(PackedPictureEncoderTest, RefusesPicturesTheFormatCannotHold) {
  Surface wrong_size(4, 4);
  wrong_size.pixels.pop_back();
  // Zero width, zero height, a width above 8,192 and a pixel buffer one byte short of 4 x 4 x 3 =
  // 48 must each give an empty entry with any stages.
  const Surface cases[] = {Surface(0, 5), Surface(5, 0), Surface(8193, 1), wrong_size};
  for (const auto& picture : cases) {
    EXPECT_TRUE(EncodePackedPicture(picture).empty());
    EXPECT_TRUE(EncodePackedPicture(picture, {true, true}).empty());
  }
}

// Names the item forms of an LZ stream producing `size` bytes.
std::map<std::string, int> CountItemForms(const Bytes& stream, size_t size) {
  // Reads control bytes high bit first, eight items to each byte; a clear bit is one literal byte.
  std::map<std::string, int> forms;
  size_t in = 0;
  size_t out = 0;
  unsigned control = 0;
  int items = 0;
  // Stopping at `size` output bytes leaves the unused bits of the last control byte unread.
  while (out < size) {
    if (items == 0) control = stream.at(in++), items = 8;
    const bool code = control & 0x80;
    control <<= 1, --items;
    if (!code) {
      ++forms["literal"], ++in, ++out;
      continue;
    }
    const unsigned u = stream.at(in++);
    // Bit 7 clear with low bits 3 is a literal run of (u >> 2) + 9 bytes, so 0x03 is 9 and 0x7F is
    // 40.
    if (!(u & 0x80) && (u & 3) == 3) {
      const size_t n = (u >> 2) + 9;
      ++forms["literal run " + std::string(n == 9 ? "of 9" : n == 40 ? "of 40" : "between")];
      in += n, out += n;
    } else if (!(u & 0x80)) {
      ++forms["short match"], out += (u & 3) + 2;
    } else if (!(u & 0x40)) {
      ++forms["near match"], out += (stream.at(in++) & 15) + 3;
    } else {
      // In the far form the distance's low byte comes first, so the length byte is the second byte
      // after u.
      const unsigned n = stream.at(in + 1);
      in += 2;
      // Length bytes 253 to 255 stand for 256, 1,024 and 4,096, and any other byte for n + 3, so
      // 252 gives 255.
      const size_t length = n == 255 ? 4096 : n == 254 ? 1024 : n == 253 ? 256 : n + 3;
      ++forms[length >= 256 ? "far match " + std::to_string(length) : "far match up to 255"];
      out += length;
    }
  }
  return forms;
}

TEST(PackedPictureEncoderTest, LzUsesEveryItemForm) {
  uint32_t state = 99;
  Bytes data;
  auto noise = [&](size_t n) {
    for (size_t i = 0; i < n; ++i) data.push_back(static_cast<uint8_t>(NextRandom(state)));
  };
  auto copy_back = [&](size_t distance, size_t length) {
    for (size_t i = 0; i < length; ++i) data.push_back(data[data.size() - distance]);
  };
  // 10,000 random bytes hold no repeats, so only literals and long literal runs can cover them.
  noise(10000);  // literal runs of 40
  data.insert(data.end(), 50, 0xA5);
  noise(9);  // a literal run of 9 between two matches
  copy_back(60, 20);
  copy_back(20, 4);  // short match
  noise(7);
  copy_back(600, 12);  // near match
  noise(5);
  copy_back(9000, 100);  // far match within 255
  noise(20);
  data.insert(data.end(), 4096 + 1024 + 256 + 2, 0x5A);  // far matches of 4,096, 1,024 and 256
  noise(30);
  // The LZ stream must decode back to exactly the input when the output is sized to the data.
  const Bytes stream = EncodePackedLz(data);
  Bytes decoded(data.size());
  std::string error;
  ASSERT_TRUE(DecodePackedLz(stream, decoded, &error)) << error;
  ASSERT_TRUE(decoded == data);
  const auto forms = CountItemForms(stream, data.size());
  for (const char* form : {"literal", "literal run of 9", "literal run of 40", "short match", "near match",
                           "far match up to 255", "far match 256", "far match 1024", "far match 4096"}) {
    EXPECT_GT(forms.count(form), 0u) << form;
  }
}

// The input is 42,920 bytes: a random head, 40,000 sevens, repeated units of 2, 3 and 4 bytes and
// a random tail, which must pack into fewer than 400 run-length bytes.
TEST(PackedPictureEncoderTest, RunsAndDeltasInvertTheirDecoders) {
  uint32_t state = 5;
  Bytes data;
  for (int i = 0; i < 20; ++i) data.push_back(static_cast<uint8_t>(NextRandom(state)));
  data.insert(data.end(), 40000, 7);  // more than one run of 8,192 units
  for (int i = 0; i < 300; ++i) data.insert(data.end(), {1, 2});
  for (int i = 0; i < 300; ++i) data.insert(data.end(), {1, 2, 3});
  for (int i = 0; i < 300; ++i) data.insert(data.end(), {1, 2, 3, 4});
  for (int i = 0; i < 200; ++i) data.push_back(static_cast<uint8_t>(NextRandom(state)));
  const Bytes runs = EncodePackedRuns(data);
  EXPECT_LT(runs.size(), 400u);
  Bytes decoded(data.size());
  std::string error;
  ASSERT_TRUE(DecodePackedRuns(runs, decoded, &error)) << error;
  EXPECT_TRUE(decoded == data);

  Bytes deltas = data;
  // Applying the delta stage and then undoing it must give back the bytes unchanged.
  ApplyPackedDelta(deltas);
  UndoPackedDelta(deltas);
  EXPECT_TRUE(deltas == data);
}

}  // namespace
}  // namespace tallow
