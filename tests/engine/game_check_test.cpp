// The game folder check: what it reports for small broken games, and that
// the demo game passes it.
#include "engine/game_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game_fixture.h"
#include "tests/engine/global_data_files.h"

namespace tallow {
namespace {

using testing_support::TempFolder;
using testing_support::WriteBytes;
using testing_support::WriteGame;

// status stays -1 unless RunGameCheck sets it; the tests expect 1 when problems are found and 0
// when none are.
struct CheckRun {
  int status = -1;
  std::vector<std::string> lines;  ///< the problem lines, then the summary
};

// Sends the check's report into a memory stream (POSIX open_memstream), then splits it into lines.
// The stream is closed before text and size are read, because only then are they final; the buffer
// is freed after copying.
CheckRun RunCheck(const std::string& game_dir) {
  EngineOptions options;
  options.game_dir = game_dir;
  options.script_key = std::string(kDefaultScriptKey);
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  CheckRun run;
  run.status = RunGameCheck(options, out);
  std::fclose(out);
  std::istringstream in(std::string(text, size));
  std::free(text);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

// A picture archive whose entries only need their names to be found.
void WritePictures(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<ArchiveEntrySource> entries;
  for (const std::string& name : names) entries.push_back({name, {1, 2, 3, 4}});
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(BuildVariableArchive(entries, 0, bytes, &error)) << error;
  WriteBytes(folder + "/qz_gra.tlw", bytes);
}

// The smallest config the tests use: a title line and END.
constexpr const char* kConfig = "TITLE:試験\nEND\n";

TEST(GameCheck, ReportsExactlyTheFaultsOfABrokenGame) {
  TempFolder dir;
  WriteGame(dir.path(), {{"_config", kConfig},
                         {"main",
                          "; a story with one missing picture, one unknown label and one bad expression\n"
                          "*gra A_THERE\n"
                          "*gra A_GONE\n"
                          ":top\n"
                          "*go top\n"
                          "*go nowhere\n"
                          "!V001=V002+x\n"
                          "「こんにちは」[?V001]\n"
                          "*chain next:middle\n"},
                         {"next", "文\n:middle\n*end\n"}});
  WritePictures(dir.path(), {"A_THERE"});
  const CheckRun run = RunCheck(dir.path());
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> expected = {
      "MAIN:3: background \"A_GONE\" not found",
      "MAIN:6: go: no label \"nowhere\"",
      "MAIN:7: 無効数式",
      "3 problems in 3 scripts (12 lines)",
  };
  EXPECT_EQ(run.lines, expected);
}

// Each fault alone, with the line the check gives for it.
TEST(GameCheck, NamesEachKindOfFault) {
  struct Case {
    const char* story;
    const char* report;
  };
  const Case cases[] = {
      {"*chain gone", "MAIN:1: chain: no script \"gone\" that can be loaded"},
      {"*call next:nolabel", "MAIN:1: call: no label \"nolabel\" in the script \"next\""},
      {"*if (V001=1) missing", "MAIN:1: go: no label \"missing\""},
      {"*if (V001=1) *gra A_GONE", "MAIN:1: background \"A_GONE\" not found"},
      {"*spr B_GONE", "MAIN:1: sprite \"B_GONE\" not found"},
      {"*gra Q01", "MAIN:1: picture \"Q01\" not shown: the name of a picture starts with A (background), S (colour) "
                   "or B (character)"},
      {"*cv V0001", "MAIN:1: voice \"V0001\" not found"},
      {"文[cv V0002]です", "MAIN:1: voice \"V0002\" not found"},
      {"*se SE01", "MAIN:1: sound effect \"SE01\" not found"},
      {"*music 3", "MAIN:1: music \"M03\" not found"},
      {"*movie op.webm", "MAIN:1: movie \"op.webm\": "},
      {"*movie ../outside.webm", "MAIN:1: movie \"../outside.webm\": "},
      {"*clickmap town\n{\n}", "MAIN:1: the click map \"town\" is not in the script \"map\"; the script goes on after \"}\""},
      {"*roll credits", "MAIN:1: roll: no script \"credits\""},
      {"*calc V001=1;Q001=2", "MAIN:1: 代入エラー"},
      {"*select\n{一\n", "MAIN:1: select: no \"}\" line closes its options; the script ends here"},
      {"{\n文", "MAIN:1: a \"{\" line without a \"}\" line after it; the script ends here"},
      {"*bogus 1", "MAIN:1: unknown command \"bogus\"; the line does nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempFolder dir;
    WriteGame(dir.path(), {{"_config", kConfig}, {"main", c.story}, {"next", "文\n"}});
    WritePictures(dir.path(), {});
    const CheckRun run = RunCheck(dir.path());
    EXPECT_EQ(run.status, 1);
    ASSERT_GE(run.lines.size(), 2u);  // a sprite also misses its mask
    EXPECT_EQ(run.lines[0].rfind(c.report, 0), 0u) << run.lines[0];
  }
}

// Config and sprite-set problems are reported under their own script names. Only the config's bad
// number carries a line, and the summary's 2 lines are main's two lines.
TEST(GameCheck, DefinitionProblemsNameTheirScript) {
  TempFolder dir;
  WriteGame(dir.path(), {{"_config", "TITLE:試験\nTXW_OFS_X:abc\nCFG_GRA:C_GONE\nEND\n"},
                         {"_sprset", ":PAIR\nB_GONE,10,0\n:END\n"},
                         {"main", "*spr #PAIR\n*spr #NOPE\n"}});
  WritePictures(dir.path(), {});
  const CheckRun run = RunCheck(dir.path());
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> expected = {
      "_CONFIG:2: expected a decimal number, line skipped: TXW_OFS_X:abc",
      "_CONFIG: picture \"C_GONE\" not found",
      "_SPRSET: sprite \"B_GONE\" not found",
      "_SPRSET: sprite mask \"M_GONE\" not found",
      "MAIN:2: sprite set \"#NOPE\" not found",
      "5 problems in 3 scripts (2 lines)",
  };
  EXPECT_EQ(run.lines, expected);
}

// An empty folder yields one line saying the game data in qz_data.tlw cannot be read, followed by
// the summary.
TEST(GameCheck, AFolderWithoutScriptsSaysTheDataCannotBeRead) {
  TempFolder dir;
  const CheckRun run = RunCheck(dir.path());
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[0].rfind("qz_data.tlw: ゲームデータを読み込めません。", 0), 0u) << run.lines[0];
}

// save0.dat of an earlier installation (another check value) is named; our
// own, in whatever case, is not.
TEST(GameCheck, NamesTheGlobalDataOfAnEarlierInstallation) {
  // Sets one read mark so that our file carries real data. The earlier file is written under an
  // upper-case name, but the report always names save0.dat.
  GlobalData data;
  data.read_marks[1] = 1 << 1;
  const std::vector<uint8_t> ours = testing_support::GlobalDataFile(data);
  const std::vector<uint8_t> earlier = testing_support::EarlierGlobalDataFile();
  for (const auto& [file, bytes, named] : {std::tuple{"save0.dat", ours, false}, std::tuple{"SAVE0.DAT", earlier, true}}) {
    SCOPED_TRACE(file);
    TempFolder dir;
    WriteGame(dir.path(), {{"_config", kConfig}, {"main", "文\n"}});
    WritePictures(dir.path(), {});
    WriteBytes(dir.path() + "/" + file, bytes);
    const CheckRun run = RunCheck(dir.path());
    // Our own file produces no problem, so the check passes with status 0, while the earlier one
    // fails it with status 1.
    EXPECT_EQ(run.status, named ? 1 : 0);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front().starts_with("save0.dat: global data of an earlier installation"), named)
        << run.lines.front();
  }
}

TEST(GameCheck, TheDemoGamePasses) {
  // The demo game is taken from the build folder, and the summary must start with "0 problems".
  const CheckRun run = RunCheck(std::string(TALLOW_BINARY_DIR) + "/demo-game");
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back().rfind("0 problems", 0), 0u) << run.lines.back();
}

}  // namespace
}  // namespace tallow
