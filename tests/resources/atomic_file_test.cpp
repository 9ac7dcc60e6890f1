#include "resources/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::Bytes;
using testing_fixtures::ReadText;
using testing_fixtures::TempFolder;
using testing_fixtures::WriteText;

size_t FilesIn(const std::string& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(AtomicFile, WritesAndReplacesLeavingNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder / "save.dat";
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("first")));
  EXPECT_EQ(ReadText(path), "first");
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("")));
  EXPECT_EQ(ReadText(path), "");
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("second")));
  EXPECT_EQ(ReadText(path), "second");
  EXPECT_EQ(FilesIn(folder.path()), 1u);
}

TEST(AtomicFile, FailureLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  // A non-empty folder cannot be replaced by a file: the rename fails after the data was written.
  const std::string blocked = folder / "blocked";
  WriteText(blocked + "/keep.txt", "old");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteFileAtomically(blocked, Bytes("new")));
  EXPECT_FALSE(WriteFileAtomically(folder / "missing/file.dat", Bytes("new")));
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find(blocked), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("missing/file.dat"), std::string::npos) << warnings;
  EXPECT_EQ(ReadText(blocked + "/keep.txt"), "old");
  EXPECT_EQ(FilesIn(folder.path()), 1u);
}

TEST(AtomicFile, InjectedFaultsKeepTheOldFileWhateverTheFaultPoint) {
  TempFolder folder;
  const std::string path = folder / "slot.dat";
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("old contents")));
  // Before any byte, half way, and after the last byte (the fault then hits before the rename).
  for (const size_t fail_after : {size_t{0}, size_t{6}, size_t{100}}) {
    SCOPED_TRACE(fail_after);
    AtomicWriteOptions options;
    options.fail_after_bytes = fail_after;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteFileAtomically(path, Bytes("new contents!"), options));
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find(path + ": cannot write"), std::string::npos) << warning;
    EXPECT_EQ(ReadText(path), "old contents");
    EXPECT_EQ(FilesIn(folder.path()), 1u);
  }
}

TEST(AtomicFile, UnflushedWriteStillReplacesTheFile) {
  TempFolder folder;
  const std::string path = folder / "slot.dat";
  AtomicWriteOptions options;
  options.flush = false;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("first"), options));
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("second"), options));
  EXPECT_EQ(ReadText(path), "second");
  EXPECT_EQ(FilesIn(folder.path()), 1u);
}

}  // namespace
}  // namespace tallow
