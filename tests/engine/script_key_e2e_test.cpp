// A game whose scripts use a key other than the built-in one: it plays with
// no key given, its key is remembered under the game's id for later starts,
// and a key given on the command line still decides.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "resources/script_key_choice.h"
#include "tests/engine/story_fixture.h"

namespace tallow {
namespace {

using testing_support::kStoryConfig;
using testing_support::kStoryGameId;
using testing_support::kStorySettingsKey;
using testing_support::PlayWithScreenshots;
using testing_support::StoryRun;
using testing_support::WriteGame;

constexpr const char* kStory =
    ">灯子\n"
    "「鍵がなくても読めるはず」\n"
    "\\\n"
    "!V001=1\n";

// A key of printable characters, never the built-in one.
std::string RandomKey() {
  std::mt19937 random(2029);
  std::uniform_int_distribution<int> character(0x20, 0x7E);
  std::string key;
  while (key.empty() || key == kDefaultScriptKey) {
    key.clear();
    for (int i = 0; i < 5; ++i) key += static_cast<char>(character(random));
  }
  return key;
}

// The story game with its scripts masked with `key`, started with no key given.
void MaskGameWith(StoryRun& run, const std::string& key) {
  WriteGame(run.Game(), {{"main", kStory}, {"_config", kStoryConfig}}, true, key);
  run.options.script_key.clear();
}

std::string StoredKey(const StoryRun& run) {
  SettingsStore store(run.options.config_dir + "/registry.ini");
  store.OpenSettings(kStorySettingsKey, kStoryGameId);
  return store.ReadSettingText(kScriptKeySetting, "(none)");
}

// A game copied from a disc: every name in upper case, its own key.
TEST(ScriptKeyEndToEnd, AGameWithItsOwnKeyPlaysAndItsKeyIsRemembered) {
  const std::string key = RandomKey();
  StoryRun run(kStory);
  MaskGameWith(run, key);
  testing_support::UpperCaseEverything(run.Game());

  const std::string first_errors = PlayWithScreenshots(run, 1500, "").errors;
  EXPECT_EQ(run.Row(0), "灯子") << first_errors;
  EXPECT_EQ(run.Row(1), "「鍵がなくても読めるはず」");
  EXPECT_EQ(run.form->script_key.source, ScriptKeySource::kRecovered);
  EXPECT_NE(first_errors.find("remembered"), std::string::npos) << first_errors;
  EXPECT_EQ(StoredKey(run), key) << "kept under the game's own section";

  // The second start reads the key from the settings file and searches no more.
  const std::string second_errors = PlayWithScreenshots(run, 1500, "1000 click 400 300\n").errors;
  EXPECT_EQ(run.form->script_key.source, ScriptKeySource::kRemembered);
  EXPECT_EQ(run.form->script_key.key, key);
  EXPECT_EQ(run.form->vars.V[1], 1) << "the story ran to its end";
  EXPECT_EQ(second_errors.find("script key"), std::string::npos) << second_errors;
}

TEST(ScriptKeyEndToEnd, AStaleRememberedKeyGivesWayToTheRightOne) {
  const std::string key = RandomKey();
  StoryRun run(kStory);
  MaskGameWith(run, key);
  SettingsStore store(run.options.config_dir + "/registry.ini");
  store.OpenSettings(kStorySettingsKey, kStoryGameId);
  ASSERT_TRUE(store.WriteSettingText(kScriptKeySetting, "zz9zz"));

  PlayWithScreenshots(run, 1000, "");
  EXPECT_EQ(run.form->script_key.source, ScriptKeySource::kRecovered);
  EXPECT_EQ(run.Row(0), "灯子");
  EXPECT_EQ(StoredKey(run), key);
}

TEST(ScriptKeyEndToEnd, AGivenKeyDecidesAndNothingIsStored) {
  const std::string key = RandomKey();
  StoryRun run(kStory);
  MaskGameWith(run, key);
  struct Case {
    std::string given;
    const char* first_row;
  };
  // A wrong key given reads no "main": the page stays empty, as it always has.
  const Case cases[] = {{key, "灯子"}, {std::string(kDefaultScriptKey), ""}};
  for (const Case& c : cases) {
    run.options.script_key = c.given;
    PlayWithScreenshots(run, 1000, "");
    EXPECT_EQ(run.form->script_key.source, ScriptKeySource::kGiven);
    EXPECT_EQ(run.Row(0), c.first_row) << c.given;
  }
  EXPECT_EQ(StoredKey(run), "(none)");
}

}  // namespace
}  // namespace tallow
