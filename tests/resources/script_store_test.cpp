/*
 * Checks the script mask and ScriptStore. MaskScript and ApplyScriptMask XOR each byte with the
 * key character at its position modulo five, and IsValidScriptKey accepts five printable ASCII
 * characters. ScriptStore::Load finds a named entry through the ArchiveSet, unmasks it into the
 * story or definition buffer chosen by its mode, and on success resets that buffer's reading
 * state. Every failed load leaves both buffers and their positions as they were. The fixture
 * writes two archives and calls ReadScriptIndexes before any load.
 */
#include "resources/script_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "resources/script_mask.h"
#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::TempFolder;
using testing_fixtures::WriteFixedArchive;

constexpr std::string_view kKey = "Ab3#z";

// Copies bytes into a std::string so comparisons keep embedded NULs.
std::string AsText(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

TEST(ScriptMask, MaskDependsOnPositionAndIsItsOwnInverse) {
  const std::string text("ab\0ab\0", 6);
  std::vector<uint8_t> masked = MaskScript(text, kKey);
  for (size_t i = 0; i < text.size(); ++i) {
    // With a five-character key, position 5 would wrap back to kKey[0].
    EXPECT_EQ(masked[i], static_cast<uint8_t>(text[i] ^ kKey[i % 5])) << i;
  }
  // The same line at offsets 0 and 3 is stored as two different byte sequences.
  EXPECT_FALSE(std::equal(masked.begin(), masked.begin() + 3, masked.begin() + 3));
  // Masking a second time restores the text, since XOR with the same byte twice cancels.
  ApplyScriptMask(masked, kKey);
  EXPECT_EQ(AsText(masked), text);

  std::vector<uint8_t> untouched = {1, 2, 3};
  // An empty key must leave the bytes as they are.
  ApplyScriptMask(untouched, "");
  EXPECT_EQ(untouched, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(ScriptMask, ValidKeysAreFivePrintableCharacters) {
  struct Case {
    std::string key;
    bool valid;
  };
  // Only five bytes in 0x20..0x7E pass: too short, too long, NUL, tab, DEL and a Shift-JIS lead
  // byte all fail.
  const Case cases[] = {{std::string(kDefaultScriptKey), true}, {"a b~!", true}, {"abcd", false},
                        {"abcdef", false}, {"", false}, {std::string("ab\0de", 5), false},
                        {"ab\tde", false}, {"ab\x7f" "de", false}, {"\x82\xa0" "abc", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidScriptKey(c.key), c.valid) << c.key;
}

// A game folder with qz_data.tlw and qz_data2.tlw holding masked scripts.
class ScriptStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // huge is one byte over kScriptBufferSize and full fills it exactly; defs ends without a NUL.
    WriteFixedArchive(folder_ / "qz_data.tlw",
                      {{"MAIN", Masked(std::string("base\0", 5))},
                       {"common", Masked(std::string("from data\0", 10))},
                       {"EMPTY", {}},
                       {"huge", Masked(std::string(kScriptBufferSize + 1, 'x'))},
                       {"full", Masked(std::string(kScriptBufferSize, 'y'))},
                       {"defs", Masked(std::string("A\0\0B", 4))}});
    // Its main entry differs from MAIN only by case, so it stands in for MAIN.
    WriteFixedArchive(folder_ / "qz_data2.tlw", {{"main", Masked(std::string("override\0", 9))}});
    archives_.ReadScriptIndexes(folder_.path());
  }
  static std::vector<uint8_t> Masked(const std::string& text) { return MaskScript(text, kKey); }

  TempFolder folder_;
  ArchiveSet archives_;
  ScriptStore store_;
};

TEST_F(ScriptStoreTest, StoryLoadPrefersTheOverrideArchiveAndResetsReadingState) {
  // Non-default reading state, so a successful load can be seen to reset it.
  store_.ReadPos = 40;
  store_.NeedLine = false;
  // Main matches main in qz_data2.tlw ahead of MAIN in qz_data.tlw: names match without regard to
  // case and the second archive wins.
  ASSERT_TRUE(store_.Load(archives_, "Main", kStoryScript, kKey));
  EXPECT_EQ(AsText(store_.story()), std::string("override\0", 9));
  EXPECT_EQ(store_.story_size, 9);
  EXPECT_EQ(store_.ReadPos, 0);
  EXPECT_TRUE(store_.NeedLine);
  EXPECT_STREQ(store_.LoadedScriptName.data(), "Main");  // spelled as the caller passed it

  // COMMON exists only in qz_data.tlw, so the lookup falls back to the first archive.
  ASSERT_TRUE(store_.Load(archives_, "COMMON", kStoryScript, kKey));
  EXPECT_EQ(AsText(store_.story()), std::string("from data\0", 10));
}

TEST_F(ScriptStoreTest, FailedLoadsChangeNothing) {
  ASSERT_TRUE(store_.Load(archives_, "main", kStoryScript, kKey));
  ASSERT_TRUE(store_.Load(archives_, "defs", kDefinitionScript, kKey));
  store_.ReadPos = 3;
  store_.NeedLine = false;
  store_.definition_pos = 2;

  // Absent, one byte too large, a mode that does not exist, and an archive gone since start-up.
  EXPECT_FALSE(store_.Load(archives_, "absent", kStoryScript, kKey));
  EXPECT_FALSE(store_.Load(archives_, "huge", kStoryScript, kKey));
  EXPECT_FALSE(store_.Load(archives_, "huge", kDefinitionScript, kKey));
  // Mode 3 is neither story nor definition and is refused.
  EXPECT_FALSE(store_.Load(archives_, "common", 3, kKey));
  std::filesystem::remove(folder_ / "qz_data.tlw");
  // The indexes were read before the archive was removed, so the entry is still found but cannot
  // be read.
  EXPECT_FALSE(store_.Load(archives_, "common", kStoryScript, kKey));
  EXPECT_FALSE(store_.Load(archives_, "common", kDefinitionScript, kKey));

  EXPECT_EQ(AsText(store_.story()), std::string("override\0", 9));
  EXPECT_EQ(store_.ReadPos, 3);
  EXPECT_FALSE(store_.NeedLine);
  EXPECT_STREQ(store_.LoadedScriptName.data(), "main");
  EXPECT_EQ(AsText(store_.definition()), std::string("A\0\0B", 4));
  EXPECT_EQ(store_.definition_pos, 2);
}

TEST_F(ScriptStoreTest, EntryOfExactlyTheBufferSizeLoads) {
  ASSERT_TRUE(store_.Load(archives_, "full", kDefinitionScript, kKey));
  // kScriptBufferSize bytes fill the buffer; one more is refused, as huge showed.
  EXPECT_EQ(store_.definition_size, kScriptBufferSize);
  EXPECT_EQ(store_.definition()[kScriptBufferSize - 1], 'y');
}

TEST_F(ScriptStoreTest, DefinitionLinesEndAtNulOrAtTheLoadedEnd) {
  ASSERT_TRUE(store_.Load(archives_, "defs", kDefinitionScript, kKey));
  EXPECT_EQ(store_.definition_pos, 0);
  std::vector<std::string> lines;
  int32_t position = 0;
  while (position < store_.definition_size) lines.emplace_back(store_.NextDefinitionLine(position));
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "", "B"}));  // "B" has no NUL
  EXPECT_EQ(position, 4);

  // A position that is negative or at or past the end gives an empty line and sets position to
  // definition_size.
  for (int32_t outside : {-1, 4, 100}) {
    position = outside;
    EXPECT_EQ(store_.NextDefinitionLine(position), "");
    EXPECT_EQ(position, 4);
  }

  ASSERT_TRUE(store_.Load(archives_, "empty", kDefinitionScript, kKey));
  // EMPTY is found as empty without regard to case and loads with size 0, so the loop above would
  // read no line.
  EXPECT_EQ(store_.definition_size, 0);  // an empty script has no line at all
}

TEST_F(ScriptStoreTest, LoadedScriptNameKeepsAtMost29BytesAndWholeCharacters) {
  WriteFixedArchive(folder_ / "qz_data2.tlw",
                    {{std::string(40, 'N'), Masked("x")}, {std::string(28, 'K') + "\x82\xa0", Masked("y")}});
  archives_.ReadScriptIndexes(folder_.path());
  ASSERT_TRUE(store_.Load(archives_, std::string(40, 'n'), kStoryScript, kKey));
  // The 40-byte name is cut to its first 29 bytes, in the caller's spelling.
  EXPECT_EQ(std::string(store_.LoadedScriptName.data()), std::string(29, 'n'));
  // 28 bytes and a two-byte character: the character does not fit and is left out whole.
  ASSERT_TRUE(store_.Load(archives_, std::string(28, 'k') + "\x82\xa0", kStoryScript, kKey));
  // 28 single bytes fit, but the two-byte character would make 30, so it is dropped whole rather
  // than split after its lead byte.
  EXPECT_EQ(std::string(store_.LoadedScriptName.data()), std::string(28, 'k'));
}

}  // namespace
}  // namespace tallow
