// Where a music stream reads its coded bytes from: an archive file opened by
// the stream, or the animation file that the animation player holds open.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tallow {

/// Random-access reads from a file-like source.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Reads up to out.size() bytes at byte `offset` from the source's start;
  /// returns how many were read (fewer at the end of the source or on error).
  virtual size_t ReadAt(uint64_t offset, std::span<uint8_t> out) = 0;
};

/// A file opened for reading; closed when the object goes.
class FileByteSource final : public ByteSource {
  struct Key {
    explicit Key() = default;
  };

 public:
  /// Opens `path`; nullptr when it cannot be opened.
  static std::unique_ptr<FileByteSource> Open(const std::string& path);
  FileByteSource(Key, std::FILE* file) : file_(file) {}
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  size_t ReadAt(uint64_t offset, std::span<uint8_t> out) override;

 private:
  std::FILE* file_;
  uint64_t pos_ = 0;  ///< where the file stands, to skip needless seeks
};

/// Bytes held in memory (tests, and callers that have read an entry whole).
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  size_t ReadAt(uint64_t offset, std::span<uint8_t> out) override;

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace tallow
