#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "screens/save_files.h"
#include "tests/screens/save_fixtures.h"
#include "tests/support/test_files.h"

namespace tallow {
namespace {

using save_fixtures::Encode;
using save_fixtures::FullSlot;
using test_support::ReadBytes;
using test_support::TempFolder;

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveFilesCrash, WritesFailingHalfWayKeepThePreviousFiles) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  const std::vector<uint8_t> a = Encode(*FullSlot(1));
  const std::vector<uint8_t> b = Encode(*FullSlot(2));
  ASSERT_TRUE(files.WriteSlot(5, a));
  auto global = std::make_unique<GlobalData>();
  global->read_marks[9] = 0x99;
  ASSERT_TRUE(files.WriteGlobalData(*global));
  const std::vector<uint8_t> global_bytes = ReadBytes(files.GlobalDataPath());

  AtomicWriteOptions faulty;
  faulty.fail_after_bytes = kSlotFileBytes / 2;
  const SaveFiles failing(folder.path(), faulty);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(failing.WriteSlot(5, b));
  EXPECT_FALSE(failing.WriteSlotComment(5, "lost"));
  global->read_marks[9] = 0;
  faulty.fail_after_bytes = kGlobalDataBytes / 2;
  EXPECT_FALSE(SaveFiles(folder.path(), faulty).WriteGlobalData(*global));
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find(files.SlotPath(5) + ": cannot write"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find(files.GlobalDataPath() + ": cannot write"), std::string::npos) << warnings;

  EXPECT_EQ(ReadBytes(files.SlotPath(5)), a);
  EXPECT_EQ(ReadBytes(files.GlobalDataPath()), global_bytes);
  EXPECT_EQ(FilesIn(folder / "save"), std::vector<std::string>{"save05.dat"});
  EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"save", "save0.dat"}));
}

// A child process rewrites the slot with images A and B in turn as fast as
// it can and is killed with SIGKILL at a random moment: whatever the moment,
// the slot file must be one whole image.
TEST(SaveFilesCrash, KilledWriterAlwaysLeavesAWholeImage) {
  TempFolder folder;
  const SaveFiles files(folder.path());
  const std::vector<uint8_t> a = Encode(*FullSlot(1));
  const std::vector<uint8_t> b = Encode(*FullSlot(2));
  ASSERT_TRUE(files.WriteSlot(5, a));
  std::mt19937 rng(20240229);
  int ended_on_b = 0;
  constexpr int kRounds = 24;
  for (int round = 0; round < kRounds; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (long i = 0;; ++i) {
        files.WriteSlot(5, i % 2 == 0 ? b : a);
        // The parent starts its clock once a write is under way for sure.
        if (i == 0 && write(ready[1], "r", 1) != 1) _exit(1);
      }
    }
    close(ready[1]);
    char signal_byte = 0;
    ASSERT_EQ(read(ready[0], &signal_byte, 1), 1);
    close(ready[0]);
    usleep(static_cast<useconds_t>(rng() % 6000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

    const std::vector<uint8_t> now = ReadBytes(files.SlotPath(5));
    const bool whole = now == a || now == b;
    EXPECT_TRUE(whole) << "round " << round << ": " << now.size() << " bytes, neither A nor B";
    ended_on_b += now == b;
  }
  // Not a check (timing decides), but a sign that the kills landed at different points.
  RecordProperty("rounds_ending_on_b", ended_on_b);

  // The killed writers' temporary files go at the next first use of the folder.
  RecordProperty("temporaries_left", static_cast<int>(FilesIn(folder / "save").size()) - 1);
  files.RemoveStaleTemporaries();
  EXPECT_EQ(FilesIn(folder / "save"), std::vector<std::string>{"save05.dat"});
}

}  // namespace
}  // namespace tallow
