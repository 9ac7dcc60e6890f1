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
  for (const uint8_t byte : bytes) {
    value ^= byte;
    for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1u)));
  }
  return value;
}

std::vector<uint8_t> Encoded(const GlobalData& data) {
  std::vector<uint8_t> bytes(kGlobalDataBytes);
  EncodeGlobalData(data, std::span<uint8_t, kGlobalDataBytes>(bytes.data(), kGlobalDataBytes));
  return bytes;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(GlobalDataCheck, MatchesTheBitwiseCrcFromTheFixedStart) {
  const std::string text = "123456789";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // The reference is the standard CRC-32 when started and finished the standard way.
  ASSERT_EQ(BitwiseCrc(bytes, 0xFFFFFFFFu) ^ 0xFFFFFFFFu, 0xCBF43926u);
  EXPECT_NE(kGlobalDataCheckStart, 0u);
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
  SetSpriteShowCount(*data, 0x01020304);
  const std::vector<uint8_t> bytes = Encoded(*data);
  const struct {
    size_t offset;
    uint8_t value;
  } expected[] = {{0, 0x11},   {127, 0x12}, {128, 0x21},   {636, 0x04},   {637, 0x03},  {638, 0x02},
                  {639, 0x01}, {640, 0x31}, {895, 0x32},   {896, 0x41},   {11135, 0x42}};
  for (const auto& e : expected) EXPECT_EQ(bytes[e.offset], e.value) << "offset " << e.offset;
  const std::span<const uint8_t> checked(bytes.data(), kGlobalDataCheckedBytes);
  EXPECT_EQ(U32At(bytes, 11136), BitwiseCrc(checked, kGlobalDataCheckStart));
  EXPECT_EQ(SpriteShowCount(*data), 0x01020304);
  EXPECT_EQ(data->global_flags[508], 0x04);
}

TEST(GlobalDataCodec, RoundTripAndRefusals) {
  auto data = std::make_unique<GlobalData>();
  for (size_t i = 0; i < data->read_marks.size(); ++i) data->read_marks[i] = static_cast<uint8_t>(i * 7);
  data->flags_e[3] = 0x80;
  SetSpriteShowCount(*data, 77);
  const std::vector<uint8_t> good = Encoded(*data);

  auto decoded = std::make_unique<GlobalData>();
  std::string error;
  ASSERT_TRUE(DecodeGlobalData(good, *decoded, error)) << error;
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
    EXPECT_FALSE(DecodeGlobalData(bytes, *target, error));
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
  MergeGlobalData(*file, *memory);
  EXPECT_EQ(memory->flags_e[0], 0x3F);
  EXPECT_EQ(memory->flags_e[127], 0x3F);
  EXPECT_EQ(memory->global_flags[511], 0x3F);
  EXPECT_EQ(memory->recollection_flags[255], 0x3F);
  EXPECT_EQ(memory->read_marks[0], 0x3F);
  EXPECT_EQ(memory->read_marks[10239], 0xFF);
  EXPECT_EQ(file->read_marks[0], 0x30) << "the file's copy is only read";
}

TEST(RecollectionDataCodec, LayoutRoundTripAndSize) {
  auto data = std::make_unique<RecollectionData>();
  data->slots[0][0] = 0x01020304;
  data->slots[9][49] = -1;
  data->names[0].fill('n');  // unterminated: the last byte is written as 0
  data->names[9][0] = 'z';
  std::vector<uint8_t> bytes(kRecollectionBytes);
  EncodeRecollection(*data, std::span<uint8_t, kRecollectionBytes>(bytes.data(), kRecollectionBytes));
  EXPECT_EQ(U32At(bytes, 0), 0x01020304u);
  EXPECT_EQ(U32At(bytes, 1996), 0xFFFFFFFFu);
  EXPECT_EQ(bytes[2000], 'n');
  EXPECT_EQ(bytes[2062], 'n');
  EXPECT_EQ(bytes[2063], 0);
  EXPECT_EQ(bytes[2576], 'z');

  bytes[2063] = 'n';  // a damaged name runs to the end of its field
  auto decoded = std::make_unique<RecollectionData>();
  std::string error;
  ASSERT_TRUE(DecodeRecollection(bytes, *decoded, error)) << error;
  EXPECT_EQ(decoded->slots, data->slots);
  EXPECT_EQ(std::string(decoded->names[0].data()), std::string(63, 'n'));
  EXPECT_EQ(std::string(decoded->names[9].data()), "z");

  for (const size_t size : {size_t{0}, size_t{2000}, kRecollectionBytes - 1, kRecollectionBytes + 1}) {
    std::vector<uint8_t> wrong(size);
    EXPECT_FALSE(DecodeRecollection(wrong, *decoded, error)) << size;
    EXPECT_NE(error.find("instead of 2640"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tallow
