// Bit layout of the flag arrays and the bounds of the string variables.
#include "script/variables.h"

#include <gtest/gtest.h>

#include <string>

namespace tallow {
namespace {

TEST(BitArrayTest, StoresBitNAtByteNDiv8LeastSignificantFirst) {
  BitArray<20> bits;
  bits.Set(0);
  bits.Set(9);
  bits.Set(19);
  EXPECT_EQ(bits.bytes().size(), 3u);
  EXPECT_EQ(bits.bytes()[0], 0x01);
  EXPECT_EQ(bits.bytes()[1], 0x02);
  EXPECT_EQ(bits.bytes()[2], 0x08);
  EXPECT_TRUE(bits.Test(9));
  EXPECT_FALSE(bits.Test(8));

  bits.Clear(9);
  bits.Assign(10, true);
  EXPECT_EQ(bits.bytes()[1], 0x04);
  bits.ClearAll();
  EXPECT_FALSE(bits.Test(0));
}

TEST(BitArrayTest, IgnoresIndicesOutsideTheArray) {
  BitArray<10000> bits;
  for (int index : {-1, -100000, 10000, 10007, 1 << 30}) {
    bits.Set(index);
    EXPECT_FALSE(bits.Test(index)) << index;
  }
  for (uint8_t byte : bits.bytes()) ASSERT_EQ(byte, 0);

  bits.Set(9999);
  bits.Clear(10000);
  EXPECT_TRUE(bits.Test(9999));
}

TEST(VariablesTest, StringsAreBoundedAndKeepWholeCharacters) {
  Variables vars;
  vars.SetString(2, "\x82\xa0\x82\xa2");  // two full-width characters
  EXPECT_EQ(vars.String(2), "\x82\xa0\x82\xa2");

  vars.SetString(3, std::string(100, 'x'));
  EXPECT_EQ(vars.String(3), std::string(63, 'x'));

  // 62 single bytes then a two-byte character: it would need bytes 63 and 64,
  // so it is left out rather than cut in half.
  vars.SetString(4, std::string(62, 'a') + "\x82\xa0");
  EXPECT_EQ(vars.String(4), std::string(62, 'a'));

  // A lead byte without its trail byte is not kept; text after a NUL neither.
  vars.SetString(5, std::string("ab\x82", 3));
  EXPECT_EQ(vars.String(5), "ab");
  vars.SetString(6, std::string("ab\0cd", 5));
  EXPECT_EQ(vars.String(6), "ab");

  // Replacing a long string with a short one leaves nothing of the old one.
  vars.SetString(3, "z");
  EXPECT_EQ(vars.String(3), "z");
}

TEST(VariablesTest, StringIndicesOutsideZeroToNineAreIgnored) {
  Variables vars;
  for (int i : {-1, 10, 1000}) {
    vars.SetString(i, "x");
    EXPECT_EQ(vars.String(i), "") << i;
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(vars.String(i), "") << i;
}

}  // namespace
}  // namespace tallow
