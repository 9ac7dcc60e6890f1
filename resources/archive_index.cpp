/*
 * Reads an archive's index of entry names, offsets and sizes into an ArchiveIndex, and later reads
 * single entries from the same file. ReadArchiveIndex opens the file, has ReadHeader check the
 * entry count and record size against the file size, reads the whole record block in one go and
 * has ParseRecords split it. ParseRecords upper-cases the names, so FindEntry, which upper-cases
 * the name it is given, can compare them directly. Damage is reported on standard error and leaves
 * an index with no entries. Reading an entry reopens the file by name and checks the entry's range
 * against the file's current size.
 */
#include "resources/archive_index.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include "resources/name_case.h"

namespace tallow {
namespace {

// Little-endian: byte 0 is the lowest. Example: 01 02 00 00 gives 0x0201, which is 513.
uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t kMaxInt32 = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

// Opens `path` for reading and tells its size; false when it cannot be opened.
bool OpenWithSize(const std::string& path, std::ifstream& in, uint64_t& size) {
  in.open(path, std::ios::binary);
  if (!in) return false;
  // The size comes from seeking to the end; tellg gives -1 when that fails.
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) return false;
  in.seekg(0, std::ios::beg);
  size = static_cast<uint64_t>(end);
  return static_cast<bool>(in);
}

bool ReadExactly(std::ifstream& in, uint8_t* dest, uint64_t count) {
  in.read(reinterpret_cast<char*>(dest), static_cast<std::streamsize>(count));
  // A file that ends early reads fewer bytes than asked for, and that fails here.
  return static_cast<uint64_t>(in.gcount()) == count;
}

void WarnDamaged(const std::string& path, const std::string& reason) {
  std::cerr << "tallow: " << path << ": damaged archive index (" << reason << "); archive ignored\n";
}

// The shape of an index as its header gives it, checked against the file size.
struct IndexShape {
  uint32_t count = 0;
  uint32_t name_width = 0;
  uint64_t header_size = 0;
  uint64_t record_size = 0;
};

// Reads and checks the header; on damage returns false with `reason` set.
bool ReadHeader(std::ifstream& in, uint64_t file_size, IndexFormat format, IndexShape& shape, std::string& reason) {
  // A fixed index has only the 4-byte count; a variable one adds a 4-byte name width.
  shape.header_size = format == IndexFormat::Fixed ? 4 : 8;
  uint8_t header[8] = {};
  if (file_size < shape.header_size || !ReadExactly(in, header, shape.header_size)) {
    reason = "file shorter than its header";
    return false;
  }
  shape.count = LoadU32(header);
  if (shape.count > kMaxInt32) {
    reason = "negative entry count";
    return false;
  }
  if (shape.count > kMaxArchiveEntries) {
    reason = std::to_string(shape.count) + " entries, more than the " + std::to_string(kMaxArchiveEntries) +
             " an index may hold";
    return false;
  }
  if (format == IndexFormat::Fixed) {
    shape.name_width = kFixedNameWidth;
    shape.record_size = kFixedRecordSize;
  } else {
    shape.name_width = LoadU32(header + 4);
    if (shape.name_width > kMaxInt32) {
      reason = "negative name width";
      return false;
    }
    // An empty index may have width 0, since it has no records to place.
    if (shape.name_width == 0 && shape.count > 0) {
      reason = "name width 0";
      return false;
    }
    // Each variable record is the name field followed by the offset and the size, 4 bytes each.
    shape.record_size = uint64_t{shape.name_width} + 8;
  }
  // Both factors are below 2^32, so the product cannot overflow 64 bits.
  if (shape.header_size + shape.record_size * shape.count > file_size) {
    reason = std::to_string(shape.count) + " entries of " + std::to_string(shape.record_size) +
             " bytes do not fit in a file of " + std::to_string(file_size) + " bytes";
    return false;
  }
  return true;
}

// Splits the record block (upper-casing its names in place) into the index; on damage returns false with `reason` set.
bool ParseRecords(std::vector<uint8_t>& block, const IndexShape& shape, uint64_t file_size,
                  ArchiveIndex& index, std::string& reason) {
  index.Names.reserve(shape.count);
  index.Offsets.reserve(shape.count);
  index.Sizes.reserve(shape.count);
  for (uint32_t i = 0; i < shape.count; ++i) {
    // Records sit back to back, and ReadHeader checked that the block holds count of them.
    uint8_t* record = block.data() + shape.record_size * i;
    const void* nul = std::memchr(record, 0, shape.name_width);
    // A name that fills the whole field has no terminator, so it runs to the end of the field.
    const size_t name_length = nul ? static_cast<const uint8_t*>(nul) - record : shape.name_width;
    const uint32_t offset = LoadU32(record + shape.name_width);
    const uint32_t size = LoadU32(record + shape.name_width + 4);
    if (offset > kMaxInt32 || size > kMaxInt32) {
      reason = "negative offset or size in entry " + std::to_string(i);
      return false;
    }
    // The sum is 64-bit, so two values up to 2^31-1 cannot overflow it. Example: offset 100 with
    // size 50 in a 120-byte file fails.
    if (uint64_t{offset} + size > file_size) {
      reason = "entry " + std::to_string(i) + " lies past the end of the file";
      return false;
    }
    // Upper-cased where it lies, before it is copied out: cheaper than on the fresh copy.
    char* name = reinterpret_cast<char*>(record);
    UpperCaseNameInPlace(std::span(name, name_length));
    index.Names.emplace_back(name, name_length);
    index.Offsets.push_back(static_cast<int32_t>(offset));
    index.Sizes.push_back(static_cast<int32_t>(size));
  }
  return true;
}

}  // namespace

// Linear scan: when names repeat, the first one wins; -1 when none matches.
int ArchiveIndex::FindEntry(std::string_view name) const {
  const std::string upper = UpperCaseName(name);
  for (size_t i = 0; i < Names.size(); ++i) {
    if (Names[i] == upper) return static_cast<int>(i);
  }
  return -1;
}

bool ArchiveIndex::ReadEntryInto(int position, std::span<uint8_t> dest) const {
  // Both Count and Sizes bound the position, so an index with Count 0 rejects every position.
  if (position < 0 || position >= Count || static_cast<size_t>(position) >= Sizes.size()) return false;
  const uint64_t offset = static_cast<uint64_t>(Offsets[position]);
  const uint64_t size = static_cast<uint64_t>(Sizes[position]);
  // dest must hold the whole entry; when dest is larger, its bytes past the entry are left
  // untouched.
  if (size > dest.size()) return false;
  if (FileName.empty()) return false;
  std::ifstream in;
  uint64_t file_size = 0;
  if (!OpenWithSize(FileName, in, file_size)) return false;
  // The file may have changed since its index was read.
  if (offset + size > file_size) return false;
  if (size == 0) return true;
  in.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
  return in && ReadExactly(in, dest.data(), size);
}

bool ArchiveIndex::ReadEntry(int position, std::vector<uint8_t>& out) const {
  out.clear();
  if (position < 0 || position >= Count || static_cast<size_t>(position) >= Sizes.size()) return false;
  // Sized first so ReadEntryInto's size check passes; on failure out is left empty.
  out.resize(static_cast<size_t>(Sizes[position]));
  if (ReadEntryInto(position, out)) return true;
  out.clear();
  return false;
}

ArchiveIndex ReadArchiveIndex(const std::string& path, IndexFormat format) {
  ArchiveIndex index;
  index.FileName = path;
  // An empty path or a missing file means no archive, and no warning is written.
  if (path.empty()) return index;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return index;
  if (!std::filesystem::is_regular_file(status)) {
    std::cerr << "tallow: " << path << ": not a regular file; archive ignored\n";
    return index;
  }
  std::ifstream in;
  uint64_t file_size = 0;
  if (!OpenWithSize(path, in, file_size)) {
    std::cerr << "tallow: " << path << ": cannot be opened; archive ignored\n";
    return index;
  }
  IndexShape shape;
  std::string reason;
  if (!ReadHeader(in, file_size, format, shape, reason)) {
    WarnDamaged(path, reason);
    return index;
  }
  // One read for the whole record block; its size was checked against the file.
  std::vector<uint8_t> block(shape.record_size * shape.count);
  if (!ReadExactly(in, block.data(), block.size())) {
    WarnDamaged(path, "record block could not be read");
    return index;
  }
  if (!ParseRecords(block, shape, file_size, index, reason)) {
    WarnDamaged(path, reason);
    // A fresh index replaces the partly filled one, so no entries from before the bad record
    // remain.
    return ArchiveIndex{path, {}, {}, {}, 0, 0};
  }
  index.Count = static_cast<int32_t>(shape.count);
  // NameWidth stays 0 for a fixed index, whose width is the constant kFixedNameWidth.
  index.NameWidth = format == IndexFormat::Variable ? static_cast<int32_t>(shape.name_width) : 0;
  return index;
}

}  // namespace tallow
