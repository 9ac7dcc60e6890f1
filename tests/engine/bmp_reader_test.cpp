// The panic picture's BMP reader: round trips with the writer, top-down
// rows, and every kind of damaged file refused with its reason.
#include "engine/bmp_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/bmp_file.h"

namespace tallow {
namespace {

// Byte i holds i * 7 + 3 (byte 0 is 3, byte 1 is 10), so swapped or shifted rows show up as
// mismatches.
Surface Pattern(int w, int h) {
  Surface s(w, h);
  for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint8_t>(i * 7 + 3);
  return s;
}

// Writes v little-endian, low byte first; -2 becomes FE FF FF FF.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(BmpReader, ReadsWhatTheWriterWritesWithPaddedRows) {
  const Surface picture = Pattern(5, 3);  // 15 bytes a row, padded to 16
  Surface out;
  std::string error;
  ASSERT_TRUE(DecodeBmp24(EncodeBmp(picture), out, error)) << error;
  EXPECT_EQ(out.width, 5);
  EXPECT_EQ(out.height, 3);
  EXPECT_EQ(out.pixels, picture.pixels);
}

TEST(BmpReader, ANegativeHeightMeansRowsFromTheTop) {
  const Surface picture = Pattern(4, 2);
  std::vector<uint8_t> bytes = EncodeBmp(picture);
  // Offset 22 is the height field of the standard BMP info header, and a negative height marks
  // rows stored top-down.
  PutU32(bytes, 22, static_cast<uint32_t>(-2));
  Surface out;
  std::string error;
  ASSERT_TRUE(DecodeBmp24(bytes, out, error)) << error;
  // The writer stores rows bottom-up, so once the file claims top-down, the first stored row (the
  // picture's row 1) becomes the output's row 0; 12 bytes cover 4 pixels.
  EXPECT_TRUE(std::equal(out.Row(0), out.Row(0) + 12, picture.Row(1)));
}

TEST(BmpReader, DamagedFilesAreRefusedAndLeaveTheSurfaceAlone) {
  const std::vector<uint8_t> good = EncodeBmp(Pattern(5, 3));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Copies the good file and overwrites width bytes at offset at, little-endian, so each case
  // damages exactly one header field.
  auto with = [&good](size_t at, uint32_t v, size_t width = 4) {
    std::vector<uint8_t> b = good;
    for (size_t i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  const Case cases[] = {
      {"empty", {}, "too short"},
      {"not a BMP", with(0, 0x5A5A, 2), "not a BMP"},
      {"an old header", with(14, 12), "unsupported BMP header"},
      {"8 bits a pixel", with(28, 8, 2), "only 24-bit"},
      {"compressed", with(30, 1), "compressed"},
      {"no width", with(18, 0), "size out of range"},
      {"too wide", with(18, 100000), "size out of range"},
      {"too high", with(22, 0x80000000u), "size out of range"},
      {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 2), "cut short"},
      {"pixels past the end", with(10, 0xFFFFFFF0u), "cut short"},
  };
  for (const Case& c : cases) {
    // The surface starts as 1 x 1, so a width still 1 after the refusal shows a failed decode
    // leaves it untouched.
    Surface out(1, 1);
    std::string error;
    EXPECT_FALSE(DecodeBmp24(c.bytes, out, error)) << c.name;
    // Only a substring of the error is required, so wording around the reason may change.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(out.width, 1) << c.name;
  }
}

}  // namespace
}  // namespace tallow
