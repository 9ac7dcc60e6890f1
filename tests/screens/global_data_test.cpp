/*
 * Tests the save-data codec for the global block: the check value against an independent bitwise
 * CRC, the byte offset each field lands at, round trips, and refusal of wrong sizes or damaged
 * bytes. It also tests the OR merge of a file into memory, telling an earlier installation's file
 * from ours and from junk, and the fixed-size recollection record. The helpers encode into a
 * vector of exactly kGlobalDataBytes and read little-endian words back, so each test compares raw
 * bytes with the layout it expects.
 */
#include "screens/global_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tallow {
namespace {

// The check value computed bit by bit, without a table: the independent
// reference for the table-driven one.
uint32_t BitwiseCrc(std::span<const uint8_t> bytes, uint32_t value) {
  // Each byte is folded into the low end of the running value, then shifted out one bit at a time,
  // eight shifts per byte.
  for (const uint8_t byte : bytes) {
    value ^= byte;
    // 0u - (value & 1u) is all ones when the bit shifted out is 1 and zero otherwise, so the
    // polynomial is XORed in only after a 1, with no branch.
    for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1u)));
  }
  // No final inversion is applied here; the first test adds one itself to compare against the
  // standard CRC-32 result.
  return value;
}

std::vector<uint8_t> Encoded(const GlobalData& data) {
  // EncodeGlobalData takes a fixed-extent span, so the vector must already hold kGlobalDataBytes
  // before it is written.
  std::vector<uint8_t> bytes(kGlobalDataBytes);
  EncodeGlobalData(data, std::span<uint8_t, kGlobalDataBytes>(bytes.data(), kGlobalDataBytes));
  return bytes;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  // Little-endian read; the top byte is cast before its shift so a value of 0x80 or more is not
  // shifted into the sign bit of a promoted int.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(GlobalDataCheck, MatchesTheBitwiseCrcFromTheFixedStart) {
  const std::string text = "123456789";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // The reference is the standard CRC-32 when started and finished the standard way.
  ASSERT_EQ(BitwiseCrc(bytes, 0xFFFFFFFFu) ^ 0xFFFFFFFFu, 0xCBF43926u);
  EXPECT_NE(kGlobalDataCheckStart, 0u);
  // The table-driven check starts from kGlobalDataCheckStart and applies no final XOR, so on no
  // bytes it returns the start unchanged.
  EXPECT_EQ(GlobalDataCheck(bytes), BitwiseCrc(bytes, kGlobalDataCheckStart));
  EXPECT_EQ(GlobalDataCheck({}), kGlobalDataCheckStart);
}

TEST(GlobalDataCodec, BlocksAtTheirOffsetsAndTheCheckValueLast) {
  auto data = std::make_unique<GlobalData>();
  data->flags_e[0] = 0x11;
  data->flags_e[127] = 0x12;
  data->global_flags[0] = 0x21;
  data->recollection_flags[0] = 0x31;
  data->recollection_flags[255] = 0x32;
  data->read_marks[0] = 0x41;
  data->read_marks[10239] = 0x42;
  // The sprite count is kept in global_flags[508..511], little-endian, so 0x01020304 puts 0x04 at
  // 128 + 508 = 636 and 0x01 at 639.
  SetSpriteShowCount(*data, 0x01020304);
  const std::vector<uint8_t> bytes = Encoded(*data);
  const struct {
    size_t offset;
    uint8_t value;
  } expected[] = {{0, 0x11},   {127, 0x12}, {128, 0x21},   {636, 0x04},   {637, 0x03},  {638, 0x02},
                  {639, 0x01}, {640, 0x31}, {895, 0x32},   {896, 0x41},   {11135, 0x42}};
  for (const auto& e : expected) EXPECT_EQ(bytes[e.offset], e.value) << "offset " << e.offset;
  // The check covers every byte before it (11136 of them) and is stored little-endian at
  // 11136–11139, making the file 11140 bytes.
  const std::span<const uint8_t> checked(bytes.data(), kGlobalDataCheckedBytes);
  EXPECT_EQ(U32At(bytes, 11136), BitwiseCrc(checked, kGlobalDataCheckStart));
  EXPECT_EQ(SpriteShowCount(*data), 0x01020304);
  // The count's low byte read back through the flag array shows SetSpriteShowCount writes into
  // global_flags itself.
  EXPECT_EQ(data->global_flags[508], 0x04);
}

TEST(GlobalDataCodec, RoundTripAndRefusals) {
  auto data = std::make_unique<GlobalData>();
  // i * 7 truncated to a byte gives a varying pattern, so any block shifted or dropped by decoding
  // changes the re-encoded bytes.
  for (size_t i = 0; i < data->read_marks.size(); ++i) data->read_marks[i] = static_cast<uint8_t>(i * 7);
  data->flags_e[3] = 0x80;
  SetSpriteShowCount(*data, 77);
  const std::vector<uint8_t> good = Encoded(*data);

  auto decoded = std::make_unique<GlobalData>();
  std::string error;
  ASSERT_TRUE(DecodeGlobalData(good, *decoded, error)) << error;
  // Comparing whole re-encoded vectors checks every field and the check value at once.
  EXPECT_EQ(Encoded(*decoded), good);
  EXPECT_EQ(SpriteShowCount(*decoded), 77);

  const struct {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* reason;
  } cases[] = {
      {"short", [](auto& b) { b.resize(11139); }, "11139 bytes instead of 11140"},
      {"long", [](auto& b) { b.push_back(0); }, "11141 bytes"},
      {"empty", [](auto& b) { b.clear(); }, "0 bytes"},
      {"a read mark flipped", [](auto& b) { b[5000] ^= 0x10; }, "check value"},
      {"the check value flipped", [](auto& b) { b[11139] ^= 0x01; }, "check value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    auto target = std::make_unique<GlobalData>();
    // Each case gets a fresh target; read_marks[1] was 7 in the good file, so a nonzero value
    // there would mean the decoder wrote before refusing.
    EXPECT_FALSE(DecodeGlobalData(bytes, *target, error));
    // The message names the size found and the size wanted, or the check value, depending on the
    // damage.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(target->read_marks[1], 0) << "written although refused";
  }
}

TEST(GlobalDataMerge, OrsEveryBlockIntoMemory) {
  auto memory = std::make_unique<GlobalData>();
  auto file = std::make_unique<GlobalData>();
  const auto set_all = [](GlobalData& d, uint8_t v) {
    d.flags_e.fill(v);
    d.global_flags.fill(v);
    d.recollection_flags.fill(v);
    d.read_marks.fill(v);
  };
  set_all(*memory, 0x0F);
  set_all(*file, 0x30);
  file->read_marks[10239] = 0xF0;
  // The file's copy comes first and is only read; memory comes second and is ORed into.
  MergeGlobalData(*file, *memory);
  // 0x0F | 0x30 = 0x3F in every block, and the last read mark gives 0x0F | 0xF0 = 0xFF, so the
  // ends of each array are covered.
  EXPECT_EQ(memory->flags_e[0], 0x3F);
  EXPECT_EQ(memory->flags_e[127], 0x3F);
  EXPECT_EQ(memory->global_flags[511], 0x3F);
  EXPECT_EQ(memory->recollection_flags[255], 0x3F);
  EXPECT_EQ(memory->read_marks[0], 0x3F);
  EXPECT_EQ(memory->read_marks[10239], 0xFF);
  EXPECT_EQ(file->read_marks[0], 0x30) << "the file's copy is only read";
}

// `data` as another implementation writes it: the same blocks, the check
// value started from `start`.
std::vector<uint8_t> EncodedFrom(const GlobalData& data, uint32_t start) {
  std::vector<uint8_t> bytes = Encoded(data);
  // The check is recomputed over the same first kGlobalDataCheckedBytes bytes, starting from
  // `start` instead of kGlobalDataCheckStart.
  const uint32_t check = BitwiseCrc(std::span<const uint8_t>(bytes).first(kGlobalDataCheckedBytes), start);
  // The four check bytes are overwritten little-endian, leaving every block as our encoder wrote
  // it.
  for (int i = 0; i < 4; ++i) bytes[kGlobalDataCheckedBytes + i] = static_cast<uint8_t>(check >> (8 * i));
  return bytes;
}

TEST(GlobalDataEarlier, AnEarlierInstallationsFileIsToldFromOursAndFromJunk) {
  GlobalData progress;
  progress.flags_e[0] = 0x20;
  progress.global_flags[3] = 0x01;
  progress.read_marks[100] = 0xFF;
  SetSpriteShowCount(progress, 42);
  // count_only sets nothing but the sprite count, and the test expects such a file to be refused
  // as an earlier one.
  GlobalData count_only;
  SetSpriteShowCount(count_only, 7);
  GlobalData beyond_2000 = progress;
  // recollection_flags[250] holds bits 2000–2007, past the 2,000th flag, and is refused in an
  // earlier file.
  beyond_2000.recollection_flags[250] = 0x01;
  GlobalData negative_count = progress;
  SetSpriteShowCount(negative_count, -1);
  std::vector<uint8_t> short_file = EncodedFrom(progress, 0xFFFFFFFFu);
  // Dropping the last check byte leaves 11139 bytes, which is refused whatever start produced the
  // check.
  short_file.pop_back();

  const struct {
    const char* label;
    std::vector<uint8_t> file;
    bool earlier;
  } cases[] = {
      {"progress, another start value", EncodedFrom(progress, 0xFFFFFFFFu), true},
      {"progress, a start value of zero", EncodedFrom(progress, 0), true},
      {"our own file", Encoded(progress), false},
      {"one byte short", short_file, false},
      {"nothing but the sprite count to take over", EncodedFrom(count_only, 0xFFFFFFFFu), false},
      {"a recollection flag past the 2,000th", EncodedFrom(beyond_2000, 0xFFFFFFFFu), false},
      {"a negative sprite count", EncodedFrom(negative_count, 0xFFFFFFFFu), false},
      {"random bytes", [] {
         std::vector<uint8_t> bytes(kGlobalDataBytes);
         uint32_t x = 12345;
         // A linear congruential step from a fixed seed, keeping the top byte, gives the same junk
         // bytes on every run.
         for (uint8_t& b : bytes) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
         return bytes;
       }(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsEarlierGlobalData(c.file), c.earlier) << c.label;
    GlobalData decoded;
    // No case's data sets this byte, so if it is still 0x77 after a refusal, decoding wrote
    // nothing.
    decoded.flags_e[1] = 0x77;
    EXPECT_EQ(DecodeEarlierGlobalData(c.file, decoded), c.earlier) << c.label;
    if (c.earlier) {
      EXPECT_EQ(decoded.flags_e, progress.flags_e) << c.label;
      EXPECT_EQ(decoded.read_marks, progress.read_marks) << c.label;
      EXPECT_EQ(SpriteShowCount(decoded), 42) << c.label;
    } else {
      EXPECT_EQ(decoded.flags_e[1], 0x77) << c.label << ": untouched when refused";
    }
  }
}

TEST(RecollectionDataCodec, LayoutRoundTripAndSize) {
  auto data = std::make_unique<RecollectionData>();
  data->slots[0][0] = 0x01020304;
  // Slots are written row by row as four-byte little-endian words: slots[9][49] is word 9 * 50 +
  // 49 = 499, at byte 1996, and -1 is all ones.
  data->slots[9][49] = -1;
  data->names[0].fill('n');  // unterminated: the last byte is written as 0
  data->names[9][0] = 'z';
  std::vector<uint8_t> bytes(kRecollectionBytes);
  EncodeRecollection(*data, std::span<uint8_t, kRecollectionBytes>(bytes.data(), kRecollectionBytes));
  EXPECT_EQ(U32At(bytes, 0), 0x01020304u);
  EXPECT_EQ(U32At(bytes, 1996), 0xFFFFFFFFu);
  EXPECT_EQ(bytes[2000], 'n');
  // Names follow at 2000 in 64-byte fields: names[0] spans 2000–2063 with its last byte forced to
  // 0, and names[9] starts at 2000 + 9 * 64 = 2576.
  EXPECT_EQ(bytes[2062], 'n');
  EXPECT_EQ(bytes[2063], 0);
  EXPECT_EQ(bytes[2576], 'z');

  bytes[2063] = 'n';  // a damaged name runs to the end of its field
  auto decoded = std::make_unique<RecollectionData>();
  std::string error;
  ASSERT_TRUE(DecodeRecollection(bytes, *decoded, error)) << error;
  EXPECT_EQ(decoded->slots, data->slots);
  // A name filling its whole field is ended after 63 bytes on decoding, so the 64th 'n' is
  // dropped.
  EXPECT_EQ(std::string(decoded->names[0].data()), std::string(63, 'n'));
  EXPECT_EQ(std::string(decoded->names[9].data()), "z");

  // Zero bytes, slots only (2000), one short and one long are all refused, and each message names
  // the 2640 bytes expected.
  for (const size_t size : {size_t{0}, size_t{2000}, kRecollectionBytes - 1, kRecollectionBytes + 1}) {
    std::vector<uint8_t> wrong(size);
    EXPECT_FALSE(DecodeRecollection(wrong, *decoded, error)) << size;
    EXPECT_NE(error.find("instead of 2640"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tallow
