/*
 * Implements the two byte sources: a stdio file that remembers where it stands, so that a read
 * continuing where the last one ended skips the seek, and an in-memory vector that is copied from
 * directly.
 */
#include "audio/byte_source.h"

#include <algorithm>
#include <cstring>

namespace tallow {

std::unique_ptr<FileByteSource> FileByteSource::Open(const std::string& path) {
  if (path.empty()) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  return std::make_unique<FileByteSource>(Key{}, file);
}

FileByteSource::~FileByteSource() { std::fclose(file_); }

size_t FileByteSource::ReadAt(uint64_t offset, std::span<uint8_t> out) {
  if (out.empty()) return 0;
  if (offset != pos_) {
    // Offsets above INT64_MAX cannot be given to the signed seek offset, so they are refused and
    // read nothing; pos_ is only updated once a seek succeeds.
    if (offset > static_cast<uint64_t>(INT64_MAX) || fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
      return 0;
    }
    pos_ = offset;
  }
  const size_t got = std::fread(out.data(), 1, out.size(), file_);
  pos_ += got;
  if (got < out.size()) {
    // Leave the stream usable for the next read, wherever this one stopped.
    std::clearerr(file_);
  }
  return got;
}

size_t MemoryByteSource::ReadAt(uint64_t offset, std::span<uint8_t> out) {
  if (offset >= bytes_.size()) return 0;
  // Clamped to the bytes left: with 10 bytes held, offset 7 and an 8-byte span copy 3.
  const size_t n = std::min<uint64_t>(out.size(), bytes_.size() - offset);
  std::memcpy(out.data(), bytes_.data() + offset, n);
  return n;
}

}  // namespace tallow
