#include "resources/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::Bytes;
using testing_fixtures::ReadText;
using testing_fixtures::TempFolder;
using testing_fixtures::WriteText;

namespace fs = std::filesystem;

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
  // A folder is never replaced by a file, nor is a missing folder made.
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

// A link keeps pointing where it did; the file at its end gets the new contents.
TEST(AtomicFile, WritesThroughSymbolicLinksAndKeepsThem) {
  TempFolder folder;
  fs::create_directories(folder / "real");
  fs::create_directories(folder / "links");
  WriteText(folder / "real/target.dat", "old");
  const struct {
    const char* link;
    const char* points_to;
    const char* file;  // where the contents end up
  } cases[] = {
      {"links/absolute", nullptr, "real/target.dat"},  // nullptr: the absolute path of `file`
      {"links/relative", "../real/target.dat", "real/target.dat"},
      {"links/chain", "relative", "real/target.dat"},
      {"links/dangling", "../real/new.dat", "real/new.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    fs::create_symlink(c.points_to ? std::string(c.points_to) : folder / c.file, folder / c.link);
    ASSERT_TRUE(WriteFileAtomically(folder / c.link, Bytes(c.link)));
    EXPECT_TRUE(fs::is_symlink(folder / c.link));
    EXPECT_EQ(ReadText(folder / c.file), c.link);
  }
  EXPECT_EQ(FilesIn(folder / "real"), 2u);
  EXPECT_EQ(FilesIn(folder / "links"), 4u);
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissions) {
  TempFolder folder;
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_all | fs::perms::group_read, fs::perms::owner_read}) {
    const std::string path = folder / "private.dat";
    WriteText(path, "old");
    fs::permissions(path, mode);
    ASSERT_TRUE(WriteFileAtomically(path, Bytes("new")));
    EXPECT_EQ(fs::status(path).permissions(), mode);
    EXPECT_EQ(ReadText(path), "new");
    fs::remove(path);
  }
}

TEST(AtomicFile, RootReplacingAUsersFileLeavesItTheUsers) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempFolder folder;
  const std::string path = folder / "user.dat";
  WriteText(path, "old");
  ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("new")));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
}

TEST(AtomicFile, WhatIsNotARegularFileIsNeverReplaced) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", folder / "device");
  fs::create_symlink("loop2", folder / "loop1");
  fs::create_symlink("loop1", folder / "loop2");
  for (const char* name : {"fifo", "device", "loop1"}) {
    SCOPED_TRACE(name);
    std::string error;
    AtomicWriteOptions options;
    options.error = &error;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteFileAtomically(folder / name, Bytes("new"), options));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // the message went to the caller
    EXPECT_EQ(error.rfind(folder / name, 0), 0u) << error;
  }
  EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(FilesIn(folder.path()), 4u);
}

}  // namespace
}  // namespace tallow
