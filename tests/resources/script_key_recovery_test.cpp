#include "resources/script_key_recovery.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/text_codec.h"
#include "resources/archive_writer.h"
#include "resources/script_mask.h"

namespace tallow {
namespace {

// UTF-8 lines to the stored form: Shift-JIS, each line NUL-ended.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) out += Utf8ToSjis(line) + '\0';
  return out;
}

// A small game as an author writes one: a definition and a story.
const std::string kConfig = Lines({"TITLE:鍵の試験", "MAKER_REG:Software\\TallowTest", "GAME_ID:KeyTest",
                                   "; 窓", "TXW_OFS_X:0", "TXW_OFS_Y:440", "TXW_SIZE_X:800", "TXW_SIZE_Y:160",
                                   "FONT_NAME:IPAGothic", "FONT_SIZE:22", "NAME:1,美咲,F80", "END"});
const std::string kStory = Lines({"; はじめ", "gra bg01,0", "【美咲】「おはよう。今日はいい天気だね」", "[w",
                                  "ｶﾀｶﾅも少し。", "if V1==3 go :end", "voice V0001", "\t次の頁へ。",
                                  "go :start", ":end", "終わり。"});

// Random keys of the alphabet a key given by hand uses, never the built-in one.
std::vector<std::string> RandomKeys(size_t count) {
  std::mt19937 random(29);
  std::uniform_int_distribution<int> character(0x20, 0x7E);
  std::vector<std::string> keys;
  while (keys.size() < count) {
    std::string key;
    for (int i = 0; i < 5; ++i) key += static_cast<char>(character(random));
    if (key != kDefaultScriptKey) keys.push_back(key);
  }
  return keys;
}

std::vector<uint8_t> Masked(const std::string& text, std::string_view key) { return MaskScript(text, key); }

TEST(ScriptKeyRecovery, RandomKeysComeBack) {
  for (const std::string& key : RandomKeys(40)) {
    const std::vector<uint8_t> config = Masked(kConfig, key);
    const std::vector<uint8_t> story = Masked(kStory, key);
    const MaskedScript scripts[] = {{"_CONFIG", config}, {"MAIN", story}};
    EXPECT_EQ(RecoverScriptKey(scripts).value_or("(none)"), key);
    // The definition alone is text enough.
    EXPECT_EQ(RecoverScriptKey(std::span(scripts).first(1)).value_or("(none)"), key);
  }
}

TEST(ScriptKeyRecovery, NothingThatIsNoScriptGivesAKey) {
  std::mt19937 random(7);
  std::vector<uint8_t> noise(4000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  // Script text without a known definition key under any key: no definition.
  const std::vector<uint8_t> story_as_config = Masked(kStory, "k3Y!z");
  const std::vector<uint8_t> config = Masked(kConfig, "k3Y!z");
  const std::vector<uint8_t> too_short = Masked(std::string("ab\0", 3), "k3Y!z");
  const std::vector<uint8_t> other_key = Masked(kStory, "Q8p~a");
  struct Case {
    const char* what;
    std::vector<MaskedScript> scripts;
  };
  const Case cases[] = {
      {"noise", {{"MAIN", noise}}},
      {"a definition without one known key", {{"_CONFIG", story_as_config}}},
      {"a key position with no byte", {{"MAIN", too_short}}},
      {"scripts masked with two keys", {{"_CONFIG", config}, {"MAIN", other_key}}},
      {"no scripts", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RecoverScriptKey(c.scripts), std::nullopt) << c.what;
}

TEST(ScriptKeyRecovery, WhatCountsAsAScript) {
  struct Case {
    std::string text;
    bool script;
  };
  const Case cases[] = {
      {"", true},
      {std::string("a\0\t\r\n~\0", 7), true},
      {std::string("\x82\xa0\xb1\0", 4), true},    // a two-byte character, a half-width kana
      {std::string("\xfc\xfc\0", 3), true},         // the last lead byte with the last trail byte
      {"abc", false},                               // the last line has no NUL
      {std::string("a\x01\0", 3), false},           // a control byte
      {std::string("a\x7f\0", 3), false},
      {std::string("\x82\0", 2), false},            // a lead byte whose trail is the NUL
      {std::string("\x82\x7f\0", 3), false},        // a lead byte with no trail byte after it
      {std::string("\x80\0", 2), false},            // a trail byte alone
      {std::string("\xfd\0", 2), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnmasksToScript(Masked(c.text, "xY z!"), "xY z!"), c.script) << testing::PrintToString(c.text);
  }
}

TEST(ScriptKeyRecovery, KeyFitsOnlyWhenTheDefinitionHasAKnownKey) {
  const std::vector<uint8_t> config = Masked(kConfig, "abcde");
  const std::vector<uint8_t> story = Masked(kStory, "abcde");
  const std::vector<uint8_t> lower = Masked(Lines({"title:小文字でも同じ鍵"}), "abcde");
  const std::vector<uint8_t> unknown = Masked(Lines({"; 注釈", "*TITLE:注釈の中", "COLOUR:1"}), "abcde");
  EXPECT_TRUE(KeyFitsScripts(std::vector<MaskedScript>{{"_CONFIG", config}, {"MAIN", story}}, "abcde"));
  EXPECT_TRUE(KeyFitsScripts(std::vector<MaskedScript>{{"_config", lower}}, "abcde"));
  EXPECT_FALSE(KeyFitsScripts(std::vector<MaskedScript>{{"_CONFIG", unknown}}, "abcde"));
  EXPECT_FALSE(KeyFitsScripts(std::vector<MaskedScript>{{"_CONFIG", config}}, "abcdf"));
  EXPECT_FALSE(KeyFitsScripts({}, "abcde"));
}

}  // namespace
}  // namespace tallow
