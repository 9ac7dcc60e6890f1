// The codecs of "save0.dat" and "kaiso.dat": fixed blocks, the check value
// of the global data and the merge that keeps every bit ever set.
#include "screens/global_data.h"

#include <algorithm>
#include <cstring>

#include "screens/little_endian.h"

namespace tallow {
namespace {

// The blocks sit end to end with no gap: 0 + 128 = 128, 128 + 512 = 640, 640 + 256 = 896 and 896 +
// 10240 = 11136, where the 4-byte check value begins.
static_assert(global_offset::kGlobalFlags == global_offset::kFlagsE + sizeof(GlobalData::flags_e));
static_assert(global_offset::kRecollectionFlags == global_offset::kGlobalFlags + sizeof(GlobalData::global_flags));
static_assert(global_offset::kReadMarks ==
              global_offset::kRecollectionFlags + sizeof(GlobalData::recollection_flags));
static_assert(global_offset::kCheck == global_offset::kReadMarks + sizeof(GlobalData::read_marks));
static_assert(global_offset::kCheck == kGlobalDataCheckedBytes && kGlobalDataCheckedBytes + 4 == kGlobalDataBytes);
// "kaiso.dat" holds 10 x 50 x 4 = 2000 bytes of entries, then 10 x 64 = 640 name bytes, for 2640
// in all.
static_assert(kRecordSlots * kRecordSlotEntries * 4 + kRecordSlots * kRecordSlotNameBytes == kRecollectionBytes);

// The counter's offset inside `global_flags` is 512 - 4 = 508, so in the file it sits at 128 + 508
// = 636.
constexpr size_t kSpriteShowCountAt = sizeof(GlobalData::global_flags) - 4;
// 2000 bits fill 250 bytes, so the last 6 bytes of the 256-byte block (file offsets 890 to 895)
// must stay zero.
constexpr size_t kRecollectionFlagsUsed = 2000;  // bits; the rest of the block is never set
// The names start right after the 500 entries, at byte 2000.
constexpr size_t kRecordNamesAt = kRecordSlots * kRecordSlotEntries * 4;

/// The reflected CRC-32 table of polynomial 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCheckTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t value = n;
    // Shifts out one bit per step, folding the polynomial back in whenever the bit shifted out is
    // 1.
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
    table[n] = value;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCheckTable = MakeCheckTable();

/// Calls `visit(file offset, block)` for the four blocks in file order.
template <typename Data, typename Visit>
void VisitBlocks(Data& data, Visit&& visit) {
  // Every reader and writer goes through this list, so the file layout is written down only here.
  visit(global_offset::kFlagsE, data.flags_e);
  visit(global_offset::kGlobalFlags, data.global_flags);
  visit(global_offset::kRecollectionFlags, data.recollection_flags);
  visit(global_offset::kReadMarks, data.read_marks);
}

/// Copies the four blocks out of a file of kGlobalDataBytes.
void ReadBlocks(std::span<const uint8_t> file, GlobalData& data) {
  VisitBlocks(data, [&](size_t at, auto& block) { std::memcpy(block.data(), file.data() + at, block.size()); });
}

/// ORs every byte of `from` into `into`.
template <size_t N>
void OrInto(const std::array<uint8_t, N>& from, std::array<uint8_t, N>& into) {
  for (size_t i = 0; i < N; ++i) into[i] |= from[i];
}

}  // namespace

namespace {

/// Whether the check value stored in a file of kGlobalDataBytes matches its blocks.
bool CheckMatches(std::span<const uint8_t> file) {
  // The caller must have checked the size first, because the stored value is read from bytes 11136
  // to 11139.
  return static_cast<uint32_t>(GetLe32(file, global_offset::kCheck)) ==
         GlobalDataCheck(file.first(kGlobalDataCheckedBytes));
}

}  // namespace

int32_t SpriteShowCount(const GlobalData& data) { return GetLe32(data.global_flags, kSpriteShowCountAt); }

void SetSpriteShowCount(GlobalData& data, int32_t count) { PutLe32(data.global_flags, kSpriteShowCountAt, count); }

uint32_t GlobalDataCheck(std::span<const uint8_t> bytes) {
  uint32_t value = kGlobalDataCheckStart;
  // Uses the table one byte at a time, starting from kGlobalDataCheckStart and applying no final
  // inversion, so only a file written with that same start value matches.
  for (const uint8_t byte : bytes) value = (value >> 8) ^ kCheckTable[(value ^ byte) & 0xFFu];
  return value;
}

void EncodeGlobalData(const GlobalData& data, std::span<uint8_t, kGlobalDataBytes> out) {
  VisitBlocks(data, [&](size_t at, const auto& block) { std::memcpy(out.data() + at, block.data(), block.size()); });
  // The blocks must be in `out` before this runs, because the check covers exactly the bytes the
  // memcpy calls just wrote.
  const uint32_t check = GlobalDataCheck(std::span<const uint8_t>(out).first(kGlobalDataCheckedBytes));
  PutLe32(out, global_offset::kCheck, static_cast<int32_t>(check));
}

bool DecodeGlobalData(std::span<const uint8_t> file, GlobalData& data, std::string& error) {
  // The size test comes first, so CheckMatches never reads the check value from a file that is too
  // short.
  if (file.size() != kGlobalDataBytes) {
    error = "the file holds " + std::to_string(file.size()) + " bytes instead of " + std::to_string(kGlobalDataBytes);
    return false;
  }
  if (!CheckMatches(file)) {
    error = "the check value does not match the contents";
    return false;
  }
  // Only a file that passes both tests reaches here, which keeps `data` untouched on every
  // failure.
  ReadBlocks(file, data);
  return true;
}

bool IsEarlierGlobalData(std::span<const uint8_t> file) {
  if (file.size() != kGlobalDataBytes) return false;
  // A file that matches our own check is a current file, not an earlier one, and DecodeGlobalData
  // handles it.
  if (CheckMatches(file)) return false;
  const auto unused_recollection = file.subspan(global_offset::kRecollectionFlags + kRecollectionFlagsUsed / 8,
                                                sizeof(GlobalData::recollection_flags) - kRecollectionFlagsUsed / 8);
  const auto is_zero = [](uint8_t byte) { return byte == 0; };
  if (!std::all_of(unused_recollection.begin(), unused_recollection.end(), is_zero)) return false;
  // The counter at file offset 636 must not be negative.
  if (GetLe32(file, global_offset::kGlobalFlags + kSpriteShowCountAt) < 0) return false;
  // Nothing set (the count aside): nothing to take over, no question to ask.
  const auto flags = file.first(global_offset::kGlobalFlags + kSpriteShowCountAt);
  // `flags` covers bytes 0 to 635, which leaves out the counter. `rest` covers the recollection
  // flags and the read marks, 11136 - 640 = 10496 bytes.
  const auto rest = file.subspan(global_offset::kRecollectionFlags, global_offset::kCheck - global_offset::kRecollectionFlags);
  return !std::all_of(flags.begin(), flags.end(), is_zero) || !std::all_of(rest.begin(), rest.end(), is_zero);
}

bool DecodeEarlierGlobalData(std::span<const uint8_t> file, GlobalData& data) {
  if (!IsEarlierGlobalData(file)) return false;
  ReadBlocks(file, data);
  return true;
}

// OR only ever adds bits, so a flag set in either copy stays set. The counter bytes are ORed too:
// counts of 3 and 4 merge to 7, which is why the caller takes or puts the counter afterwards.
void MergeGlobalData(const GlobalData& from_file, GlobalData& memory) {
  OrInto(from_file.flags_e, memory.flags_e);
  OrInto(from_file.global_flags, memory.global_flags);
  OrInto(from_file.recollection_flags, memory.recollection_flags);
  OrInto(from_file.read_marks, memory.read_marks);
}

void EncodeRecollection(const RecollectionData& data, std::span<uint8_t, kRecollectionBytes> out) {
  for (size_t slot = 0; slot < data.slots.size(); ++slot) {
    // Slot s starts at byte s x 200.
    PutLe32Array(out, slot * kRecordSlotEntries * 4, data.slots[slot]);
  }
  for (size_t slot = 0; slot < data.names.size(); ++slot) {
    const size_t at = kRecordNamesAt + slot * kRecordSlotNameBytes;
    std::memcpy(out.data() + at, data.names[slot].data(), kRecordSlotNameBytes);
    // The name's last byte is forced to 0, so a name that fills all 64 bytes is still cut to 63
    // and terminated.
    out[at + kRecordSlotNameBytes - 1] = 0;
  }
}

// This file has no check value, so any file of exactly 2640 bytes decodes.
bool DecodeRecollection(std::span<const uint8_t> file, RecollectionData& data, std::string& error) {
  if (file.size() != kRecollectionBytes) {
    error = "the file holds " + std::to_string(file.size()) + " bytes instead of " + std::to_string(kRecollectionBytes);
    return false;
  }
  for (size_t slot = 0; slot < data.slots.size(); ++slot) {
    GetLe32Array(file, slot * kRecordSlotEntries * 4, data.slots[slot]);
  }
  for (size_t slot = 0; slot < data.names.size(); ++slot) {
    auto& name = data.names[slot];
    std::memcpy(name.data(), file.data() + kRecordNamesAt + slot * kRecordSlotNameBytes, kRecordSlotNameBytes);
    name.back() = 0;
  }
  return true;
}

}  // namespace tallow
