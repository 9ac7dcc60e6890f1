/*
 * Checks InstanceLock, which allows one running copy per settings folder by holding a lock file in
 * a "tallow" folder inside the runtime folder. Acquire resolves how the settings folder is
 * spelled, so trailing slashes, dots, ".." and links all meet at one lock, while a folder that
 * does not exist yet gets its own lock without being created. The lock file lasts only as long as
 * its InstanceLock, and nothing is written into the settings folder. A lock folder that is a link,
 * writable by everyone, or a plain file is refused. With no runtime folder, or a relative one, the
 * path falls under a per-user folder in /tmp.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/test_files.h"

namespace tallow {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using Result = InstanceLock::Result;

// A runtime folder as the session manager makes it: private to the user.
std::string MakeRuntimeFolder(const TempFolder& dir) {
  // Owner-only permissions, as a session manager gives a runtime folder; the refusal test builds
  // its runtime folders without this helper.
  const std::string run = dir / "run";
  fs::create_directory(run);
  fs::permissions(run, fs::perms::owner_all);
  return run;
}

TEST(InstanceLock, EverySpellingOfOneSettingsFolderSharesOneLock) {
  TempFolder dir;
  const std::string run = MakeRuntimeFolder(dir);
  fs::create_directories(dir / "cfg");
  fs::create_directories(dir / "sub");
  fs::create_directory_symlink(dir / "cfg", dir / "link");
  InstanceLock first;
  ASSERT_EQ(first.Acquire(dir / "cfg", run, nullptr), Result::Acquired);
  // Every spelling resolves to the same folder: a trailing slash, a trailing dot, a detour through
  // sub and "..", and a link.
  for (const std::string& spelling : {dir / "cfg/", dir / "cfg/.", dir / "sub/../cfg", dir / "link"}) {
    InstanceLock second;
    EXPECT_EQ(second.Acquire(spelling, run, nullptr), Result::HeldElsewhere) << spelling;
  }
  InstanceLock other;
  EXPECT_EQ(other.Acquire(dir / "sub", run, nullptr), Result::Acquired);
  // A folder that does not exist yet has a lock of its own, taken without making the folder.
  InstanceLock fresh;
  EXPECT_EQ(fresh.Acquire(dir / "new", run, nullptr), Result::Acquired);
  InstanceLock fresh_again;
  EXPECT_EQ(fresh_again.Acquire(dir / "new/", run, nullptr), Result::HeldElsewhere);
  EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST(InstanceLock, TheSettingsFolderIsNeverWrittenAndReleasedLocksLeaveNoFile) {
  TempFolder dir;
  const std::string run = MakeRuntimeFolder(dir);
  fs::create_directories(dir / "cfg");
  {
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(dir / "cfg", run, nullptr), Result::Acquired);
    EXPECT_TRUE(fs::is_empty(dir / "cfg"));
    EXPECT_TRUE(fs::exists(InstanceLockPath(dir / "cfg", run)));
    EXPECT_EQ(fs::path(InstanceLockPath(dir / "cfg", run)).parent_path(), fs::path(run) / "tallow");
  }
  EXPECT_TRUE(fs::is_empty(fs::path(run) / "tallow"));
  InstanceLock again;
  EXPECT_EQ(again.Acquire(dir / "cfg", run, nullptr), Result::Acquired);
}

TEST(InstanceLock, ALockFolderThatIsNotTheUsersOwnIsRefused) {
  TempFolder dir;
  fs::create_directories(dir / "elsewhere");
  const struct {
    const char* name;
    void (*plant)(const std::string& run, const std::string& elsewhere);
  } cases[] = {
      {"a link", [](const std::string& run, const std::string& elsewhere) {
         fs::create_directory_symlink(elsewhere, run + "/tallow");
       }},
      {"writable by all", [](const std::string& run, const std::string&) {
         fs::create_directory(run + "/tallow");
         fs::permissions(run + "/tallow", fs::perms::all);
       }},
      {"a file", [](const std::string& run, const std::string&) {
         test_support::WriteText(run + "/tallow", "");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string run = dir / (std::string("run-") + c.name);
    fs::create_directory(run);
    // Puts the bad entry at run/tallow before Acquire runs.
    c.plant(run, dir / "elsewhere");
    InstanceLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(dir / "cfg", run, &error), Result::Failed);
    EXPECT_NE(error.find(run + "/tallow"), std::string::npos) << error;
  }
  // The linked folder is still empty, so no lock file was created through the link.
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

TEST(InstanceLock, WithoutARuntimeFolderTheLockGoesToAPrivateFolderInTmp) {
  const std::string prefix = "/tmp/tallow-" + std::to_string(geteuid()) + "/";
  // rfind(prefix, 0) == 0 checks that the path starts with the prefix; a relative runtime folder
  // is treated like no runtime folder.
  EXPECT_EQ(InstanceLockPath("cfg", "").rfind(prefix, 0), 0u);
  EXPECT_EQ(InstanceLockPath("cfg", "relative/run").rfind(prefix, 0), 0u);
  // Different settings folders still get different lock files under /tmp.
  EXPECT_NE(InstanceLockPath("cfg", ""), InstanceLockPath("cfg2", ""));
}

}  // namespace
}  // namespace tallow
