// tlw key: the script key found in a script archive's own entries, and
// list and extract reading such an archive with no key given.
#include <gtest/gtest.h>

#include <random>

#include "resources/archive_writer.h"
#include "resources/script_mask.h"
#include "tlw_test_support.h"

namespace tallow {
namespace {

using tlw_test::Outcome;
using tlw_test::ReadText;
using tlw_test::RunTlw;
using tlw_test::TempFolder;
using tlw_test::WriteBytes;

const std::string kDemoScripts = std::string(TALLOW_SOURCE_DIR) + "/demo/scripts/";

// Packs a few of the demo's scripts with `key` into qz_data.tlw in `dir`.
void PackDemoScripts(const TempFolder& dir, const std::string& key) {
  std::vector<std::string> args = {"pack", "--format", "fixed", "--script-key", key, "-o", dir.Sub("qz_data.tlw")};
  for (const char* name : {"_config", "main", "stitle", "effect"}) args.push_back(kDemoScripts + name + ".txt");
  const Outcome o = RunTlw(dir, args);
  ASSERT_EQ(o.status, 0) << o.err;
}

std::vector<std::string> RandomKeys(size_t count) {
  // The fixed seed keeps the keys the same on every run. The first key is the default one, and the
  // rest are five printable ASCII characters from 0x20 to 0x7E, space included.
  std::mt19937 random(1729);
  std::uniform_int_distribution<int> character(0x20, 0x7E);
  std::vector<std::string> keys = {std::string(kDefaultScriptKey)};
  while (keys.size() < count) {
    std::string key;
    for (int i = 0; i < 5; ++i) key += static_cast<char>(character(random));
    keys.push_back(key);
  }
  return keys;
}

TEST(TlwKey, EachKeyComesBackFromItsArchive) {
  for (const std::string& key : RandomKeys(6)) {
    TempFolder dir;
    PackDemoScripts(dir, key);
    const Outcome o = RunTlw(dir, {"key", dir.Sub("qz_data.tlw")});
    EXPECT_EQ(o.status, 0) << o.err;
    // The key is printed alone on one line, exactly as it was given to pack.
    EXPECT_EQ(o.out, key + "\n");
  }
}

TEST(TlwKey, ListAndExtractFindTheKeyThemselves) {
  TempFolder dir;
  PackDemoScripts(dir, "p(Q7,");
  const Outcome list = RunTlw(dir, {"list", dir.Sub("qz_data.tlw")});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("MAIN"), std::string::npos);
  EXPECT_EQ(list.out.find("other"), std::string::npos) << list.out;
  const Outcome extract = RunTlw(dir, {"extract", dir.Sub("qz_data.tlw"), "MAIN", "-o", dir.Sub("out")});
  ASSERT_EQ(extract.status, 0) << extract.err;
  // The first 40 characters match the source script only if the entry was unmasked with the right
  // key, which list and extract found with no --script-key given.
  EXPECT_EQ(ReadText(dir.Sub("out/MAIN.txt")).substr(0, 40), ReadText(kDemoScripts + "main.txt").substr(0, 40));
}

TEST(TlwKey, AnArchiveOfNoScriptsHasNoKey) {
  std::mt19937 random(5);
  std::vector<uint8_t> noise(3000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  // The length is passed so the string keeps its bytes past the first '\0'. The two entries mask
  // the same text under different keys.
  const std::string two_lines("first line\0second line\0", 23);
  struct Case {
    const char* what;
    std::vector<ArchiveEntrySource> entries;
  };
  const Case cases[] = {
      {"noise", {{"DATA", noise}}},
      {"no entries", {}},
      {"scripts under two keys",
       {{"A", MaskScript(two_lines, "abcde")}, {"B", MaskScript(two_lines, "vwxyz")}}},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    std::vector<uint8_t> archive;
    ASSERT_TRUE(BuildFixedArchive(c.entries, archive, nullptr));
    WriteBytes(dir.Sub("qz_data.tlw"), archive);
    const Outcome o = RunTlw(dir, {"key", dir.Sub("qz_data.tlw")});
    // The key command fails on each archive with status 1 and prints nothing to standard output.
    EXPECT_EQ(o.status, 1) << c.what;
    EXPECT_EQ(o.out, "") << c.what;
    EXPECT_NE(o.err.find("no key makes its entries scripts"), std::string::npos) << c.what << ": " << o.err;
  }
  TempFolder dir;
  EXPECT_EQ(RunTlw(dir, {"key", dir.Sub("missing.tlw")}).status, 1);
  // A missing file is an input failure (1); naming no archive at all is a usage error (2).
  EXPECT_EQ(RunTlw(dir, {"key"}).status, 2);
}

}  // namespace
}  // namespace tallow
