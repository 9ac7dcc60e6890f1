// Name entry's rules: which names are valid, what OK takes and stores when
// one or both fields are refused, and the default button.
#include "screens/name_entry_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallow {
namespace {

// Shift-JIS: "あ" is 82 A0, "海野" 8A 43 96 EC, "湊" 91 60.
const std::string kA = "\x82\xa0";
const std::string kDefault1 = "\x8a\x43\x96\xec";
const std::string kDefault2 = "\x91\x60";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A valid name is one to six double-byte characters; any single byte, a lead byte with no trail
// byte, or a trail byte of 0x7F or a space is refused.
TEST(IsValidPlayerNameTest, Table) {
  struct Case {
    std::string name;
    bool valid;
    const char* why;
  };
  const std::vector<Case> cases = {
      {kA, true, "one full-width character"},
      {Repeat(kA, 6), true, "six full-width characters"},
      {kDefault1, true, "kanji"},
      {Repeat(kA, 7), false, "seven full-width characters"},
      {"", false, "empty"},
      {"a", false, "half-width letter"},
      {kA + "a", false, "full-width then half-width"},
      {"\xb1", false, "half-width katakana"},
      {kA + "\x82", false, "lone lead byte at the end"},
      {"\x82\x7f", false, "0x7F is no trail byte"},
      {"\x82\x20", false, "a space is no trail byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidPlayerName(c.name), c.valid) << c.why;
}

// The rule a refused name breaks is the first one found.
TEST(IsValidPlayerNameTest, TheRuleBroken) {
  const struct {
    std::string name;
    NameProblem problem;
  } cases[] = {
      {"", NameProblem::Empty},          {"a", NameProblem::HalfWidth},
      {Repeat(kA, 7), NameProblem::TooLong}, {Repeat("a", 14), NameProblem::HalfWidth},
      {Repeat(kA, 7) + "a", NameProblem::HalfWidth}, {Repeat(kA, 6), NameProblem::None},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckPlayerName(c.name), c.problem) << c.name;
}

// Stands in for the host: current holds the names in use, TakeName overwrites one, and StoreNames
// records each save as "first|second" so saves can be counted.
class FakeNames final : public NameEntryHost {
 public:
  std::string CurrentName(int which) const override { return current[which]; }
  std::string DefaultName(int which) const override { return which == 0 ? kDefault1 : kDefault2; }
  void TakeName(int which, std::string_view sjis) override { current[which] = std::string(sjis); }
  void StoreNames(std::string_view first, std::string_view second) override {
    stored.push_back(std::string(first) + "|" + std::string(second));
  }
  // Both names start as the defaults, so a reset field is recognisable as kDefault1 or kDefault2.
  std::string current[2] = {kDefault1, kDefault2};
  std::vector<std::string> stored;
};

class NameEntryTest : public ::testing::Test {
 protected:
  FakeNames host;
  NameEntryDialog dialog{host};
};

TEST_F(NameEntryTest, OpensWithTheNamesInUse) {
  host.current[0] = kA;
  // Open copies the names in use into the fields; it does not use the defaults.
  dialog.Open();
  EXPECT_EQ(dialog.field(0), kA);
  EXPECT_EQ(dialog.field(1), kDefault2);
}

TEST_F(NameEntryTest, ValidNamesAreTakenStoredAndClose) {
  dialog.Open();
  ASSERT_TRUE(dialog.Type("name1", Repeat(kA, 6)));
  ASSERT_TRUE(dialog.Type("name2", kA));
  // OK with two valid names takes each into the host, stores them together once and closes.
  ASSERT_TRUE(dialog.Click("ok"));
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(host.current[0], Repeat(kA, 6));
  EXPECT_EQ(host.current[1], kA);
  EXPECT_EQ(host.stored, (std::vector<std::string>{Repeat(kA, 6) + "|" + kA}));
}

// A refused first name shows the name in use again and takes nothing.
TEST_F(NameEntryTest, RefusedFirstNameKeepsTheDialog) {
  dialog.Open();
  dialog.Type("name1", "Taro");
  dialog.Type("name2", kA);
  // Return acts as OK.
  ASSERT_TRUE(dialog.Key(DialogKey::Return));
  EXPECT_TRUE(dialog.IsOpen());
  // The refused first field goes back to the name in use, and the valid second name is not taken
  // either.
  EXPECT_EQ(dialog.field(0), kDefault1);
  EXPECT_EQ(dialog.field(1), kA);
  EXPECT_EQ(host.current[1], kDefault2);
  EXPECT_TRUE(host.stored.empty());
  // "名前に半角文字があります。全角で入力してください"
  EXPECT_EQ(dialog.problem(),
            "\x96\xBC\x91\x4F\x82\xC9\x94\xBC\x8A\x70\x95\xB6\x8E\x9A\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7"
            "\x81\x42\x91\x53\x8A\x70\x82\xC5\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2");
  // After the first field is corrected, OK succeeds and the problem text is cleared.
  dialog.Type("name1", kA);
  ASSERT_TRUE(dialog.Click("ok"));
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(dialog.problem(), "") << "a name taken says nothing";
}

// A refused second name: the first is taken (not stored), the second field
// shows the name in use again.
TEST_F(NameEntryTest, RefusedSecondNameTakesOnlyTheFirst) {
  dialog.Open();
  dialog.Type("name1", kA);
  dialog.Type("name2", Repeat(kA, 7));
  dialog.Click("ok");
  EXPECT_TRUE(dialog.IsOpen());
  // The first name was taken into the host, but StoreNames was not called, so nothing is saved
  // until both pass.
  EXPECT_EQ(host.current[0], kA);
  EXPECT_EQ(dialog.field(1), kDefault2);
  EXPECT_TRUE(host.stored.empty());
  // "名前２が長すぎます。全角６文字以内で入力してください", in the dump too.
  const std::string too_long =
      "\x96\xBC\x91\x4F\x82\x51\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81\x42\x91\x53\x8A\x70"
      "\x82\x55\x95\xB6\x8E\x9A\x88\xC8\x93\xE0\x82\xC5\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2";
  EXPECT_EQ(dialog.problem(), too_long);
  // problem_field is the zero-based index of the refused field.
  EXPECT_EQ(dialog.problem_field(), 1);
  bool described = false;
  // Describe lists the dialog's controls; the message appears as a control named "problem".
  for (const DialogControl& c : dialog.Describe()) described = described || (c.name == "problem" && c.value == too_long);
  EXPECT_TRUE(described);
}

TEST_F(NameEntryTest, DefaultFillsTheFieldsOnly) {
  host.current[0] = kA;
  host.current[1] = kA;
  dialog.Open();
  // Default copies DefaultName into both fields without calling TakeName or StoreNames.
  ASSERT_TRUE(dialog.Click("default"));
  EXPECT_EQ(dialog.field(0), kDefault1);
  EXPECT_EQ(dialog.field(1), kDefault2);
  EXPECT_EQ(host.current[0], kA);
  EXPECT_TRUE(host.stored.empty());
}

TEST_F(NameEntryTest, FieldsAreCutAtACharacterAndEscapeStays) {
  dialog.Open();
  // The leading one-byte "x" makes every character boundary fall at an odd byte count; the field
  // ends at kFieldMaxBytes - 1 bytes.
  ASSERT_TRUE(dialog.Type("name1", "x" + Repeat(kA, 40)));
  EXPECT_EQ(dialog.field(0).size(), NameEntryDialog::kFieldMaxBytes - 1);
  // An unknown field name is refused, returning false.
  EXPECT_FALSE(dialog.Type("name3", kA));
  // Escape is not handled: it returns false and leaves the dialog open.
  EXPECT_FALSE(dialog.Key(DialogKey::Escape));
  EXPECT_TRUE(dialog.IsOpen());
}

}  // namespace
}  // namespace tallow
