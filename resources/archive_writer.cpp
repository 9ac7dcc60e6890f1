/*
 * Lays out a .tlw archive in one byte vector. It holds a header with the entry count (plus the
 * name width in the variable format), then one record per entry: a NUL-padded name field followed
 * by a little-endian 32-bit offset and size. Every entry's data follows in order. Both builders
 * check the names before Build sizes the whole archive, and every failure clears `out` and reports
 * through Fail.
 */
#include "resources/archive_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "resources/archive_index.h"
#include "resources/script_mask.h"

namespace tallow {
namespace {

// Readers hold offsets and sizes as int32_t, so the whole archive must stay within INT32_MAX
// bytes.
constexpr uint64_t kMaxArchiveSize = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

bool Fail(std::string* error, std::vector<uint8_t>& out, std::string message) {
  out.clear();
  if (error) *error = std::move(message);
  return false;
}

// Stores little-endian whatever the host byte order.
void StoreU32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// Checks every name against the field width (room for a NUL is needed).
bool CheckNames(const std::vector<ArchiveEntrySource>& entries, uint64_t name_width, std::string* error,
                std::vector<uint8_t>& out) {
  for (const ArchiveEntrySource& entry : entries) {
    if (entry.name.find('\0') != std::string::npos) {
      return Fail(error, out, "entry name holds a NUL byte: " + entry.name);
    }
    // name_width counts the NUL: with width 56, a 55-byte name fits and a 56-byte one fails.
    if (entry.name.size() + 1 > name_width) {
      return Fail(error, out,
                  "entry name longer than " + std::to_string(name_width - 1) + " bytes: " + entry.name);
    }
  }
  return true;
}

// Lays out header, records (name field, offset, size) and data.
bool Build(const std::vector<ArchiveEntrySource>& entries, uint64_t header_size, uint64_t name_width,
           std::vector<uint8_t>& out, std::string* error) {
  const uint64_t record_size = name_width + 8;
  // The size is summed in 64 bits so it cannot wrap before the 2 GiB check.
  uint64_t total = header_size + record_size * entries.size();
  for (const ArchiveEntrySource& entry : entries) total += entry.data.size();
  if (total > kMaxArchiveSize) return Fail(error, out, "archive would be larger than 2 GiB");

  // Zero-filled first, so each name field is NUL-padded after the copied name.
  out.assign(static_cast<size_t>(total), 0);
  StoreU32(out.data(), static_cast<uint32_t>(entries.size()));
  if (header_size == 8) StoreU32(out.data() + 4, static_cast<uint32_t>(name_width));
  // Data starts right after the last record; for the fixed format with 2 entries, that is 4 + 64*2
  // = 132.
  uint64_t data_at = header_size + record_size * entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    const ArchiveEntrySource& entry = entries[i];
    uint8_t* record = out.data() + header_size + record_size * i;
    std::memcpy(record, entry.name.data(), entry.name.size());
    StoreU32(record + name_width, static_cast<uint32_t>(data_at));
    StoreU32(record + name_width + 4, static_cast<uint32_t>(entry.data.size()));
    std::copy(entry.data.begin(), entry.data.end(), out.begin() + static_cast<std::ptrdiff_t>(data_at));
    data_at += entry.data.size();
  }
  return true;
}

}  // namespace

bool BuildFixedArchive(const std::vector<ArchiveEntrySource>& entries, std::vector<uint8_t>& out,
                       std::string* error) {
  if (!CheckNames(entries, kFixedNameWidth, error, out)) return false;
  return Build(entries, 4, kFixedNameWidth, out, error);
}

bool BuildVariableArchive(const std::vector<ArchiveEntrySource>& entries, int name_width,
                          std::vector<uint8_t>& out, std::string* error) {
  if (name_width < 0) return Fail(error, out, "negative name width");
  uint64_t width = static_cast<uint64_t>(name_width);
  if (width == 0) {
    size_t longest = 0;
    for (const ArchiveEntrySource& entry : entries) longest = std::max(longest, entry.name.size());
    // The longest name plus its NUL, rounded up to 4: a 10-byte longest name gives (10+1+3)/4*4 =
    // 12.
    width = (longest + 1 + 3) / 4 * 4;
  }
  if (!CheckNames(entries, width, error, out)) return false;
  return Build(entries, 8, width, out, error);
}

std::vector<uint8_t> MaskScript(std::string_view text, std::string_view key) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  ApplyScriptMask(bytes, key);
  return bytes;
}

}  // namespace tallow
