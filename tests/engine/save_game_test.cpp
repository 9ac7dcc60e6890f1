// Saving and loading games on the headless engine: a slot written by one
// engine and loaded by another gives back the same state; damaged slots and
// system data are refused or kept without losing what the player has.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/state_dump.h"
#include "resources/kept_copy.h"
#include "screens/global_data.h"
#include "screens/save_slot.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// A story that calls into a second script, sets variables of every kind,
// marks its text read and stops at a page end inside the call.
constexpr const char* kMain =
    "!V001=7;F003=1;T0100=1;S150=77;S028=1\n"
    "*title 第一章　はじまり\n"
    "*mark 5\n"
    "最初のページ。\n"
    "\\\n"
    "*call sub\n"
    "戻ってきた。\n"
    "\\\n";
constexpr const char* kSub =
    ">花子\n"
    "「呼ばれた先の台詞です。」\n"
    "二行目。\n"
    "\\\n"
    "*end\n";

struct SaveRun {
  StoryRun run{kMain, {{"sub", kSub}}};

  SaveRun() { run.FirstPass(); }

  TForm1& form() { return *run.form; }
  /// The state dump without the clock and pass counters, which differ
  /// between two engines by their age alone.
  std::string Dump() {
    std::string dump = StateDumpJson(*run.form);
    return dump.substr(0, dump.find(",\"PassCount\""));
  }
  std::string SlotFile(int slot) const {
    char name[32];
    std::snprintf(name, sizeof name, "/save/save%02d.dat", slot);
    return run.Game() + name;
  }

  /// A second engine on the same game, settings and saves: a new process.
  void Restart() {
    run.form.reset();
    run.platform.reset();
    run.FirstPass();
  }
};

TEST(SaveGame, AnotherEngineLoadsTheSameState) {
  SaveRun game;
  game.run.RunToWait();
  game.run.ClickAndRun();  // inside the call, at the page end of "sub"
  ASSERT_EQ(game.form().interpreter.state.CallDepth, 1);
  const std::string at_save = game.Dump();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(game.form().SaveGame(3, true));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::filesystem::file_size(game.SlotFile(3)), kSlotFileBytes);

  game.Restart();
  EXPECT_NE(game.Dump(), at_save);
  ASSERT_TRUE(game.form().LoadGame(3, true));
  EXPECT_EQ(game.Dump(), at_save);

  // And the story goes on from there: the end of the call returns to main.
  game.run.ClickAndRun();
  EXPECT_EQ(game.form().interpreter.state.CallDepth, 0);
  EXPECT_NE(game.run.Row(1).find("戻ってきた。"), std::string::npos);
}

TEST(SaveGame, TheHeaderHoldsTheTimeTheTitleAndNoComment) {
  SaveRun game;
  game.run.RunToWait();
  ASSERT_TRUE(game.form().SaveGame(12, true));
  const auto bytes = testing_support::ReadFileBytes(game.SlotFile(12));
  SaveHeaderText header;
  ASSERT_TRUE(ReadSaveHeader(bytes, header));
  EXPECT_EQ(header.time.size(), 19u);
  EXPECT_EQ(SjisToUtf8(header.details), " 第一章　はじまり") << "the details start at the second blank";
  EXPECT_EQ(header.comment, "");
  EXPECT_EQ(game.form().settings.LastSaveSlot, 12);
}

TEST(SaveGame, QuickSaveCommentsSlot99AndLeavesTheLastSlotAlone) {
  SaveRun game;
  game.run.RunToWait();
  ASSERT_TRUE(game.form().SaveGame(61, true));
  EXPECT_EQ(game.form().settings.LastSaveSlot, 0) << "slots above 60 are not remembered";
  game.form().QuickSave();
  SaveHeaderText header;
  ASSERT_TRUE(ReadSaveHeader(testing_support::ReadFileBytes(game.SlotFile(99)), header));
  EXPECT_EQ(header.comment, "Quick Save");
}

TEST(SaveGame, ReadMarksOfALoadedSlotBecomeGlobal) {
  SaveRun game;
  game.run.RunToWait();
  ASSERT_TRUE(game.form().play.ReadMarks.Test(5));
  ASSERT_TRUE(game.form().SaveGame(4, true));
  // Another installation's save0.dat knows nothing of the mark.
  std::filesystem::remove(game.run.Game() + "/save0.dat");
  game.Restart();
  EXPECT_FALSE(game.form().play.ReadMarks.Test(5));
  ASSERT_TRUE(game.form().LoadGame(4, true));
  game.Restart();
  EXPECT_TRUE(game.form().play.ReadMarks.Test(5)) << "the mark went into save0.dat";
}

TEST(SaveGame, ADamagedSystemDataFileKeepsWhatMemoryHolds) {
  SaveRun game;
  game.run.RunToWait();
  game.form().UpdateGlobalData();
  const std::string path = game.run.Game() + "/save0.dat";
  auto bytes = testing_support::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), kGlobalDataBytes);
  bytes[10] ^= 0xFF;  // the check value no longer matches
  testing_support::WriteBytes(path, bytes);

  testing::internal::CaptureStderr();
  game.form().UpdateGlobalData();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(game.form().play.ReadMarks.Test(5)) << "the read mark in memory survives";
  const std::vector<std::string> kept = KeptCopyNames(game.run.Game(), "save0.dat");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(testing_support::ReadFileBytes(game.run.Game() + "/" + kept[0]), bytes);
  GlobalData data;
  std::string error;
  ASSERT_TRUE(DecodeGlobalData(testing_support::ReadFileBytes(path), data, error)) << error;
  EXPECT_EQ(data.read_marks[0] & (1 << 5), 1 << 5);
}

// A recollection file that does not read (one byte too many) is kept aside
// at the start, records and all, before an empty one takes its place.
TEST(SaveGame, ADamagedRecollectionFileIsKeptAsideAtTheStart) {
  StoryRun run(kMain, {{"sub", kSub}});
  RecollectionData records;
  records.slots[1][0] = 42;
  std::vector<uint8_t> bytes(kRecollectionBytes);
  EncodeRecollection(records, std::span<uint8_t, kRecollectionBytes>(bytes.data(), kRecollectionBytes));
  bytes.push_back(0);
  testing_support::WriteBytes(run.Game() + "/kaiso.dat", bytes);
  testing::internal::CaptureStderr();
  run.FirstPass();
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("kaiso.dat: the file holds 2641 bytes"), std::string::npos) << warnings;
  const std::vector<std::string> kept = KeptCopyNames(run.Game(), "kaiso.dat");
  ASSERT_EQ(kept.size(), 1u) << warnings;
  EXPECT_EQ(testing_support::ReadFileBytes(run.Game() + "/" + kept[0]), bytes);
  EXPECT_EQ(std::filesystem::file_size(run.Game() + "/kaiso.dat"), kRecollectionBytes);
}

// Frame-loop passes up to virtual time `ms`, as the application loop runs them.
void RunUntil(StoryRun& run, uint32_t ms) {
  while (run.platform->TickCount() < ms && !run.form->Closed()) {
    run.platform->ProcessMessages();
    run.form->AppIdle();
  }
}

TEST(SaveGame, SavingDuringAChoiceShowsTheChoiceAgainAfterLoading) {
  StoryRun run("!S028=1;S000=0\n前置き。\n\\\n*select\n{一\n!V010=1\n{二\n!V010=2\n}\n!V011=1\n");
  HeadlessConfig config;
  std::string error;
  ASSERT_TRUE(ParseInputScript("300 click 400 300\n", config.input, error)) << error;
  run.FirstPass(std::move(config));
  RunUntil(run, 1000);
  ASSERT_NE(run.state().InteractionMode, 0);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(run.form->SaveGame(5, true));
  run.form.reset();
  run.platform.reset();
  run.FirstPass();
  // Loaded where saving and loading are locked (a title): the slot's S000
  // unlocks them, in the menus as for the keys.
  run.form->vars.S[0] = 3;
  run.form->UpdateMenus();
  ASSERT_FALSE(run.form->menus.Usable(kMenuN10));
  ASSERT_TRUE(run.form->LoadGame(5, true));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.state().InteractionMode, 0);
  RunUntil(run, 1000);
  EXPECT_NE(run.state().InteractionMode, 0) << "the select line runs again";
  EXPECT_EQ(run.form->vars.V[11], 0);
  EXPECT_EQ(run.form->vars.S[0], 0);
  for (const int item : {kMenuN9, kMenuN10, kMenuN20, kMenuN21, kMenuN5, kMenuN8}) {
    EXPECT_TRUE(run.form->menus.Usable(item)) << "menu item " << item;
  }
}

// Each damage is refused before anything of the game changes.
TEST(SaveGame, DamagedSlotsAreRefusedAndTheGameGoesOn) {
  struct Case {
    const char* what;
    size_t offset;  // where to write `value` (a little-endian int32), or SIZE_MAX to cut the file
    int32_t value;
  };
  const Case cases[] = {
      {"cut short", SIZE_MAX, 0},
      {"call depth 10", slot_offset::kSnapshot + 4 * snapshot_word::kCallDepth, 10},
      {"row outside the grid", slot_offset::kSnapshot + 4 * snapshot_word::kTextRow, 20},
      {"backlog count past the buffer", slot_offset::kSnapshot + 4 * snapshot_word::kBacklogCount, 201},
      {"read position past the script", slot_offset::kSnapshot + 4 * snapshot_word::kResumePos, 1 << 20},
      {"a pause that never ends", slot_offset::kSnapshot + 4 * snapshot_word::kPauseTimer, INT32_MAX},
      {"a pause of -1 ticks", slot_offset::kSnapshot + 4 * snapshot_word::kPauseTimer, -1},
      {"a character every 2^31 ticks", slot_offset::kSnapshot + 4 * snapshot_word::kCharDelay, INT32_MAX},
      {"a script this game does not have", slot_offset::kNameRecord + 300, 0x5A5A5A5A},
  };
  SaveRun game;
  game.run.RunToWait();
  ASSERT_TRUE(game.form().SaveGame(7, true));
  const auto good = testing_support::ReadFileBytes(game.SlotFile(7));
  game.run.ClickAndRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = good;
    if (c.offset == SIZE_MAX) {
      bytes.resize(bytes.size() - 100);
    } else {
      for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (8 * i));
    }
    testing_support::WriteBytes(game.SlotFile(7), bytes);
    const std::string before = game.Dump();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.form().LoadGame(7, true));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("slot 07"), std::string::npos) << message;
    EXPECT_EQ(game.Dump(), before);
  }
}

// Whatever else sits in a slot's place is not an empty slot: its load is
// refused with the message as a damaged save's is, and nothing changes.
TEST(SaveGame, WhatIsNotASaveInASlotsPlaceIsRefusedWithTheMessage) {
  SaveRun game;
  game.run.RunToWait();
  ASSERT_TRUE(game.form().SaveGame(7, true));
  std::filesystem::create_directories(game.SlotFile(2));
  std::filesystem::create_symlink(game.SlotFile(7), game.SlotFile(3));
  ASSERT_EQ(mkfifo(game.SlotFile(4).c_str(), 0600), 0);
  for (const int slot : {2, 3, 4}) {
    SCOPED_TRACE(slot);
    const std::string before = game.Dump();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.form().LoadGame(slot, true));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("このデータはロードできません。"), std::string::npos) << message;
    EXPECT_EQ(game.Dump(), before);
  }
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game.form().LoadGame(5, true));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an empty slot loads nothing, quietly";
}

TEST(SaveGame, ASaveCutShortByTheDiskLeavesThePreviousSlotAsItWas) {
  SaveRun game;
  game.run.RunToWait();
  ASSERT_TRUE(game.form().SaveGame(9, true));
  const auto before = testing_support::ReadFileBytes(game.SlotFile(9));
  game.run.ClickAndRun();
  AtomicWriteOptions failing;
  failing.fail_after_bytes = kSlotFileBytes / 2;
  game.form().saves.SetWriteOptions(failing);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game.form().SaveGame(9, true));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing_support::ReadFileBytes(game.SlotFile(9)), before);
  for (const auto& entry : std::filesystem::directory_iterator(game.run.Game() + "/save")) {
    EXPECT_EQ(entry.path().filename(), "save09.dat") << "no temporary file is left";
  }
}

TEST(SaveGame, ASaveThatCannotBeWrittenIsReportedAndNothingElseOfItRuns) {
  SaveRun game;
  game.run.RunToWait();
  // The slot folder's place is taken by a file: no slot can be written.
  std::filesystem::create_directories(game.run.Game());
  testing_support::WriteBytes(game.run.Game() + "/save", {1});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game.form().SaveGame(8, true));
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("/save: not a folder"), std::string::npos) << "the reason names the file: " << message;
  EXPECT_NE(message.find("セーブできませんでした"), std::string::npos) << "the player is told: " << message;
  EXPECT_EQ(game.form().gates.PresentationBusy, 0);
  EXPECT_EQ(game.form().settings.LastSaveSlot, 0) << "nothing else of the save ran";
}

}  // namespace
}  // namespace tallow
