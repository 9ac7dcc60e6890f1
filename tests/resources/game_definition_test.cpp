/*
 * Tests how KEY:value definition lines fill LayoutParams and GameDefinition, and how
 * ReadGameDefinition reads the masked _CONFIG script from an archive. kLineCases pairs each line
 * with whether it must warn and with a predicate over the results. The blank defaults kBlankLayout
 * and kBlankDefinition let Untouched detect that a line changed nothing. Further tests cover the
 * END line, repeated keys, the script reader's stop and skip rules, and which layout slots
 * FolderRules reads.
 */
#include "resources/game_definition.h"

#include <gtest/gtest.h>

#include <functional>

#include "resources/script_mask.h"
#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::TempFolder;
using testing_fixtures::WriteFixedArchive;

// holds receives the layout and definition after only this line has been applied to fresh ones.
struct LineCase {
  std::string line;
  bool warns;
  std::function<bool(const LayoutParams&, const GameDefinition&)> holds;
};

const LayoutParams kBlankLayout;
const GameDefinition kBlankDefinition;

// Speaker slots 0 and 59 are the two ends of the accepted range. A NAME index of 60 or -1 stored
// at either end, instead of being dropped, would therefore be caught.
bool Untouched(const LayoutParams& layout, const GameDefinition& def) {
  return layout.values == kBlankLayout.values && layout.font_name.empty() && def.Title.empty() &&
         def.ConfigRects == kBlankDefinition.ConfigRects && !def.SpeakerNames[0].used &&
         !def.SpeakerNames[59].used;
}

// Keys match in any case, and values are trimmed. The values[] checks pin TXW_OFS_X to index 51
// and VOLUME4 to 97. FONT_NAME keeps its bytes in font_name and leaves its numeric slot at 0. Only
// the first colon splits a line, so a title may hold colons. A missing or empty NAME colour gives
// 0xFFFFFF. Out-of-range indexes, lines starting with ';' or '*', blank lines, unknown keys and
// lines with no colon are dropped silently. A value that is not a 32-bit number warns and changes
// nothing.
const LineCase kLineCases[] = {
    {"TXW_OFS_X:12", false, [](auto& l, auto&) { return l[TXW_OFS_X] == 12 && l.values[51] == 12; }},
    {"txw_ofs_x:12", false, [](auto& l, auto&) { return l[TXW_OFS_X] == 12; }},
    {"Volume4:-300", false, [](auto& l, auto&) { return l[VOLUME4] == -300 && l.values[97] == -300; }},
    {"TWD_GDT:1", false, [](auto& l, auto&) { return l[TWD_GDT] == 1; }},
    {"TXW_OFS_X: 7 ", false, [](auto& l, auto&) { return l[TXW_OFS_X] == 7; }},
    {"FONT_NAME:\x82\x6c\x82\x72 Gothic", false,
     [](auto& l, auto&) { return l.font_name == "\x82\x6c\x82\x72 Gothic" && l[FONT_NAME] == 0; }},
    {"TITLE:Story: part one", false, [](auto&, auto& d) { return d.Title == "Story: part one"; }},
    {"MAKER_REG:Software\\Maker", false, [](auto&, auto& d) { return d.RegistryKey == "Software\\Maker"; }},
    {"GAME_ID:game", false, [](auto&, auto& d) { return d.GameId == "game"; }},
    {"DEFAULT_NAME2:Taro", false, [](auto&, auto& d) { return d.DefaultName2 == "Taro"; }},
    {"TACHI_TYPE:2", false, [](auto&, auto& d) { return d.SpriteType == 2; }},
    {"CFG_GRA:cfg_a,cfg_b", false,
     [](auto&, auto& d) { return d.ConfigPictures[0] == "cfg_a" && d.ConfigPictures[1] == "cfg_b"; }},
    {"CFG_VOL_KNOB:knob,x", false, [](auto&, auto& d) { return d.ConfigKnobPictures[0] == "knob,x"; }},
    {"CFG_WM_WIN:1,2:3,4", false,
     [](auto&, auto& d) { return d.ConfigRects[CFG_WM_WIN] == std::array<int32_t, 4>{1, 2, 3, 4}; }},
    {"CFG_AUTO:5,6,7,8,99", false,
     [](auto&, auto& d) { return d.ConfigRects[CFG_AUTO] == std::array<int32_t, 4>{5, 6, 7, 8}; }},
    // Fewer fields than the key takes: those present are stored, the rest stay as they were.
    {"CFG_WM_WIN:1,2,3", false,
     [](auto&, auto& d) { return d.ConfigRects[CFG_WM_WIN] == std::array<int32_t, 4>{1, 2, 3, 0}; }},
    {"CFG_HSE:7", false, [](auto&, auto& d) { return d.ConfigButtonRows[1][0] == 7 && d.ConfigButtonRows[1][1] == 0; }},
    {"CFG_VOL2:5,6", false, [](auto&, auto& d) { return d.ConfigVolumeRows[1] == std::array<int32_t, 2>{5, 6}; }},
    {"CFG_HSE:1,2,3,4,5,6,7,8,9,10,11,12", false, [](auto&, auto& d) { return d.ConfigButtonRows[1][11] == 12; }},
    {"CFG_SHASEL3:1,2,3,4,5,6", false, [](auto&, auto& d) { return d.ConfigShasel[2][5] == 6; }},
    {"PANEL_YES:10,20", false, [](auto&, auto& d) { return d.PanelYes == std::array<int32_t, 2>{10, 20}; }},
    {"LOG_WINDOW:1,2,3,4", false, [](auto&, auto& d) { return d.LogRects[LOG_WINDOW][3] == 4; }},
    {"LOG_LINES:9", false, [](auto&, auto& d) { return d.LogLines == 9; }},
    {"NAME:3,Taro,F0G", false,
     [](auto&, auto& d) {
       const SpeakerName& n = d.SpeakerNames[3];
       return n.used && n.name == "Taro" && n.colour == 0xFF00F0;
     }},
    {"NAME:5,Hana", false, [](auto&, auto& d) { return d.SpeakerNames[5].used && d.SpeakerNames[5].colour == 0xFFFFFF; }},
    {"NAME:6,Ken,", false, [](auto&, auto& d) { return d.SpeakerNames[6].colour == 0xFFFFFF; }},
    {"NAME:7,Ai,1", false, [](auto&, auto& d) { return d.SpeakerNames[7].colour == 0x000010; }},
    {"NAME:8,Mio,a9z", false, [](auto&, auto& d) { return d.SpeakerNames[8].colour == 0x0090A0; }},
    {"NAME:59,Last,000", false, [](auto&, auto& d) { return d.SpeakerNames[59].used && d.SpeakerNames[59].colour == 0; }},
    // Ignored lines.
    {"NAME:60,Out,FFF", false, Untouched},
    {"NAME:-1,Out,FFF", false, Untouched},
    {";TXW_OFS_X:5", false, Untouched},
    {"*TXW_OFS_X:5", false, Untouched},
    {"", false, Untouched},
    {"UNKNOWN_KEY:5", false, Untouched},
    {"TXW_OFS_X 5", false, Untouched},
    {"FONT_NAME", false, Untouched},
    // Not numbers: the line is skipped with a warning.
    {"TXW_OFS_X:12a", true, Untouched},
    {"TXW_OFS_X:", true, Untouched},
    {"TXW_OFS_X:99999999999", true, Untouched},
    {"CFG_WM_WIN:1,2,x,4", true, Untouched},
    {"NAME:x,Taro,FFF", true, Untouched},
};

TEST(GameDefinition, AppliesEachKindOfLine) {
  for (const LineCase& c : kLineCases) {
    LayoutParams layout;
    GameDefinition def;
    ::testing::internal::CaptureStderr();
    // Line number 4 is passed so the warning can be checked for it. A return of true means reading
    // goes on.
    EXPECT_TRUE(ApplyDefinitionLine(c.line, 4, layout, def)) << c.line;
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(c.holds(layout, def)) << c.line;
    if (c.warns) {
      EXPECT_NE(warning.find("line 4"), std::string::npos) << c.line << ": " << warning;
      EXPECT_NE(warning.find(c.line), std::string::npos) << c.line << ": " << warning;
    } else {
      EXPECT_EQ(warning, "") << c.line;
    }
  }
}

TEST(GameDefinition, OnlyEndInCapitalsEndsTheScript) {
  LayoutParams layout;
  GameDefinition def;
  // Only the exact "END" stops reading; another case, a trailing space or a value keeps it going.
  EXPECT_FALSE(ApplyDefinitionLine("END", 1, layout, def));
  for (const char* line : {"end", "End", "END ", "END:1"}) EXPECT_TRUE(ApplyDefinitionLine(line, 1, layout, def)) << line;
}

TEST(GameDefinition, LastOfARepeatedKeyWins) {
  LayoutParams layout;
  GameDefinition def;
  ApplyDefinitionLine("NAME:2,First,F00", 1, layout, def);
  ApplyDefinitionLine("TXW_OFS_X:1", 2, layout, def);
  // A repeated NAME replaces the whole slot. The second line's missing colour therefore gives
  // white rather than keeping F00.
  ApplyDefinitionLine("NAME:2,Second", 3, layout, def);
  ApplyDefinitionLine("TXW_OFS_X:2", 4, layout, def);
  EXPECT_EQ(layout[TXW_OFS_X], 2);
  EXPECT_EQ(def.SpeakerNames[2].name, "Second");
  EXPECT_EQ(def.SpeakerNames[2].colour, 0xFFFFFFu);
}

TEST(GameDefinition, ReadsConfigScriptUpToEnd) {
  TempFolder folder;
  using namespace std::string_literals;
  const std::string config = "TITLE:Demo\0end\0tx_ofs_y:3\0TXW_OFS_X:bad\0END\0TXW_OFS_X:9\0"s;
  // The script is stored masked with the same key that ReadGameDefinition is given.
  WriteFixedArchive(folder / "qz_data.tlw", {{"_CONFIG", MaskScript(config, kDefaultScriptKey)}});
  ArchiveSet archives;
  // The archive index is read first so that ReadGameDefinition can look up _CONFIG.
  archives.ReadScriptIndexes(folder.path());
  ScriptStore scripts;
  LayoutParams layout;
  GameDefinition def;
  ::testing::internal::CaptureStderr();
  ReadGameDefinition(scripts, archives, kDefaultScriptKey, layout, def);
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(def.Title, "Demo");
  EXPECT_EQ(layout[TX_OFS_Y], 3);
  EXPECT_EQ(layout[TXW_OFS_X], 0);  // the bad line was skipped, the line after END never read
  EXPECT_NE(warning.find("line 4: "), std::string::npos) << warning;
}

TEST(GameDefinition, MissingConfigAppliesNothing) {
  TempFolder folder;
  WriteFixedArchive(folder / "qz_data.tlw", {{"MAIN", {}}});
  ArchiveSet archives;
  archives.ReadScriptIndexes(folder.path());
  ScriptStore scripts;
  LayoutParams layout;
  GameDefinition def;
  ReadGameDefinition(scripts, archives, kDefaultScriptKey, layout, def);
  EXPECT_TRUE(Untouched(layout, def));
  // With no _CONFIG entry nothing is loaded, so definition_size stays 0.
  EXPECT_EQ(scripts.definition_size, 0);
}

TEST(GameDefinition, FolderRulesComeFromTheTwdEntries) {
  LayoutParams layout;
  // Each TWD slot holds its own index, so each rule field shows which slot it came from. TWD_GRA
  // is 87 and TWD_ANIM is 93; slot 89 feeds none of the fields checked.
  for (int i = TWD_GRA; i <= TWD_ANIM; ++i) layout[i] = i;
  const ArchiveFolderRules rules = FolderRules(layout);
  EXPECT_EQ(rules.twd_gra, 87);
  EXPECT_EQ(rules.twd_gjp, 88);
  EXPECT_EQ(rules.twd_wav, 90);
  EXPECT_EQ(rules.twd_ogg, 91);
  EXPECT_EQ(rules.twd_se, 92);
  EXPECT_EQ(rules.twd_anim, 93);
}

}  // namespace
}  // namespace tallow
