// Self-voicing and the clipboard on the headless engine: what the page,
// the choices and the notices say, the game's voice winning, a press
// cutting the speech, Shift+V and Shift+C, and the state dump's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/reading_aids.h"
#include "engine/state_dump.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::StoryRun;

// The utterances as "text" (with " [cut]" when cut short), notices left out.
std::vector<std::string> Said(StoryRun& run) {
  std::vector<std::string> said;
  // Each utterance becomes one entry in speaking order, so a test compares the whole sequence at
  // once; an utterance cut short keeps its text and gains " [cut]".
  for (const Utterance& u : run.platform->speech().Spoken()) said.push_back(u.text + (u.cut ? " [cut]" : ""));
  return said;
}

// Voicing stored on and the text shown at once.
void VoiceOn(StoryRun& run) {
  run.SetSetting("SelfVoicing", 1);
  run.SetSetting("Delay", 1);
}

TEST(ReadingAidsRun, APageIsReadOnceItWaitsWithItsSpeakerFirst) {
  StoryRun run("!S028=1\n>花子\n「こんにちは」\n　　風が吹いた。  \n\\\nEnglish page.\n\\");
  VoiceOn(run);
  run.Start(1000);
  // The speaker line ">花子" becomes the prefix "花子: ", and the narration loses its leading
  // full-width blanks and trailing spaces. The English page is never reached because the first
  // page waits for a click that never comes.
  EXPECT_EQ(Said(run), (std::vector<std::string>{"花子: 「こんにちは」", "風が吹いた。"}));
  const auto spoken = run.platform->speech().Spoken();
  EXPECT_EQ(spoken[0].language, "ja");
  const std::string dump = StateDumpJson(*run.form);
  // The dump records each utterance with its text, its language and whether it was cut.
  EXPECT_NE(dump.find(R"("Spoken":[{"text":"花子: 「こんにちは」","lang":"ja","cut":false})"), std::string::npos) << dump;
}

TEST(ReadingAids, JapaneseTextIsTaggedJaAndOtherTextEn) {
  struct Case {
    const char* text;
    const char* lang;
  };
  const Case cases[] = {
      {"Hello, world.", "en"}, {"Hello 世界", "ja"}, {"ｱｲｳ", "ja"},   {"「」", "ja"},
      {"ÀÉ ñ", "en"},          {"", "en"},           {"\xE3\x81", "en"},  // a cut sequence reads as nothing
  };
  // One Japanese character anywhere, or half-width kana or the corner brackets alone, is enough
  // for "ja". Accented Latin and the empty string give "en".
  for (const Case& c : cases) EXPECT_EQ(SpeechLanguage(c.text), c.lang) << c.text;
}

TEST(ReadingAidsRun, WithVoicingOffNothingIsSaid) {
  // With SelfVoicing never set, the run shows the page but speaks nothing.
  StoryRun run("!S028=1\n風が吹いた。\n\\");
  run.SetSetting("Delay", 1);
  run.Start(1000);
  EXPECT_TRUE(Said(run).empty());
}

TEST(ReadingAidsRun, TheVoicedLineIsLeftToTheVoiceAndTheRestWaitsForItsEnd) {
  const std::string main = "!S028=1\n>花子\n*cv T0001\n「こんにちは」\n風が吹いた。\n\\";
  StoryRun early(main);
  VoiceOn(early);
  early.SetVoices({"T0001"});
  // At 300 ms the T0001 voice still plays in slot 0.
  early.Start(300);
  ASSERT_TRUE(early.form->sound.SlotPlaying(0));
  EXPECT_TRUE(Said(early).empty()) << "nothing is said over the voice";

  StoryRun late(main);
  VoiceOn(late);
  late.SetVoices({"T0001"});
  // By 8000 ms the voice has ended and the narration after it has been spoken. The voiced line
  // itself is never spoken by self-voicing.
  late.Start(8000);
  EXPECT_EQ(Said(late), (std::vector<std::string>{"風が吹いた。"}));
}

TEST(ReadingAidsRun, AClickCutsTheSpeechAndTheNextPageIsRead) {
  StoryRun run("!S028=1\nとても長い一行目の文章がここに続いています。\n\\\n二頁目。\n\\");
  VoiceOn(run);
  // The click at 800 ms interrupts the long first line and turns the page; the short second page
  // is then read in full before 3000 ms.
  run.Start(3000, "800 click 400 300");
  EXPECT_EQ(Said(run), (std::vector<std::string>{"とても長い一行目の文章がここに続いています。 [cut]", "二頁目。"}));
  EXPECT_NE(StateDumpJson(*run.form).find(R"("cut":true)"), std::string::npos);
}

TEST(ReadingAidsRun, ChoicesAreReadAsTheFocusReachesThemAndTheOneTaken) {
  std::string config = testing_support::kStoryConfig;
  // The config is cut at its last "END" so the select layout can be appended before a new "END".
  config.erase(config.rfind("END"));
  config += "SELECT_Y_POS:300\nSELECT_Y_PITCH:50\nSELECT_EXPAND:0\nEND\n";
  StoryRun run("*select\n{左へ行く\n!V010=1\n{右へ行く\n!V010=2\n}\n", {{"_config", config}});
  // Option pictures of 300 x 40 over their opaque mask give the bands their size.
  Surface option(300, 80);
  // Rows 40 to 79 (the lower half) get 255 in all three bytes of each of the 300 pixels; the upper
  // half keeps its initial contents.
  for (int y = 40; y < 80; ++y) std::fill_n(option.Row(y), 300 * 3, uint8_t{255});
  run.SetPictures({{"sys_sw", option}, {"sys_sw2", option}});
  run.SetSetting("SelfVoicing", 1);
  // The moves at 500 and 520 ms focus the first and then the second option, and each announcement
  // is cut by the next event. The click at 800 ms takes the second option, which sets V010 to 2.
  run.Start(3000, "500 move 400 270\n520 move 400 320\n800 click 400 320");
  EXPECT_EQ(Said(run), (std::vector<std::string>{"左へ行く [cut]", "右へ行く [cut]", "右へ行く"}));
  EXPECT_EQ(run.form->vars.V[10], 2);
}

TEST(ReadingAidsRun, ShiftVTogglesVoicingStoredAndLeavesAutoModeAlone) {
  StoryRun run("!S028=1\n風が吹いた。\n\\");
  run.SetSetting("Delay", 1);
  // Shift is held from 500 to 520 ms so that V arrives as part of a chord.
  run.Start(2000, "500 key Left Shift\n510 char V\n520 keyup Left Shift");
  EXPECT_EQ(run.form->settings.SelfVoicing, 1);
  EXPECT_EQ(run.form->vars.S[26], 0) << "Shift's own press does not start auto mode in a chord";
  EXPECT_EQ(Said(run), (std::vector<std::string>{"読み上げ：オン"}));
  // The toggle was written through to registry.ini, not only kept in memory.
  SettingsStore store(run.options.config_dir + "/registry.ini");
  store.OpenSettings(testing_support::kStorySettingsKey, testing_support::kStoryGameId);
  EXPECT_EQ(store.ReadSettingInt("SelfVoicing", 0), 1);
}

TEST(ReadingAidsRun, ShiftCCopiesThePageAndAutoCopyEveryNewPage) {
  StoryRun manual("!S028=1\n>花子\n「一」\n二。\n\\\n三。\n\\");
  manual.SetSetting("Delay", 1);
  manual.Start(1000, "500 key Left Shift\n510 char C\n520 keyup Left Shift");
  EXPECT_EQ(manual.platform->ClipboardText(), "花子: 「一」\n二。");
  EXPECT_NE(StateDumpJson(*manual.form).find(R"("Clipboard":"花子: 「一」\u000a二。")"), std::string::npos);
  EXPECT_EQ(manual.form->gates.ConfigScreenOpen, false) << "Shift+C is not the C key";

  StoryRun automatic("!S028=1\n一。\n\\\n二。\n\\");
  automatic.SetSetting("Delay", 1);
  automatic.SetSetting("AutoCopy", 1);
  // The click at 500 ms turns to the second page, and AutoCopy replaces the clipboard with that
  // page's text alone.
  automatic.Start(1000, "500 click 400 300");
  EXPECT_EQ(automatic.platform->ClipboardText(), "二。");
}

TEST(ReadingAidsRun, HighContrastDrawsAnOpaqueDarkWindowWithWhiteText) {
  // A solid blue scene behind the window; colour code 2 (red) for the last two characters.
  StoryRun run("*gra S248 4\n!S028=1\nあいう[col 2]えお\n\\");
  run.SetSetting("Delay", 1);
  run.SetSetting("HighContrast", 1);
  const std::vector<Surface> shots = testing_support::PlayWithScreenshots(run, 1000, "", {800}).shots;
  ASSERT_EQ(shots.size(), 1u);
  const auto pixel = [&](int x, int y) {
    const uint8_t* p = shots[0].Row(y) + x * 3;
    // Each pixel is three bytes with red last, packed here as 0xRRGGBB.
    return (p[2] << 16) | (p[1] << 8) | p[0];
  };
  EXPECT_EQ(pixel(10, 590), 0x101010) << "the backdrop is opaque and dark whatever the scene";
  int white = 0;
  int light_red = 0;
  for (int y = 490; y < 530; ++y) {  // the first text row
    for (int x = 60; x < 220; ++x) {
      const int p = pixel(x, y);
      // A pixel counts as white when every channel is at least 0xF0.
      white += (p & 0xF0F0F0) == 0xF0F0F0;  // the glyph's full ink
      const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Red at least 0xF0 with green and blue between 0x70 and 0x90 counts as the red colour code
      // after lifting.
      light_red += r >= 0xF0 && g >= 0x70 && g <= 0x90 && b >= 0x70 && b <= 0x90;  // red lifted to (255, 128, 128)
    }
  }
  EXPECT_GT(white, 20) << "the text is white";
  EXPECT_GT(light_red, 20) << "the red colour code is kept, lifted towards white";
}

}  // namespace
}  // namespace tallow
