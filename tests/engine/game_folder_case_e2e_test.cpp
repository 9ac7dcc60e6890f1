// Game folders as players bring them: names spelled in any case by a Windows
// disc, and a save0.dat that an earlier installation wrote with a check value
// of its own, whose read data the player may take over.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/state_dump.h"
#include "resources/folder_names.h"
#include "resources/kept_copy.h"
#include "screens/global_data.h"
#include "tests/engine/global_data_files.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::EarlierGlobalDataFile;
using testing_support::GlobalDataFile;
using testing_support::StoryRun;
using testing_support::UpperCaseEverything;
namespace fs = std::filesystem;

// The main script sets flag E005, shows one page and waits at its end. Both tests check E005 or
// that page's text.
constexpr const char* kMain =
    "!E005=1\n"
    "最初のページ。\n"
    "\\\n";

// Lists only the names directly inside `folder`, not those in subfolders. It sorts them so the
// comparisons do not depend on directory order. The sort is by byte value, so upper-case names
// come before lower-case ones, and a lower-case "kaiso.dat" ends up last.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(GameFolderCase, AnUpperCaseFolderPlaysAndKeepsItsSpelling) {
  StoryRun run(kMain);
  GlobalData saved;
  // Bit n of flags_e[0] is flag E00n. Bit 3 is E003 here, and the last check expects bit 5 (E005,
  // set by kMain) beside it.
  saved.flags_e[0] = 1 << 3;  // E003, from an earlier play
  testing_support::WriteBytes(run.Game() + "/save0.dat", GlobalDataFile(saved));
  fs::create_directories(run.Game() + "/save");
  // This runs before the first pass, so the engine must find its archives, the save folder and
  // SAVE0.DAT under their upper-case spellings.
  UpperCaseEverything(run.Game());
  ASSERT_EQ(Names(run.Game()), (std::vector<std::string>{"QZ_DATA.TLW", "QZ_GRA.TLW", "SAVE", "SAVE0.DAT"}));

  run.FirstPass();
  run.RunToWait();
  EXPECT_FALSE(run.form->gates.QuitRequested);
  EXPECT_EQ(run.Row(1), "  最初のページ。");
  EXPECT_TRUE(run.form->vars.E.Test(3)) << "SAVE0.DAT was read";

  ASSERT_TRUE(run.form->SaveGame(1, true));
  EXPECT_EQ(Names(run.Game() + "/SAVE"), std::vector<std::string>{"save01.dat"}) << "a new file, in lower case";
  // The save is given an upper-case name so that the next save must find and replace the existing
  // file instead of adding a lower-case twin.
  fs::rename(run.Game() + "/SAVE/save01.dat", run.Game() + "/SAVE/SAVE01.DAT");
  EXPECT_TRUE(run.form->LoadGame(1, true));
  ASSERT_TRUE(run.form->SaveGame(1, true));
  EXPECT_EQ(Names(run.Game() + "/SAVE"), std::vector<std::string>{"SAVE01.DAT"}) << "replaced under its own name";
  // SAVE0.DAT keeps its upper-case spelling when it is rewritten. kaiso.dat is the only new
  // lower-case name in the game folder.
  EXPECT_EQ(Names(run.Game()), (std::vector<std::string>{"QZ_DATA.TLW", "QZ_GRA.TLW", "SAVE", "SAVE0.DAT", "kaiso.dat"}));
  GlobalData stored;
  std::string error;
  ASSERT_TRUE(DecodeGlobalData(testing_support::ReadFileBytes(run.Game() + "/SAVE0.DAT"), stored, error)) << error;
  // The worked value is (1 << 3) | (1 << 5) = 8 | 32 = 40.
  EXPECT_EQ(stored.flags_e[0], (1 << 3) | (1 << 5)) << "E005 of this play joined E003 in SAVE0.DAT";
}

TEST(GameFolderCase, AnEarlierInstallationsReadDataIsTakenOverOnlyOnYes) {
  // Each case runs a fresh game with scripted input. asked_still means the takeover question is
  // still up when the run ends. merged means the earlier file's E007, global flag and read mark
  // reached both the running game and the rewritten save0.dat.
  const struct {
    const char* label;
    const char* input;
    bool asked_still;
    bool merged;
  } cases[] = {
      {"unanswered: the question holds the story", "", true, false},
      {"yes", "500 answer yes\n", false, true},
      {"no", "500 answer no\n", false, false},
      {"Return answers no", "500 dialog key Return\n", false, false},
  };
  for (const auto& c : cases) {
    StoryRun run(kMain);
    const std::vector<uint8_t> earlier = EarlierGlobalDataFile();
    testing_support::WriteBytes(run.Game() + "/save0.dat", earlier);
    // Stderr is captured and thrown away, so messages from the 3000 ms run stay out of the test
    // output.
    testing::internal::CaptureStderr();
    // Input lines read "<ms> <action>". An empty input leaves the question unanswered for the
    // whole run.
    run.Start(3000, c.input);
    testing::internal::GetCapturedStderr();
    TForm1& form = *run.form;

    const std::string dump = StateDumpJson(form);
    EXPECT_EQ(dump.find("以前のインストールの既読データを引き継ぎますか？") != std::string::npos, c.asked_still)
        << c.label;
    EXPECT_EQ(form.ShownDialog() != nullptr, c.asked_still) << c.label;
    // Row 1 shows the first page only once the question has gone, so the dialog holds the story
    // back.
    EXPECT_EQ(run.Row(1) == "  最初のページ。", !c.asked_still) << c.label << ": the story waits for the answer";
    EXPECT_EQ(form.vars.E.Test(7), c.merged) << c.label;
    EXPECT_EQ(form.play.ReadMarks.Test(9), c.merged) << c.label;
    EXPECT_EQ(form.unlocks.CgSeen.Test(2), c.merged) << c.label;

    // Whatever the answer, exactly one kept copy of the earlier save0.dat must exist, with the
    // same bytes that were written.
    const std::vector<std::string> kept = KeptCopyNames(run.Game(), "save0.dat");
    ASSERT_EQ(kept.size(), 1u) << c.label << ": the earlier file is kept aside either way";
    EXPECT_EQ(testing_support::ReadFileBytes(run.Game() + "/" + kept[0]), earlier) << c.label;
    GlobalData stored;
    std::string error;
    ASSERT_TRUE(DecodeGlobalData(testing_support::ReadFileBytes(run.Game() + "/save0.dat"), stored, error))
        << c.label << ": " << error;
    EXPECT_EQ((stored.flags_e[0] & (1 << 7)) != 0, c.merged) << c.label;
    // Bit 1 of read_marks[1] is the read mark set in EarlierGlobalDataFile. It is stored again
    // only when the data was taken over.
    EXPECT_EQ((stored.read_marks[1] & (1 << 1)) != 0, c.merged) << c.label;
  }
}

}  // namespace
}  // namespace tallow
