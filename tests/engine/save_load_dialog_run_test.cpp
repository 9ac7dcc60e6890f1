// The save/load list dialog in headless runs: the S and L keys open it, the
// `dialog` lines drive it, the state dump shows it, the story waits for it,
// and its comment and delete reach the slot files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/state_dump.h"
#include "screens/save_slot.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::ReadFileBytes;
using testing_support::StoryRun;

// Saving and loading unlocked (S000 0), two pages.
constexpr const char* kTwoPages = "!S000=0\n一頁目\n\\\n二頁目\n\\\n";

// A whole slot file of the story "main" with this header's description and comment.
std::vector<uint8_t> SlotHeader(const std::string& description_utf8, const std::string& comment_utf8) {
  auto slot = std::make_unique<SaveSlot>();
  const std::string description = Utf8ToSjis(description_utf8);
  const std::string comment = Utf8ToSjis(comment_utf8);
  std::copy(description.begin(), description.end(), slot->description.begin());
  std::copy(comment.begin(), comment.end(), slot->comment.begin());
  for (auto* name : {&slot->names.current_script, &slot->names.loaded_script}) std::copy_n("main", 4, name->begin());
  std::vector<uint8_t> bytes(kSlotFileBytes);
  EncodeSaveSlot(*slot, std::span<uint8_t, kSlotFileBytes>(bytes.data(), kSlotFileBytes));
  return bytes;
}

void PutSlotThree(StoryRun& run) {
  testing_support::WriteBytes(run.Game() + "/save/save03.dat", SlotHeader("2024/02/03 04:05:06  灯りの記録", "三番"));
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(SaveLoadDialogRun, TheSKeyOpensTheListWhichHoldsTheStoryUntilItIsClosed) {
  {
    StoryRun run(kTwoPages);
    PutSlotThree(run);
    run.Start(3000, "1000 char s\n1500 dialog select slots 2\n2000 click 400 500\n");
    const std::string dump = StateDumpJson(*run.form);
    EXPECT_TRUE(Contains(dump, "\"Dialog\":{\"name\":\"save\",\"controls\":{\"slots\":[[\"01\",\" 未登録\",\" \",\" \"]"))
        << dump;
    EXPECT_TRUE(Contains(dump, "[\"03\",\"2024/02/03 04:05:06\",\" 灯りの記録\",\"三番\"]")) << dump;
    EXPECT_TRUE(Contains(dump, "[\"98\",\" 未登録\",\" \",\" \"]]")) << dump;
    EXPECT_FALSE(Contains(dump, "[\"99\"")) << "slot 99 is only loaded";
    EXPECT_TRUE(Contains(dump, "\"comment\":\"三番\",\"store-comment\":\"enabled\"")) << dump;
    EXPECT_TRUE(Contains(dump, "\"selected\":{\"slots\":2}")) << dump;
    EXPECT_TRUE(Contains(dump, "\"ScriptRunning\":false")) << dump;
    EXPECT_TRUE(Contains(run.Row(1), "一頁目")) << "the click went to the dialog, not the story";
  }
  {
    StoryRun run(kTwoPages);
    PutSlotThree(run);
    run.Start(3000, "1000 char s\n1500 dialog select slots 2\n2000 dialog click close\n2500 click 400 500\n");
    const std::string dump = StateDumpJson(*run.form);
    EXPECT_FALSE(Contains(dump, "\"Dialog\"")) << dump;
    EXPECT_TRUE(Contains(dump, "\"ScriptRunning\":true")) << dump;
    EXPECT_TRUE(Contains(run.Row(1), "二頁目")) << run.Row(1);
    EXPECT_TRUE(run.platform->dialog_errors().empty());
  }
}

TEST(SaveLoadDialogRun, TheStoredCommentAndTheDeleteReachTheSlotFile) {
  const std::string slot_file = "/save/save03.dat";
  {
    StoryRun run(kTwoPages);
    PutSlotThree(run);
    run.Start(2000, "1000 char l\n1100 dialog select slots 2\n1200 dialog type comment 新しい覚え書き\n"
                    "1300 dialog click store-comment\n");
    const std::vector<uint8_t> bytes = ReadFileBytes(run.Game() + slot_file);
    ASSERT_EQ(bytes.size(), kSlotFileBytes);
    const std::string comment = Utf8ToSjis("新しい覚え書き");
    EXPECT_EQ(std::string(bytes.begin() + kSaveCommentOffset, bytes.begin() + kSaveCommentOffset + comment.size()),
              comment);
    EXPECT_TRUE(std::all_of(bytes.begin() + kSaveCommentOffset + comment.size(), bytes.begin() + kSaveHeaderBytes,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(Contains(StateDumpJson(*run.form), "[\"03\",\"2024/02/03 04:05:06\",\" 灯りの記録\",\"新しい覚え書き\"]"));
  }
  {
    StoryRun run(kTwoPages);
    PutSlotThree(run);
    run.Start(2000, "1000 char l\n1100 dialog select slots 2\n1200 dialog click delete\n1300 answer yes\n");
    EXPECT_FALSE(std::filesystem::exists(run.Game() + slot_file));
    EXPECT_TRUE(Contains(StateDumpJson(*run.form), "[\"03\",\" 未登録\",\"\",\"\"]"));
  }
}

// A saved game is never lost without a question: the dump shows it, and
// only a yes (an `answer` line or Enter) deletes the file or saves over it.
TEST(SaveLoadDialogRun, DeletingOrSavingOverASlotWaitsForAYes) {
  const std::string slot_file = "/save/save03.dat";
  const struct {
    const char* input;
    const char* question;  // in the dump at the end, "" for none
    bool file_kept;
    bool header_kept;      // the old game's header is still in the file
  } cases[] = {
      {"1000 char l\n1100 dialog select slots 2\n1200 dialog click delete\n", "スロット03のデータを削除しますか？",
       true, true},
      {"1000 char l\n1100 dialog select slots 2\n1200 dialog click delete\n1300 answer no\n"
       "1400 dialog click delete\n1500 dialog key Escape\n",
       "", true, true},
      {"1000 char l\n1100 dialog select slots 2\n1200 dialog click delete\n1300 dialog key Return\n", "", false,
       false},
      {"1000 char s\n1100 dialog activate slots 2\n", "スロット03のデータに上書きしますか？", true, true},
      {"1000 char s\n1100 dialog activate slots 2\n1200 dialog key Escape\n", "", true, true},
      {"1000 char s\n1100 dialog activate slots 2\n1200 answer yes\n", "", true, false},
  };
  for (const auto& c : cases) {
    StoryRun run(kTwoPages);
    PutSlotThree(run);
    run.Start(2000, c.input);
    const std::string dump = StateDumpJson(*run.form);
    if (*c.question) {
      EXPECT_TRUE(Contains(dump, std::string("\"question\":\"") + c.question + "\",\"yes\":\"enabled\"")) << dump;
    } else {
      EXPECT_FALSE(Contains(dump, "\"question\"")) << c.input << dump;
    }
    EXPECT_EQ(std::filesystem::exists(run.Game() + slot_file), c.file_kept) << c.input;
    const std::vector<uint8_t> bytes = ReadFileBytes(run.Game() + slot_file);
    const std::string header(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), kSaveHeaderBytes));
    EXPECT_EQ(Contains(header, Utf8ToSjis("灯りの記録")), c.header_kept) << c.input;
    EXPECT_TRUE(run.platform->dialog_errors().empty()) << c.input;
  }
}

TEST(SaveLoadDialogRun, LoadingAnEmptyRowKeepsTheListAndAnActionGivesTheStoryBack) {
  StoryRun run(kTwoPages);
  PutSlotThree(run);
  run.Start(2000, "1000 char l\n1100 dialog activate slots 0\n");
  std::string dump = StateDumpJson(*run.form);
  EXPECT_TRUE(Contains(dump, "\"Dialog\":{\"name\":\"load\"")) << dump;
  EXPECT_TRUE(Contains(dump, "[\"99\",\" 未登録\",\" \",\" \"]]")) << dump;

  // The load itself is refused here (the slot is only a header), so the
  // game goes on as it was, running again.
  StoryRun loaded(kTwoPages);
  PutSlotThree(loaded);
  loaded.Start(3000, "1000 char l\n1100 dialog activate slots 2\n2000 click 400 500\n");
  dump = StateDumpJson(*loaded.form);
  EXPECT_FALSE(Contains(dump, "\"Dialog\"")) << dump;
  EXPECT_TRUE(Contains(dump, "\"ScriptRunning\":true")) << dump;
  EXPECT_TRUE(Contains(loaded.Row(1), "二頁目")) << loaded.Row(1);
}

// A slot file cut short shows as damaged, not as empty, and loading it tells
// the player so; the story then goes on as it was.
TEST(SaveLoadDialogRun, ADamagedSlotIsListedAsSuchAndItsLoadIsAnswered) {
  StoryRun run(kTwoPages);
  std::vector<uint8_t> cut = SlotHeader("2024/02/03 04:05:06  灯りの記録", "三番");
  cut.pop_back();
  testing_support::WriteBytes(run.Game() + "/save/save03.dat", cut);
  testing::internal::CaptureStderr();
  run.Start(3000, "1000 char l\n1100 dialog select slots 2\n1200 dialog click action\n2000 click 400 500\n");
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Contains(messages, "[message] Error!: このデータはロードできません。")) << messages;
  const std::string dump = StateDumpJson(*run.form);
  EXPECT_FALSE(Contains(dump, "\"Dialog\"")) << dump;
  EXPECT_TRUE(Contains(run.Row(1), "二頁目")) << run.Row(1);

  StoryRun listed(kTwoPages);
  testing_support::WriteBytes(listed.Game() + "/save/save03.dat", cut);
  testing::internal::CaptureStderr();
  listed.Start(2000, "1000 char l\n");
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Contains(StateDumpJson(*listed.form), "[\"03\",\" 破損データ\",\" \",\" \"]"));
}

}  // namespace
}  // namespace tallow
