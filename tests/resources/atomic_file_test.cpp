/*
 * Exercises WriteFileAtomically, which replaces a file's contents, and RemoveStaleTemporaries,
 * which clears leftover temporaries from a folder. Each test builds files in a TempFolder and
 * writes to them. It then checks the contents, the folder's entry count (so no temporary survives)
 * and any message sent to stderr or to options.error. AtomicWriteOptions can switch off flushing,
 * refuse symbolic links, or inject a write fault after a given number of bytes.
 */
#include "resources/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::Bytes;
using testing_fixtures::ReadText;
using testing_fixtures::TempFolder;
using testing_fixtures::WriteText;

namespace fs = std::filesystem;

// Counts every entry, whether file, folder or link, so a leftover temporary of any kind raises the
// count.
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
  // An empty payload is a valid replacement, not a failure.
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
  // Writing a file inside it makes "blocked" a folder, so a write to that path must fail and leave
  // the folder in place.
  WriteText(blocked + "/keep.txt", "old");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteFileAtomically(blocked, Bytes("new")));
  EXPECT_FALSE(WriteFileAtomically(folder / "missing/file.dat", Bytes("new")));
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find(blocked), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("missing/file.dat"), std::string::npos) << warnings;
  EXPECT_EQ(ReadText(blocked + "/keep.txt"), "old");
  // Only the "blocked" folder remains: no temporary was left and no "missing" folder was made.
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
    // The payload is 13 bytes long, so a fault point of 100 lies past its end.
    options.fail_after_bytes = fail_after;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteFileAtomically(path, Bytes("new contents!"), options));
    const std::string warning = ::testing::internal::GetCapturedStderr();
    // Each fault is reported on stderr as the path followed by ": cannot write".
    EXPECT_NE(warning.find(path + ": cannot write"), std::string::npos) << warning;
    EXPECT_EQ(ReadText(path), "old contents");
    EXPECT_EQ(FilesIn(folder.path()), 1u);
  }
}

TEST(AtomicFile, UnflushedWriteStillReplacesTheFile) {
  TempFolder folder;
  const std::string path = folder / "slot.dat";
  AtomicWriteOptions options;
  // Skipping the flush must not skip the replacement itself.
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
    // The chain link points at "relative", which resolves beside the link. It therefore reaches
    // the target through links/relative.
    fs::create_symlink(c.points_to ? std::string(c.points_to) : folder / c.file, folder / c.link);
    ASSERT_TRUE(WriteFileAtomically(folder / c.link, Bytes(c.link)));
    EXPECT_TRUE(fs::is_symlink(folder / c.link));
    EXPECT_EQ(ReadText(folder / c.file), c.link);
  }
  // The dangling link led to real/new.dat being made, hence two files. The links folder still
  // holds just its four links.
  EXPECT_EQ(FilesIn(folder / "real"), 2u);
  EXPECT_EQ(FilesIn(folder / "links"), 4u);
}

// Files of a folder that others may have filled: a link planted where the file belongs makes the
// write fail, and neither the link nor the file it leads to changes.
TEST(AtomicFile, WithoutFollowingLinksAPlantedLinkIsRefused) {
  TempFolder folder;
  WriteText(folder / "elsewhere.txt", "the user's own file");
  fs::create_symlink(folder / "elsewhere.txt", folder / "save.dat");
  fs::create_symlink("missing.txt", folder / "dangling.dat");
  AtomicWriteOptions options;
  options.follow_links = false;
  for (const char* name : {"save.dat", "dangling.dat"}) {
    SCOPED_TRACE(name);
    std::string error;
    options.error = &error;
    // With follow_links false, both the link to an existing file and the dangling link are refused
    // with a message naming a symbolic link.
    EXPECT_FALSE(WriteFileAtomically(folder / name, Bytes("new"), options));
    EXPECT_NE(error.find("a symbolic link"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(folder / name));
  }
  EXPECT_EQ(ReadText(folder / "elsewhere.txt"), "the user's own file");
  EXPECT_FALSE(fs::exists(folder / "missing.txt"));
  // The three entries are elsewhere.txt and the two links.
  EXPECT_EQ(FilesIn(folder.path()), 3u) << "no temporary file is left";
  // A plain file is written as always.
  ASSERT_TRUE(WriteFileAtomically(folder / "plain.dat", Bytes("new"), options));
  EXPECT_EQ(ReadText(folder / "plain.dat"), "new");
}

// The id of a process that has ended (and been waited for).
pid_t EndedProcess() {
  // The child leaves with _exit, so it runs none of the parent's exit handlers or test teardown.
  // waitpid then reaps it, so the id no longer belongs to a live process.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(AtomicFile, StaleTemporariesOfEndedProcessesAreRemovedAndNothingElse) {
  TempFolder folder;
  const std::string ended = std::to_string(EndedProcess());
  // The parent of this process is still running, so temporaries carrying its id must stay.
  const std::string running = std::to_string(getppid());
  const std::string own = std::to_string(getpid());
  WriteText(folder / "elsewhere.txt", "kept");
  const struct {
    std::string name;
    char kind;  // 'f' file, 'l' link to elsewhere.txt, 'd' folder
    bool removed;
  } cases[] = {
      {"save0.dat.tmp-" + ended + "-0", 'f', true},
      {"save0.dat.tmp-" + ended + "-17", 'f', true},
      {"save0.dat.tmp-" + own + "-0", 'f', true},  // an earlier process with this id
      {"save0.dat.tmp-" + running + "-0", 'f', false},
      {"save0.dat.tmp-" + ended + "-1", 'l', false},
      {"save0.dat.tmp-" + ended + "-2", 'd', false},
      {"other.dat.tmp-" + ended + "-0", 'f', false},  // not a file the caller writes
      {"save0.dat.tmp-" + ended, 'f', false},
      {"save0.dat.tmp-x" + ended + "-0", 'f', false},
      {"save0.dat.tmp-" + ended + "-0.bak", 'f', false},
      {".tmp-" + ended + "-0", 'f', false},
  };
  for (const auto& c : cases) {
    const std::string path = folder / c.name;
    if (c.kind == 'f') WriteText(path, "partial");
    if (c.kind == 'l') fs::create_symlink(folder / "elsewhere.txt", path);
    if (c.kind == 'd') fs::create_directories(path);
  }
  // Only regular files named exactly "save0.dat.tmp-<pid>-<number>" with the ended or the own id
  // go, which gives 3. The living parent's file stays, as do the link, the folder, the other
  // file's name and every malformed suffix.
  const size_t removed = RemoveStaleTemporaries(folder.path(), [](std::string_view name) { return name == "save0.dat"; });
  EXPECT_EQ(removed, 3u);
  // symlink_status looks at the entry itself, so a link counts as present whatever its target.
  for (const auto& c : cases) EXPECT_EQ(fs::exists(fs::symlink_status(folder / c.name)), !c.removed) << c.name;
  EXPECT_EQ(ReadText(folder / "elsewhere.txt"), "kept");
  // A missing folder removes nothing and yields 0.
  EXPECT_EQ(RemoveStaleTemporaries(folder / "missing", [](std::string_view) { return true; }), 0u);
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissions) {
  TempFolder folder;
  // The owner_read case shows that even a file its owner may not write is replaced and keeps that
  // mode.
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
  // These ids differ from root's, so finding them afterwards shows the replaced file kept its
  // owner and group.
  ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("new")));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
}

TEST(AtomicFile, WhatIsNotARegularFileIsNeverReplaced) {
  TempFolder folder;
  // A fifo, a link to the /dev/null character device, and two links that point at each other each
  // give a target that is not a regular file.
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
    // When options.error is set, the message goes there and stderr stays silent.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // the message went to the caller
    // rfind at position 0 checks that the message begins with the path.
    EXPECT_EQ(error.rfind(folder / name, 0), 0u) << error;
  }
  EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // The four entries are fifo, device, loop1 and loop2. All are unchanged and no temporary
  // remains.
  EXPECT_EQ(FilesIn(folder.path()), 4u);
}

}  // namespace
}  // namespace tallow
