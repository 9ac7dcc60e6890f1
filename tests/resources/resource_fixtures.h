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
#include "tests/support/test_files.h"

namespace tallow::testing_fixtures {

using test_support::ReadText;
using test_support::TempFolder;
using test_support::WriteBytes;
using test_support::WriteText;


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
