// The two files that outlive any one game: "save0.dat" (flags and read
// marks gathered over every play, with a check value) and "kaiso.dat".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tallow {

inline constexpr size_t kGlobalDataBytes = 11140;
inline constexpr size_t kGlobalDataCheckedBytes = 11136;  ///< the four blocks; the check value follows
/// The start value of the check over "save0.dat". Any fixed non-zero value
/// works as long as the same one reads and writes the file; changing it
/// makes every existing save0.dat fail its check.
inline constexpr uint32_t kGlobalDataCheckStart = 0x54616C6Cu;

/// Where each block of "save0.dat" starts.
namespace global_offset {
inline constexpr size_t kFlagsE = 0;
inline constexpr size_t kGlobalFlags = 128;
inline constexpr size_t kRecollectionFlags = 640;
inline constexpr size_t kReadMarks = 896;
inline constexpr size_t kCheck = 11136;
}  // namespace global_offset

/// The contents of "save0.dat". Every block only ever grows by OR-ing in
/// what the file holds, except the last 4 bytes of `global_flags`, which
/// carry the sprite-show counter as a little-endian int32.
struct GlobalData {
  std::array<uint8_t, 128> flags_e{};
  std::array<uint8_t, 512> global_flags{};
  std::array<uint8_t, 256> recollection_flags{};  ///< 2,000 bits used
  std::array<uint8_t, 10240> read_marks{};
};

/// The sprite-show counter kept in the last 4 bytes of `global_flags`.
int32_t SpriteShowCount(const GlobalData& data);
void SetSpriteShowCount(GlobalData& data, int32_t count);

/// The check value over `bytes`: the reflected CRC-32 (polynomial
/// 0xEDB88320) from kGlobalDataCheckStart, with no final inversion.
uint32_t GlobalDataCheck(std::span<const uint8_t> bytes);

/// Writes the four blocks and their check value.
void EncodeGlobalData(const GlobalData& data, std::span<uint8_t, kGlobalDataBytes> out);

/// Reads "save0.dat". False, with `error` saying why, when the file is not
/// exactly 11,140 bytes or its check value does not match; `data` is
/// written only on success.
bool DecodeGlobalData(std::span<const uint8_t> file, GlobalData& data, std::string& error);

/// Whether `file` reads as the global data of an earlier installation: exactly
/// 11,140 bytes whose check value does not match ours (each implementation
/// starts its check from a value of its own) but whose blocks hold what such
/// a file can hold: no recollection flag past the 2,000th, a sprite-show
/// count that is not negative, and at least one flag or read mark worth
/// taking over. A file that fails only our check for another reason (a
/// damaged copy of our own) may pass too: the caller asks before merging.
bool IsEarlierGlobalData(std::span<const uint8_t> file);

/// Reads the four blocks of a file IsEarlierGlobalData accepts, its check
/// value ignored. False, with `data` untouched, for any other file.
bool DecodeEarlierGlobalData(std::span<const uint8_t> file, GlobalData& data);

/// ORs every byte of the file's blocks into memory's, the sprite-show bytes
/// included (the caller then takes or puts the counter).
void MergeGlobalData(const GlobalData& from_file, GlobalData& memory);

inline constexpr size_t kRecollectionBytes = 2640;
inline constexpr int kRecordSlots = 10;
inline constexpr int kRecordSlotEntries = 50;
inline constexpr size_t kRecordSlotNameBytes = 64;

/// The contents of "kaiso.dat": the record slots of the recollection screen
/// (entry indexes, 0 = empty) and their names (NUL-terminated Shift-JIS).
struct RecollectionData {
  std::array<std::array<int32_t, kRecordSlotEntries>, kRecordSlots> slots{};
  std::array<std::array<char, kRecordSlotNameBytes>, kRecordSlots> names{};
};

/// Writes the 500 integers and the 640 name bytes; each name's last byte is written as 0.
void EncodeRecollection(const RecollectionData& data, std::span<uint8_t, kRecollectionBytes> out);

/// Reads "kaiso.dat". False, with `error` saying why, when the file is not
/// exactly 2,640 bytes; `data` is written only on success. Each name is made
/// NUL-terminated within its 64 bytes.
bool DecodeRecollection(std::span<const uint8_t> file, RecollectionData& data, std::string& error);

}  // namespace tallow
