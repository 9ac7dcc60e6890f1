// The JPEG decoder: real baseline and progressive pictures, and the limits
// on sides, decoded bytes per entry byte and scans that keep hostile files
// from holding the player for minutes or taking gigabytes.
#include "graphics/jpeg_picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/graphics/jpeg_test_support.h"

namespace tallow {
namespace {

using test::EmptyScansJpeg;
using test::EncodeJpeg;

Surface Gradient(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.Row(y) + x * 3;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x + y);
    }
  }
  return s;
}

TEST(JpegPictureTest, RealPicturesDecodeWithinTheLimits) {
  const Surface source = Gradient(320, 240);
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive, ten scans" : "baseline");
    Surface out;
    std::string error;
    ASSERT_TRUE(DecodeJpegPicture(EncodeJpeg(source, progressive), out, &error)) << error;
    ASSERT_EQ(out.width, 320);
    ASSERT_EQ(out.height, 240);
    EXPECT_NEAR(out.Row(100)[3 * 200 + 0], 200, 6);
    EXPECT_NEAR(out.Row(100)[3 * 200 + 1], 100, 6);
  }
  // Hand-made files of empty scans decode too while they stay in bounds.
  Surface out;
  std::string error;
  ASSERT_TRUE(DecodeJpegPicture(EmptyScansJpeg(64, 48, kMaxJpegScans), out, &error)) << error;
  EXPECT_EQ(out.width, 64);
}

TEST(JpegPictureTest, HostileFilesAreRefusedBeforeTheyCost) {
  // A 4097-wide header, a 4096 x 4096 header of a hundred bytes (a 50 MB
  // picture, and 100 MB of coefficients in progressive mode, from nothing)
  // and a small picture of more scans than any encoder writes.
  const struct {
    const char* name;
    std::vector<uint8_t> entry;
    const char* reason;
  } cases[] = {
      {"a side above 4096", EmptyScansJpeg(4097, 16, 1), "outside 1..4096"},
      {"a huge picture from a header alone", EmptyScansJpeg(4096, 4096, 1), "may cost"},
      {"3,000 empty scans", EmptyScansJpeg(256, 256, 3000), "more than 64 scans"},
      {"one scan past the limit", EmptyScansJpeg(64, 48, kMaxJpegScans + 1), "more than 64 scans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface out(3, 3);
    out.pixels[0] = 42;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DecodeJpegPicture(c.entry, out, &error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.pixels[0], 42);
  }
}

TEST(JpegPictureTest, LargePicturesNeedEntriesOfMatchingSize) {
  // 1600 x 1200 is exactly the free allowance: any entry may decode to it.
  // 2048 x 2048 (12.6 MB) needs 24,576 bytes of entry; padding after the end
  // of the picture counts, as it is read and held like any other byte.
  std::vector<uint8_t> big = EmptyScansJpeg(2048, 2048, 1);
  const size_t needed = size_t{2048} * 2048 * 3 / kMaxPictureExpansion;
  const struct {
    const char* name;
    std::vector<uint8_t> entry;
    bool decodes;
  } cases[] = {
      {"four screens from a header", EmptyScansJpeg(1600, 1200, 1), true},
      {"2048 x 2048 from a header", big, false},
      {"2048 x 2048 from an entry of its allowance", [&] { auto e = big; e.resize(needed, 0); return e; }(), true},
      {"one byte short of it", [&] { auto e = big; e.resize(needed - 1, 0); return e; }(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface out;
    std::string error;
    EXPECT_EQ(DecodeJpegPicture(c.entry, out, &error), c.decodes) << error;
  }
}

}  // namespace
}  // namespace tallow
