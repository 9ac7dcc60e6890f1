// Progress that cannot be stored is told to the player in the window: one
// notice per kind of data the first time it fails, and a failed save's
// notice stays up long enough to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/state_dump.h"
#include "engine/storage_notices.h"
#include "screens/timed_message.h"
#include "tests/engine/story_fixture.h"
#include "tests/support/read_only_folder.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// Each kind fails many times (start-up, every clear, the close); each is told once.
TEST(StorageNotices, EachKindOfDataThatCannotBeStoredIsToldOnce) {
  StoryRun run("!S000=0\n*gameclr\n!G3=9\n*gameclr\n一頁目\n\\\n");
  run.SetSetting("Seen", 1);
  run.options.save_dir = run.folder.Sub("saves");
  std::filesystem::create_directories(run.options.save_dir);
  test_support::ReadOnlyFolder saves(run.options.save_dir);
  test_support::ReadOnlyFolder config(run.options.config_dir);
  if (!saves.ok() || !config.ok()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
  const testing_support::LoopRun result = testing_support::PlayWithScreenshots(run, 20000, "");
  const std::string dump = StateDumpJson(*run.form);
  EXPECT_NE(dump.find("\"StorageNotices\":[\"既読の記録を保存できません\",\"回想の記録を保存できません\","
                      "\"設定を保存できません\"]"),
            std::string::npos)
      << dump << result.errors;
  EXPECT_NE(dump.find("一頁目"), std::string::npos) << "the game plays on";
}

TEST(StorageNotices, NothingIsToldWhenEverythingIsStored) {
  StoryRun run("!S000=0\n*gameclr\n一頁目\n\\\n");
  run.options.save_dir = run.folder.Sub("saves");
  testing_support::PlayWithScreenshots(run, 5000, "");
  EXPECT_NE(StateDumpJson(*run.form).find("\"StorageNotices\":[]"), std::string::npos);
}

// A quick save into a read-only folder: the notice band is still up 2.5 s
// after the key, and gone by 4.5 s.
TEST(StorageNotices, AFailedQuickSaveIsToldForThreeSeconds) {
  StoryRun run("!S000=0\n一頁目\n\\\n");
  run.options.save_dir = run.folder.Sub("saves");
  std::filesystem::create_directories(run.options.save_dir + "/save");
  // The global data is written at start-up; only the slot's folder refuses.
  test_support::ReadOnlyFolder slots(run.options.save_dir + "/save");
  if (!slots.ok()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
  const testing_support::LoopRun result =
      testing_support::PlayWithScreenshots(run, 9000, "2000 char q\n", {1900, 4500, 6500});
  ASSERT_EQ(result.shots.size(), 3u);
  const int row = kNoticeTop + kNoticeHeight / 2;
  auto band_equal = [row](const Surface& a, const Surface& b) {
    return std::equal(a.Row(row), a.Row(row) + a.Stride(), b.Row(row));
  };
  EXPECT_FALSE(band_equal(result.shots[0], result.shots[1])) << "the notice is up" << result.errors;
  EXPECT_TRUE(band_equal(result.shots[0], result.shots[2])) << "and gone again";
  EXPECT_FALSE(std::filesystem::exists(run.options.save_dir + "/save/save99.dat"));
}

}  // namespace
}  // namespace tallow
