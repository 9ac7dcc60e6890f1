// Temporary folders and archive files built in code for the resources tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/archive_writer.h"

namespace tallow::testing_fixtures {

/// A fresh folder under the test temp folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "tallow_res_XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

/// Writes a variable-format archive; fails the test when the writer refuses.
inline void WriteVariableArchive(const std::string& path, const std::vector<ArchiveEntrySource>& entries,
                                 int name_width = 0) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(BuildVariableArchive(entries, name_width, bytes, &error)) << error;
  WriteBytes(path, bytes);
}

/// Writes a fixed-format archive; fails the test when the writer refuses.
inline void WriteFixedArchive(const std::string& path, const std::vector<ArchiveEntrySource>& entries) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(BuildFixedArchive(entries, bytes, &error)) << error;
  WriteBytes(path, bytes);
}

inline void StoreU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace tallow::testing_fixtures
