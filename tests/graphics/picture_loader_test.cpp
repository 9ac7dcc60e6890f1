// LoadPicture: the archive order (JPEG first, then packed archives 3, 2, 1),
// names in any case, and damaged entries treated as missing.
#include "graphics/picture_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "graphics/packed_picture_encoder.h"
#include "resources/archive_writer.h"
#include "tests/graphics/jpeg_test_support.h"

namespace tallow {
namespace {

using test::EncodeJpeg;

// Each pixel takes three bytes, stored in blue, green, red order. So the loop steps by 3 and
// writes b, g, r into one pixel at a time.
Surface Solid(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  Surface s(w, h);
  for (size_t i = 0; i < s.pixels.size(); i += 3) {
    s.pixels[i] = b;
    s.pixels[i + 1] = g;
    s.pixels[i + 2] = r;
  }
  return s;
}

class PictureLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs the writable buffer that
    // pattern.data() gives. The directory it creates is removed with everything in it by TearDown.
    std::string pattern = (std::filesystem::temp_directory_path() / "tallow-pic-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes a variable-format archive of `entries` and reads its index into `index`.
  void Archive(const std::string& file, const std::vector<ArchiveEntrySource>& entries, ArchiveIndex& index) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A fatal assertion inside this helper returns only from Archive, not from the test body that
    // called it.
    ASSERT_TRUE(BuildVariableArchive(entries, 0, bytes, &error)) << error;
    const std::string path = dir_ + "/" + file;
    // The temporary ofstream is flushed and closed at the end of this statement, before
    // ReadArchiveIndex opens the same path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    index = ReadArchiveIndex(path, IndexFormat::Variable);
  }

  std::string dir_;
  ArchiveSet archives_;
};

TEST_F(PictureLoaderTest, LooksInTheJpegArchiveThenTheHighestPackedArchive) {
  const Surface red = Solid(4, 2, 0, 0, 255);
  const Surface green = Solid(4, 2, 0, 255, 0);
  const Surface blue = Solid(4, 2, 255, 0, 0);
  // gra[0] holds all three names in red, gra[1] repeats BG02 and BG03 in green, and the JPEG
  // archive holds only BG03 in blue. So each name's colour shows which archive won.
  Archive("qz_gra.tlw", {{"BG01", EncodePackedPicture(red)}, {"BG02", EncodePackedPicture(red)},
                         {"BG03", EncodePackedPicture(red)}}, archives_.gra[0]);
  Archive("qz_gra2.tlw", {{"BG02", EncodePackedPicture(green)}, {"BG03", EncodePackedPicture(green)}},
          archives_.gra[1]);
  Archive("qz_gjp.tlw", {{"BG03", EncodeJpeg(blue)}}, archives_.gjp);

  const struct {
    const char* name;
    uint8_t b, g, r;
  } cases[] = {{"bg01", 0, 0, 255}, {"Bg02", 0, 255, 0}, {"BG03", 255, 0, 0}};
  for (const auto& c : cases) {
    // The surface starts at 800x600, so the 4x2 checks show that LoadPicture replaced its size as
    // well as its pixels.
    Surface s(800, 600);
    ASSERT_TRUE(LoadPicture(archives_, c.name, s)) << c.name;
    EXPECT_EQ(s.width, 4) << c.name;
    EXPECT_EQ(s.height, 2) << c.name;
    // A tolerance of 3 per byte absorbs JPEG's lossy coding of the blue picture.
    EXPECT_NEAR(s.pixels[0], c.b, 3) << c.name;
    EXPECT_NEAR(s.pixels[1], c.g, 3) << c.name;
    EXPECT_NEAR(s.pixels[2], c.r, 3) << c.name;
  }
}

TEST_F(PictureLoaderTest, MissingAndDamagedPicturesLeaveTheSurfaceAlone) {
  std::vector<uint8_t> truncated = EncodePackedPicture(Solid(64, 64, 1, 2, 3));
  // Halving the encoded bytes yields a picture cut off mid-stream. JUNK and BADJPEG are short byte
  // runs that cannot decode.
  truncated.resize(truncated.size() / 2);
  Archive("qz_gra.tlw", {{"HALF", truncated}, {"JUNK", {1, 2, 3}}}, archives_.gra[0]);
  Archive("qz_gjp.tlw", {{"BADJPEG", {0xFF, 0xD8, 0xFF, 0x00, 0x12}}}, archives_.gjp);
  for (const char* name : {"NOSUCH", "HALF", "JUNK", "BADJPEG"}) {
    Surface s = Solid(3, 3, 9, 9, 9);
    // Failed loads may report to stderr. The capture keeps that out of the test output, and it is
    // read back before the next iteration starts a new one.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadPicture(archives_, name, s)) << name;
    testing::internal::GetCapturedStderr();
    // The 3x3 size and the byte 9 set by Solid show that a failed load wrote nothing into the
    // surface.
    EXPECT_EQ(s.width, 3) << name;
    EXPECT_EQ(s.pixels[0], 9) << name;
  }
}

}  // namespace
}  // namespace tallow
