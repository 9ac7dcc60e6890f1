// The record-slot name dialog: OK cuts at 24 bytes on a whole character,
// Cancel puts back the name it was shown with, and a closed dialog refuses.
#include "screens/slot_name_dialog.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

// Thirteen two-byte characters make 26 bytes. OK keeps 24 of them, which is twelve whole
// characters. With "x" in front, byte 24 would fall inside a character, so only 23 bytes are kept:
// "x" plus 22.
const std::string kKana12 = [] {
  std::string s;
  for (int i = 0; i < 13; ++i) s += "\x82\xa0";  // 13 x "あ"
  return s;
}();

TEST(SlotNameDialog, OkAndCancelDecideWhatIsKept) {
  const struct {
    const char* how;
    std::string typed;
    std::string kept;
  } cases[] = {
      {"ok", "Battle", "Battle"},
      {"ok", kKana12, kKana12.substr(0, 24)},
      {"ok", "x" + kKana12, "x" + kKana12.substr(0, 22)},  // never half a character
      {"cancel", "Battle", "Old name"},
      {"Return", "Battle", "Battle"},
      {"Escape", "Battle", "Old name"},
  };
  // Each case gets a fresh dialog opened on slot 4 over "Old name", and the result pairs that slot
  // with the kept name.
  for (const auto& c : cases) {
    SlotNameDialog d;
    d.Open(4, "Old name");
    EXPECT_FALSE(d.TakeResult()) << "nothing while open";
    ASSERT_TRUE(d.Type("name", c.typed));
    const std::string how = c.how;
    // Cancel is clicked by name like OK. Return keeps the typed name as OK does, and Escape
    // restores the old one as Cancel does.
    const bool done = how == "Return"   ? d.Key(DialogKey::Return)
                      : how == "Escape" ? d.Key(DialogKey::Escape)
                                        : d.Click(how);
    ASSERT_TRUE(done) << how;
    EXPECT_FALSE(d.IsOpen());
    const auto result = d.TakeResult();
    ASSERT_TRUE(result) << how;
    EXPECT_EQ(result->first, 4);
    EXPECT_EQ(result->second, c.kept) << how;
    EXPECT_FALSE(d.TakeResult()) << "given once";
  }
}

TEST(SlotNameDialog, UnknownControlsAndAClosedDialogRefuse) {
  SlotNameDialog d;
  EXPECT_FALSE(d.Click("ok")) << "never opened";
  d.Open(0, "A");
  EXPECT_FALSE(d.Click("apply"));
  EXPECT_FALSE(d.Type("comment", "x"));
  EXPECT_FALSE(d.Select("name", 0));
  EXPECT_FALSE(d.Key(DialogKey::Up));
  // The name field comes first and holds the name Open was given.
  const std::vector<DialogControl> controls = d.Describe();
  ASSERT_EQ(controls.size(), 3u);
  EXPECT_EQ(controls[0].name, "name");
  EXPECT_EQ(controls[0].value, "A");
  EXPECT_TRUE(d.Click("ok"));
  // OK has closed the dialog, so later clicks and edits are refused, while its name stays.
  EXPECT_FALSE(d.Click("cancel"));
  EXPECT_FALSE(d.Type("name", "late"));
  EXPECT_EQ(d.Name(), "slot_name");
}

}  // namespace
}  // namespace tallow
