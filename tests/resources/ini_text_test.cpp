#include "resources/ini_text.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

TEST(IniText, SetChangesOnlyWhatItMustWhereverTheValueBelongs) {
  const struct {
    const char* before;
    const char* after;  // after Set("K", "A", "1")
  } cases[] = {
      {"", "[K]\nA=1\n"},
      {"x", "x\n\n[K]\nA=1\n"},                                      // a blank line before a new section
      {"[X]\nB=1\n\r\n", "[X]\nB=1\n\r\n[K]\nA=1\n"},                // ... unless there is one
      {"[K]\nA=0", "[K]\nA=1\n"},                                    // the last line gets its "\n"
      {"[K]", "[K]\nA=1\n"},
      {" a = old\r\n", " a = old\r\n\n[K]\nA=1\n"},                  // outside any section: not a value
      {"[k]\r\n a =old\r\n", "[k]\r\n a =1\r\n"},                    // the file's spelling and ending stay
      {"[k]\r\nB=2\r\n\r\n[L]\r\n", "[k]\r\nB=2\r\nA=1\n\r\n[L]\r\n"},  // after the last non-blank line
      {"[K]\n;A=5\n", "[K]\n;A=5\nA=1\n"},                           // a comment is no value
      {"[K]\nB=1\n[L]\n[K]\nA=0\n", "[K]\nB=1\n[L]\n[K]\nA=1\n"},    // the value in a later block
      {"[K]\nB=1\n[L]\nC=1\n[K]\nD=1\n", "[K]\nB=1\nA=1\n[L]\nC=1\n[K]\nD=1\n"},  // new ones go to the first
      {"[K]\nA=0\nA=2\n", "[K]\nA=1\nA=2\n"},                        // the first of two is the one read
  };
  for (const auto& c : cases) {
    IniText text{std::string(c.before)};
    text.Set("K", "A", "1");
    EXPECT_EQ(text.text(), c.after) << "from: " << c.before;
    EXPECT_EQ(text.Find("k", "a"), "1") << "from: " << c.before;
  }
}

TEST(IniText, FindFoldsAsciiCaseButNeverAShiftJisTrailByte) {
  // 0x83 0x61 and 0x83 0x41 are two different characters whose trail bytes look like "a" and "A".
  const IniText text(std::string("[\x83\x61]\n V \t= x \r\n[Sec]\nName=\nName=second\n"));
  EXPECT_EQ(text.Find("\x83\x61", "v"), " x ");
  EXPECT_EQ(text.Find("\x83\x41", "v"), std::nullopt);
  EXPECT_EQ(text.Find("SEC", "name"), "");
  EXPECT_EQ(text.Find("Sec", "Missing"), std::nullopt);
  EXPECT_EQ(text.Find("Sec\nName", "Name"), std::nullopt);
}

// The index points into the text; a short text must not be left behind when the object moves.
TEST(IniText, AValueInEverySectionIsTheOneFindReads) {
  const IniText text{std::string(
      "Key=outside\n[A\\One]\nkey=a1\nKey=a2\n[B]\nOther=1\n;Key=comment\n[c]\n KEY = c \n[a\\one]\nKey=again\n")};
  using Found = std::vector<std::pair<std::string_view, std::string_view>>;
  EXPECT_EQ(text.FindInEverySection("Key"), (Found{{"A\\One", "a1"}, {"c", " c "}}));
  EXPECT_EQ(text.FindInEverySection("None"), Found{});
}

TEST(IniText, AMovedTextKeepsItsIndex) {
  IniText first{std::string("[K]\nA=1\n")};
  ASSERT_EQ(first.Find("K", "A"), "1");
  IniText second = std::move(first);
  first = IniText(std::string("[X]\nB=22\n"));
  EXPECT_EQ(second.Find("K", "A"), "1");
  EXPECT_EQ(first.Find("X", "B"), "22");
  second.Set("K", "A", "3");
  EXPECT_EQ(second.text(), "[K]\nA=3\n");
}

}  // namespace
}  // namespace tallow
