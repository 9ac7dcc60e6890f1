/*
 * Checks the byte layouts that BuildVariableArchive and BuildFixedArchive produce, and that both
 * refuse names they cannot store. Each archive starts with little-endian 32-bit fields, which
 * U32At reads back. One record per entry follows, and then the entries' data in order.
 */
#include "resources/archive_writer.h"

#include <gtest/gtest.h>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::Bytes;

// Reads a little-endian 32-bit value. The top byte is cast before the shift by 24, so a byte of
// 0x80 or more does not shift into the sign bit of an int.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(ArchiveWriter, VariableLayoutIsByteExact) {
  std::vector<uint8_t> out;
  ASSERT_TRUE(BuildVariableArchive({{"abcde", Bytes("12")}, {"f", Bytes("3")}}, 0, out, nullptr));
  // Width: longest name 5 + NUL = 6, rounded up to 8. Records of 16 bytes from offset 8; data at 40.
  ASSERT_EQ(out.size(), 8u + 2 * 16 + 3);
  EXPECT_EQ(U32At(out, 0), 2u);
  EXPECT_EQ(U32At(out, 4), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[8]), 8), std::string("abcde\0\0\0", 8));
  EXPECT_EQ(U32At(out, 16), 40u);
  EXPECT_EQ(U32At(out, 20), 2u);
  // The second record starts at 8 + 16 = 24. Past its 8-byte name come its data offset, 40 + 2 =
  // 42, and its size, 1.
  EXPECT_EQ(U32At(out, 24 + 8), 42u);
  EXPECT_EQ(U32At(out, 24 + 12), 1u);
  EXPECT_EQ(std::string(out.begin() + 40, out.end()), "123");
}

TEST(ArchiveWriter, FixedLayoutIsByteExact) {
  std::vector<uint8_t> out;
  ASSERT_TRUE(BuildFixedArchive({{"main", Bytes("xyz")}}, out, nullptr));
  // One 64-byte record follows the 4-byte count. It holds a 56-byte name field, the data offset 4
  // + 64 = 68 at +56, and the size at +60.
  ASSERT_EQ(out.size(), 4u + 64 + 3);
  EXPECT_EQ(U32At(out, 0), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[4]), 5), std::string("main\0", 5));
  EXPECT_EQ(U32At(out, 4 + 56), 68u);
  EXPECT_EQ(U32At(out, 4 + 60), 3u);
}

TEST(ArchiveWriter, RefusesNamesThatDoNotFit) {
  struct Case {
    const char* label;
    bool fixed;
    int width;
    std::string name;
    bool ok;
  };
  // A fixed name and its NUL must fit in 56 bytes, so 55 characters fit and 56 do not. A variable
  // width must likewise hold the name plus its NUL.
  const Case cases[] = {
      {"fixed, 55 bytes", true, 0, std::string(55, 'a'), true},
      {"fixed, 56 bytes", true, 0, std::string(56, 'a'), false},
      {"fixed, NUL inside", true, 0, std::string("a\0b", 3), false},
      {"variable, name fills the width", false, 4, "abcd", false},
      {"variable, name and NUL fit", false, 5, "abcd", true},
      {"variable, negative width", false, -1, "a", false},
      {"variable, NUL inside", false, 0, std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) {
    // The output starts non-empty so that a refused build is seen to clear it.
    std::vector<uint8_t> out = {1};
    std::string error;
    const std::vector<ArchiveEntrySource> entries = {{c.name, Bytes("d")}};
    const bool ok = c.fixed ? BuildFixedArchive(entries, out, &error) : BuildVariableArchive(entries, c.width, out, &error);
    EXPECT_EQ(ok, c.ok) << c.label;
    EXPECT_EQ(error.empty(), c.ok) << c.label;
    if (!c.ok) {
      EXPECT_TRUE(out.empty()) << c.label;
    }
  }
}

}  // namespace
}  // namespace tallow
