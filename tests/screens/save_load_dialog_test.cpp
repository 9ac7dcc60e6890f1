// The save/load dialog's model on a fake save folder: rows in both modes,
// the kept selection, sorting, the comment rules, delete and the action.
#include "screens/save_load_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tallow {
namespace {

// Shift-JIS texts used below.
const std::string kEmpty = " \x96\xA2\x93\x6F\x98\x5E";  // " 未登録"
// The text the dialog puts in the time column of a slot whose header reads as Damaged; like kEmpty
// it starts with a space, and its details and comment columns are a single space too.
const std::string kDamaged = " \x94\x6A\x91\xB9\x83\x66\x81\x5B\x83\x5E";  // " 破損データ"
// One two-byte Shift-JIS character: sixteen of them make 32 bytes, so a 30-byte cut keeps exactly
// fifteen, while 29 single bytes plus this one make 31 and the cut must drop the whole character.
const std::string kA = "\x82\xA0";                      // あ

// A save folder in memory that notes what the dialog asked of it.
class FakeShelf final : public SaveSlotHost {
 public:
  // One saved game as the fake holds it: the header text the dialog will read, and whether a
  // thumbnail can be read for it.
  struct Slot {
    SaveHeaderText header;
    bool has_thumbnail = true;
  };
  std::map<int, Slot> slots;
  std::set<int> damaged;  ///< something is at the slot's place that does not read as a save
  // Each accepted comment write, in call order, with the exact bytes the dialog passed; the
  // comment tests check both the count and the stored text.
  std::vector<std::pair<int, std::string>> comments_written;
  // Slot numbers of the deletes that went through, in order; a refused delete adds nothing.
  std::vector<int> deleted;
  // When set, WriteSlotComment fails and leaves the header as it was, so a test can see whether
  // the dialog's row follows the file or the field.
  bool refuse_writes = false;
  bool refuse_deletes = false;

  // Replaces any earlier entry for the slot, and the new entry always has a thumbnail.
  void Put(int slot, std::string time, std::string details, std::string comment) {
    slots[slot] = Slot{{std::move(time), std::move(details), std::move(comment)}, true};
  }

  // Damaged is checked before the map, so a slot in both reads as Damaged; `header` is written
  // only when the result is Ok.
  SaveFileState ReadSlotHeader(int slot, SaveHeaderText& header) override {
    if (damaged.contains(slot)) return SaveFileState::Damaged;
    const auto it = slots.find(slot);
    if (it == slots.end()) return SaveFileState::Missing;
    header = it->second.header;
    return SaveFileState::Ok;
  }
  // Fills the image with the slot number as a byte, so the test can tell whose image the dialog
  // holds (slot 5 gives 5 in every byte); the damaged set is not consulted here.
  bool ReadSlotThumbnail(int slot, std::span<uint8_t, kThumbnailBytes> out) override {
    const auto it = slots.find(slot);
    if (it == slots.end() || !it->second.has_thumbnail) return false;
    std::fill(out.begin(), out.end(), static_cast<uint8_t>(slot));
    return true;
  }
  // Succeeds even for a slot with no entry, and does not clear the damaged set.
  bool DeleteSlot(int slot) override {
    if (refuse_deletes) return false;
    deleted.push_back(slot);
    slots.erase(slot);
    return true;
  }
  // A comment can only go into a slot that exists; the bytes are kept as given, so any cut to 30
  // bytes must already have been made by the dialog.
  bool WriteSlotComment(int slot, std::string_view sjis) override {
    if (refuse_writes || !slots.contains(slot)) return false;
    comments_written.emplace_back(slot, std::string(sjis));
    slots[slot].header.comment = sjis;
    return true;
  }
};

// Three saved games whose columns sort differently, and differently again
// when case is not folded: time 5,7,2; details 7,2,5; comment 2,5,7.
void PutThreeGames(FakeShelf& shelf) {
  // Ascending time gives 5 (2023), 7, 2; folded details give abb(7) < abc(2) < abd(5); folded
  // comments give alpha(2), beta(5), gamma(7); byte order would give 5,7,2 for both details and
  // comment, so each column's result shows whether case was folded.
  shelf.Put(2, "2024/03/01 10:00:00", "  abc", "alpha");
  shelf.Put(5, "2023/12/31 23:59:59", "  ABD", "Beta");
  shelf.Put(7, "2024/01/15 08:00:00", "  Abb", "GAMMA");
}

// Slot numbers of the rows that hold a game, top to bottom; empty rows are skipped so only the
// three games' relative order is compared.
std::vector<int> RegisteredOrder(const SaveLoadDialog& dialog) {
  std::vector<int> order;
  for (const SlotRow& row : dialog.rows()) {
    if (row.registered) order.push_back(row.slot);
  }
  return order;
}

// Index of the row showing `slot`; if no row shows it the result equals rows().size(), one past
// the list.
int RowOf(const SaveLoadDialog& dialog, int slot) {
  const auto& rows = dialog.rows();
  return static_cast<int>(std::find_if(rows.begin(), rows.end(), [slot](const SlotRow& r) { return r.slot == slot; }) -
                          rows.begin());
}

// Unsorted, slot n sits at row n-1: row 0 is the empty slot 1 and row 4 is slot 5.
TEST(SaveLoadDialog, SavingListsSlotsOneTo98AndLoadingOneTo99WithEmptySlotTexts) {
  FakeShelf shelf;
  PutThreeGames(shelf);
  SaveLoadDialog dialog(shelf);
  const struct {
    SaveLoadMode mode;
    size_t rows;
    const char* last;
    const char* name;
  } cases[] = {{SaveLoadMode::Save, 98, "98", "save"}, {SaveLoadMode::Load, 99, "99", "load"}};
  for (const auto& c : cases) {
    dialog.Open(c.mode);
    // ASSERT rather than EXPECT, so front() and back() never run on a list of the wrong size.
    ASSERT_EQ(dialog.rows().size(), c.rows);
    EXPECT_EQ(dialog.Name(), c.name);
    EXPECT_EQ(dialog.rows().front().caption, "01");
    EXPECT_EQ(dialog.rows().back().caption, c.last);
    const SlotRow& empty = dialog.rows()[0];
    EXPECT_FALSE(empty.registered);
    EXPECT_EQ(empty.time, kEmpty);
    // A slot that was never saved shows a single space in details and comment, unlike a row
    // emptied by delete, which shows empty strings.
    EXPECT_EQ(empty.details, " ");
    EXPECT_EQ(empty.comment, " ");
    const SlotRow& saved = dialog.rows()[4];
    EXPECT_TRUE(saved.registered);
    EXPECT_EQ(saved.caption, "05");
    EXPECT_EQ(saved.time, "2023/12/31 23:59:59");
    EXPECT_EQ(saved.details, "  ABD");
    EXPECT_EQ(saved.comment, "Beta");
  }
}

TEST(SaveLoadDialog, TheSelectedRowIsKeptAcrossOpeningsAndClampedToTheList) {
  FakeShelf shelf;
  shelf.Put(99, "2024/05/05 05:05:05", "  quick", "Quick Save");
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Load);
  EXPECT_EQ(dialog.selected(), 0);
  // Row 98 is slot 99, which only the load list has.
  ASSERT_TRUE(dialog.SelectRow(98));
  EXPECT_EQ(dialog.comment(), "Quick Save");
  EXPECT_TRUE(dialog.store_comment_enabled());
  dialog.Close();

  dialog.Open(SaveLoadMode::Load);
  EXPECT_EQ(dialog.selected(), 98);
  EXPECT_EQ(dialog.comment(), "Quick Save");
  dialog.Close();

  // The save list ends at 98: the last row is taken, and the selection step
  // runs for it (an empty slot: no comment, nothing to store into).
  dialog.Open(SaveLoadMode::Save);
  // The save list's last index is 97, so the kept row 98 is clamped to it and the row is selected
  // anew, which empties the comment field for the empty slot 98.
  EXPECT_EQ(dialog.selected(), 97);
  EXPECT_EQ(dialog.comment(), "");
  EXPECT_FALSE(dialog.store_comment_enabled());
  dialog.Close();
  dialog.Open(SaveLoadMode::Load);
  // The clamped row is what is kept: going back to the load list stays on 97, not 98.
  EXPECT_EQ(dialog.selected(), 97);
}

TEST(SaveLoadDialog, HeaderClicksSortCaseInsensitivelyAndASecondClickDescends) {
  // first_slot shows where empty rows land: ascending time puts kEmpty, which starts with a space,
  // above any date; descending puts the dates first; a second slot click puts slot 99 on top; a
  // third click ascends again, and a click on another column sorts ascending and clears the time
  // header's state.
  const struct {
    std::vector<const char*> clicks;
    std::vector<int> order;  // the saved slots from the top
    int first_slot;          // the top row
    const char* time_header;
  } cases[] = {
      {{}, {2, 5, 7}, 1, ""},
      {{"sort-time"}, {5, 7, 2}, 1, "ascending"},  // " 未登録" comes before any date
      {{"sort-time", "sort-time"}, {2, 7, 5}, 2, "descending"},
      {{"sort-time", "sort-time", "sort-time"}, {5, 7, 2}, 1, "ascending"},
      {{"sort-details"}, {7, 2, 5}, 1, ""},
      {{"sort-comment"}, {2, 5, 7}, 1, ""},
      {{"sort-comment", "sort-comment"}, {7, 5, 2}, 7, ""},
      {{"sort-time", "sort-time", "sort-details"}, {7, 2, 5}, 1, ""},
      {{"sort-slot", "sort-slot"}, {7, 5, 2}, 99, ""},
  };
  for (const auto& c : cases) {
    FakeShelf shelf;
    PutThreeGames(shelf);
    SaveLoadDialog dialog(shelf);
    dialog.Open(SaveLoadMode::Load);
    // The clicks so far, joined into the failure message so a failing case can be told apart.
    std::string sequence;
    for (const char* click : c.clicks) {
      ASSERT_TRUE(dialog.Click(click)) << click;
      sequence += std::string(click) + " ";
    }
    EXPECT_EQ(RegisteredOrder(dialog), c.order) << sequence;
    EXPECT_EQ(dialog.rows().front().slot, c.first_slot) << sequence;
    // Relies on the time header being the third control Describe lists; its value is "",
    // "ascending" or "descending".
    EXPECT_EQ(dialog.Describe()[2].value, c.time_header) << sequence;
  }
}

// After sorting, the selected index moves with the slot, so the same game stays selected and its
// comment stays in the field.
TEST(SaveLoadDialog, SortingKeepsTheSelectedSlotAndLastsAcrossOpenings) {
  FakeShelf shelf;
  PutThreeGames(shelf);
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Load);
  ASSERT_TRUE(dialog.SelectRow(RowOf(dialog, 7)));
  ASSERT_TRUE(dialog.Click("sort-time"));
  EXPECT_EQ(dialog.rows()[dialog.selected()].slot, 7);
  EXPECT_EQ(dialog.comment(), "GAMMA");
  dialog.Close();

  dialog.Open(SaveLoadMode::Save);
  // The sort set while loading still holds when the dialog opens for saving, and the next click on
  // the same column descends.
  EXPECT_EQ(RegisteredOrder(dialog), (std::vector<int>{5, 7, 2}));
  ASSERT_TRUE(dialog.Click("sort-time"));
  EXPECT_EQ(RegisteredOrder(dialog), (std::vector<int>{2, 7, 5}));
}

// The cut is made by bytes but never inside a two-byte character: 32 bytes become 30, 29 bytes
// plus a two-byte character become 29, 30 stays 30, 31 becomes 30, and empty stays empty.
TEST(SaveLoadDialog, CommentsAreCutTo30BytesWithoutSplittingACharacter) {
  std::string sixteen_wide;
  for (int i = 0; i < 16; ++i) sixteen_wide += kA;
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {sixteen_wide, sixteen_wide.substr(0, 30)},
      {std::string(29, 'x') + kA, std::string(29, 'x')},
      {std::string(30, 'x'), std::string(30, 'x')},
      {std::string(31, 'x'), std::string(30, 'x')},
      {"", ""},
  };
  for (const auto& c : cases) {
    FakeShelf shelf;
    PutThreeGames(shelf);
    SaveLoadDialog dialog(shelf);
    dialog.Open(SaveLoadMode::Load);
    ASSERT_TRUE(dialog.SelectRow(RowOf(dialog, 5)));
    ASSERT_TRUE(dialog.Type("comment", c.typed));
    // Typing keeps the full text; the cut happens only when the comment is stored.
    EXPECT_EQ(dialog.comment(), c.typed);
    ASSERT_TRUE(dialog.Click("store-comment"));
    ASSERT_EQ(shelf.comments_written.size(), 1u);
    EXPECT_EQ(shelf.comments_written[0].first, 5);
    EXPECT_EQ(shelf.comments_written[0].second, c.stored);
    EXPECT_EQ(dialog.comment(), c.stored) << "the cut text goes back into the field";
    EXPECT_EQ(dialog.rows()[dialog.selected()].comment, c.stored);
  }
}

// Save mode is used so the empty row 0 can be selected and typed into; the store button is still
// refused there because no game is in the row.
TEST(SaveLoadDialog, StoringACommentNeedsAGameInTheRowAndAWritableFile) {
  FakeShelf shelf;
  PutThreeGames(shelf);
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Save);
  ASSERT_TRUE(dialog.SelectRow(0));
  ASSERT_TRUE(dialog.Type("comment", "note"));
  EXPECT_FALSE(dialog.store_comment_enabled());
  EXPECT_FALSE(dialog.Click("store-comment"));
  EXPECT_TRUE(shelf.comments_written.empty());

  // A file that refuses the comment keeps the row as it was.
  shelf.refuse_writes = true;
  ASSERT_TRUE(dialog.SelectRow(1));
  ASSERT_TRUE(dialog.Type("comment", "note"));
  ASSERT_TRUE(dialog.Click("store-comment"));
  // The store click is accepted, yet the row keeps the file's old comment because the write was
  // refused.
  EXPECT_EQ(dialog.rows()[1].comment, "alpha");
}

// Row 1 is slot 2; with deletes refused, a yes leaves the row and the field as they were.
TEST(SaveLoadDialog, DeleteEmptiesTheRowAndItsFieldOnlyWhenTheFileIsGone) {
  FakeShelf shelf;
  PutThreeGames(shelf);
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Load);
  ASSERT_TRUE(dialog.SelectRow(1));
  EXPECT_TRUE(dialog.has_thumbnail());

  shelf.refuse_deletes = true;
  ASSERT_TRUE(dialog.Click("delete"));
  ASSERT_TRUE(dialog.Click("yes"));
  EXPECT_TRUE(dialog.rows()[1].registered);
  EXPECT_EQ(dialog.comment(), "alpha");

  shelf.refuse_deletes = false;
  ASSERT_TRUE(dialog.Click("delete"));
  ASSERT_TRUE(dialog.Click("yes"));
  EXPECT_EQ(shelf.deleted, std::vector<int>{2});
  const SlotRow& row = dialog.rows()[1];
  EXPECT_FALSE(row.registered);
  EXPECT_EQ(row.time, kEmpty);
  // A deleted row shows empty strings here, whereas a slot that was never saved shows a single
  // space.
  EXPECT_EQ(row.details, "");
  EXPECT_EQ(row.comment, "");
  EXPECT_EQ(dialog.comment(), "");
  EXPECT_FALSE(dialog.store_comment_enabled());
  EXPECT_FALSE(dialog.has_thumbnail());
}

// Losing a saved game, by deleting it or saving over it, is asked first;
// the answer comes from the buttons, Enter and Escape, or an `answer` line.
TEST(SaveLoadDialog, DeletingOrSavingOverAGameAsksAndOnlyYesGoesOn) {
  // " スロット" "02" "のデータを削除しますか？" / "のデータに上書きしますか？"
  const std::string delete_question =
      "\x83\x58\x83\x8D\x83\x62\x83\x67" "02"
      "\x82\xCC\x83\x66\x81\x5B\x83\x5E\x82\xF0\x8D\xED\x8F\x9C\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";
  // Both questions name the slot by its two-digit caption: row 1 holds slot 2, hence "02".
  const std::string overwrite_question =
      "\x83\x58\x83\x8D\x83\x62\x83\x67" "02"
      "\x82\xCC\x83\x66\x81\x5B\x83\x5E\x82\xC9\x8F\xE3\x8F\x91\x82\xAB\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";
  // Enter counts as yes and Escape as no; AnswerYes and AnswerNo go through AnswerQuestion without
  // any control.
  enum class Reply { YesButton, NoButton, Enter, Escape, AnswerYes, AnswerNo };
  const struct {
    SaveLoadMode mode;
    const char* ask;  // the control that asks
    Reply reply;
    bool goes_on;
  } cases[] = {
      {SaveLoadMode::Load, "delete", Reply::YesButton, true}, {SaveLoadMode::Load, "delete", Reply::NoButton, false},
      {SaveLoadMode::Save, "delete", Reply::Enter, true},     {SaveLoadMode::Load, "delete", Reply::Escape, false},
      {SaveLoadMode::Save, "action", Reply::YesButton, true}, {SaveLoadMode::Save, "action", Reply::NoButton, false},
      {SaveLoadMode::Save, "action", Reply::Enter, true},     {SaveLoadMode::Save, "action", Reply::Escape, false},
      {SaveLoadMode::Save, "action", Reply::AnswerYes, true}, {SaveLoadMode::Load, "delete", Reply::AnswerNo, false},
  };
  for (const auto& c : cases) {
    // The reply is shown by its place in Reply, counting from 0.
    const std::string label = std::string(c.ask) + " reply " + std::to_string(static_cast<int>(c.reply));
    FakeShelf shelf;
    PutThreeGames(shelf);
    SaveLoadDialog dialog(shelf);
    dialog.Open(c.mode);
    ASSERT_TRUE(dialog.SelectRow(1));
    ASSERT_TRUE(dialog.Click(c.ask)) << label;
    const bool deleting = std::string(c.ask) == "delete";
    std::map<std::string, DialogControl> shown;
    for (const DialogControl& control : dialog.Describe()) shown[control.name] = control;
    EXPECT_EQ(shown["question"].value, deleting ? delete_question : overwrite_question) << label;
    EXPECT_EQ(shown["yes"].value, "enabled") << label;
    // Nothing else acts while the question is up.
    EXPECT_FALSE(dialog.Click("close")) << label;
    EXPECT_FALSE(dialog.Select("slots", 0)) << label;
    EXPECT_FALSE(dialog.Key(DialogKey::Down)) << label;
    EXPECT_TRUE(shelf.deleted.empty()) << label;
    EXPECT_FALSE(dialog.TakeAction()) << label;

    switch (c.reply) {
      case Reply::YesButton: ASSERT_TRUE(dialog.Click("yes")); break;
      case Reply::NoButton: ASSERT_TRUE(dialog.Click("no")); break;
      case Reply::Enter: ASSERT_TRUE(dialog.Key(DialogKey::Return)); break;
      case Reply::Escape: ASSERT_TRUE(dialog.Key(DialogKey::Escape)); break;
      case Reply::AnswerYes: ASSERT_TRUE(dialog.AnswerQuestion(true)); break;
      case Reply::AnswerNo: ASSERT_TRUE(dialog.AnswerQuestion(false)); break;
    }
    // Escape only answers the question, so the dialog is still open afterwards.
    EXPECT_TRUE(dialog.IsOpen()) << label << ": Escape answers, it does not close";
    EXPECT_EQ(dialog.question(), SlotQuestion::None) << label;
    // Once answered, the question is gone and a second answer is refused.
    EXPECT_FALSE(dialog.AnswerQuestion(true)) << label << ": answered once";
    const std::optional<SlotAction> action = dialog.TakeAction();
    if (deleting) {
      EXPECT_EQ(shelf.deleted, c.goes_on ? std::vector<int>{2} : std::vector<int>{}) << label;
      EXPECT_EQ(dialog.rows()[1].registered, !c.goes_on) << label;
      EXPECT_FALSE(action) << label;
    } else {
      EXPECT_EQ(action.has_value(), c.goes_on) << label;
      if (action) EXPECT_EQ(action->slot, 2) << label;
    }
    // After a no, the action button is enabled again, so the dialog can be used as before.
    EXPECT_TRUE(c.goes_on || dialog.action_enabled()) << label << ": a no gives the dialog back";
  }
}

// Row 0 is the empty slot 1 and row 2 the empty slot 3; the button, activating a row and Return
// all return true but leave no action waiting.
TEST(SaveLoadDialog, LoadingAnEmptyRowDoesNothingAndTheDialogStays) {
  FakeShelf shelf;
  PutThreeGames(shelf);
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Load);
  ASSERT_TRUE(dialog.SelectRow(0));
  EXPECT_TRUE(dialog.Click("action"));
  EXPECT_TRUE(dialog.Activate("slots", 2));
  EXPECT_TRUE(dialog.Key(DialogKey::Return));
  EXPECT_FALSE(dialog.TakeAction());
  EXPECT_TRUE(dialog.IsOpen());
  EXPECT_FALSE(dialog.action_enabled()) << "nothing to load: the button shows it";
  ASSERT_TRUE(dialog.SelectRow(1));
  EXPECT_TRUE(dialog.action_enabled()) << "no action left waiting";
  // Nor is there anything to delete; and saving there asks nothing.
  ASSERT_TRUE(dialog.SelectRow(0));
  EXPECT_FALSE(dialog.delete_enabled());
  EXPECT_FALSE(dialog.Click("delete"));
  EXPECT_EQ(dialog.question(), SlotQuestion::None);
  EXPECT_TRUE(shelf.deleted.empty());
  EXPECT_FALSE(dialog.Click("yes")) << "no question to answer";
  // Saving into an empty row asks nothing: activating row 0 yields an action for slot 1 at once.
  dialog.Open(SaveLoadMode::Save);
  ASSERT_TRUE(dialog.Activate("slots", 0));
  const std::optional<SlotAction> action = dialog.TakeAction();
  ASSERT_TRUE(action);
  EXPECT_EQ(action->slot, 1);
}

// A slot file that does not read as a save (a wrong size, a link) is not an
// empty slot: the list says so, and a load of it goes to the engine, which
// tells the player it cannot be loaded.
TEST(SaveLoadDialog, ADamagedSlotShowsAsDamagedAndItsLoadGoesToTheEngine) {
  // Slot 3, at row 2, is marked damaged while not being one of the three games.
  FakeShelf shelf;
  PutThreeGames(shelf);
  shelf.damaged = {3};
  SaveLoadDialog dialog(shelf);
  for (const SaveLoadMode mode : {SaveLoadMode::Load, SaveLoadMode::Save}) {
    dialog.Open(mode);
    ASSERT_TRUE(dialog.SelectRow(2));
    const SlotRow& row = dialog.rows()[2];
    EXPECT_TRUE(row.damaged);
    EXPECT_FALSE(row.registered);
    EXPECT_EQ(row.time, kDamaged);
    EXPECT_EQ(row.details, " ");
    EXPECT_EQ(row.comment, " ");
    EXPECT_FALSE(dialog.store_comment_enabled());
    EXPECT_FALSE(dialog.has_thumbnail());
    EXPECT_EQ(dialog.comment(), "");
    // In both modes the action goes on with no question, and the engine gets slot 3.
    ASSERT_TRUE(dialog.Click("action"));
    const std::optional<SlotAction> action = dialog.TakeAction();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->mode, mode);
    EXPECT_EQ(action->slot, 3);
    dialog.Close();
  }
  // Deleting it (after a yes) empties the row.
  dialog.Open(SaveLoadMode::Load);
  ASSERT_TRUE(dialog.SelectRow(2));
  // Unlike loading or saving it, deleting a damaged slot asks first.
  ASSERT_TRUE(dialog.Click("delete"));
  EXPECT_EQ(dialog.question(), SlotQuestion::Delete);
  ASSERT_TRUE(dialog.AnswerQuestion(true));
  EXPECT_FALSE(dialog.rows()[2].damaged);
  EXPECT_EQ(dialog.rows()[2].time, kEmpty);
}

// Activating row 4 (slot 5) in the load list leaves an action waiting; until the engine takes it,
// every control and key is refused.
TEST(SaveLoadDialog, TheActionWaitsForTheEngineWithEveryControlRefused) {
  FakeShelf shelf;
  PutThreeGames(shelf);
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Load);
  ASSERT_TRUE(dialog.Activate("slots", 4));
  EXPECT_FALSE(dialog.action_enabled());
  for (const char* control : {"action", "delete", "close", "sort-time"}) EXPECT_FALSE(dialog.Click(control)) << control;
  EXPECT_FALSE(dialog.Select("slots", 1));
  EXPECT_FALSE(dialog.Key(DialogKey::Escape));

  const std::optional<SlotAction> action = dialog.TakeAction();
  ASSERT_TRUE(action);
  EXPECT_EQ(action->mode, SaveLoadMode::Load);
  EXPECT_EQ(action->slot, 5);
  // TakeAction hands the action over once and re-enables the button, but the dialog stays open.
  EXPECT_FALSE(dialog.TakeAction()) << "taken once";
  EXPECT_TRUE(dialog.action_enabled());
  EXPECT_TRUE(dialog.IsOpen()) << "the engine closes it";
}

// No slot holds a game, so Return saves at once without asking; Down moves to row 1, slot 2, where
// the text is typed again before saving.
TEST(SaveLoadDialog, SavingCarriesTheCutCommentOfTheField) {
  FakeShelf shelf;
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Save);
  std::string sixteen_wide;
  for (int i = 0; i < 16; ++i) sixteen_wide += kA;
  ASSERT_TRUE(dialog.Type("comment", sixteen_wide));
  ASSERT_TRUE(dialog.Key(DialogKey::Down));
  ASSERT_TRUE(dialog.Type("comment", sixteen_wide));
  ASSERT_TRUE(dialog.Key(DialogKey::Return));
  const std::optional<SlotAction> action = dialog.TakeAction();
  ASSERT_TRUE(action);
  EXPECT_EQ(action->mode, SaveLoadMode::Save);
  EXPECT_EQ(action->slot, 2);
  // The action carries the comment cut to 30 bytes, and the field is set to the same cut text.
  EXPECT_EQ(action->comment, sixteen_wide.substr(0, 30));
  EXPECT_EQ(dialog.comment(), sixteen_wide.substr(0, 30));
}

TEST(SaveLoadDialog, KeysMoveWithinTheListAndEscapeCloses) {
  FakeShelf shelf;
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Save);
  // Up at row 0 and Down at row 97, the last save row, both leave the selection where it was.
  ASSERT_TRUE(dialog.Key(DialogKey::Up));
  EXPECT_EQ(dialog.selected(), 0);
  ASSERT_TRUE(dialog.SelectRow(97));
  ASSERT_TRUE(dialog.Key(DialogKey::Down));
  EXPECT_EQ(dialog.selected(), 97);
  ASSERT_TRUE(dialog.Key(DialogKey::Up));
  EXPECT_EQ(dialog.selected(), 96);
  ASSERT_TRUE(dialog.Key(DialogKey::Escape));
  EXPECT_FALSE(dialog.IsOpen());
  // Escape closes without leaving an action, and a closed dialog refuses any click.
  EXPECT_FALSE(dialog.TakeAction());
  EXPECT_FALSE(dialog.Click("action")) << "a closed dialog takes nothing";
}

TEST(SaveLoadDialog, TheSelectedSlotsThumbnailFollowsTheSelection) {
  FakeShelf shelf;
  PutThreeGames(shelf);
  shelf.slots[7].has_thumbnail = false;
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Load);
  // The serial changes whenever a new image is loaded, so a view can tell when to redraw.
  const uint32_t serial = dialog.thumbnail_serial();
  ASSERT_TRUE(dialog.SelectRow(4));
  ASSERT_TRUE(dialog.has_thumbnail());
  // The fake fills the image with the slot number, so 5 at both ends shows slot 5's image was read
  // in full.
  EXPECT_EQ(dialog.thumbnail()[0], 5);
  EXPECT_EQ(dialog.thumbnail()[kThumbnailBytes - 1], 5);
  EXPECT_NE(dialog.thumbnail_serial(), serial);
  ASSERT_TRUE(dialog.SelectRow(6));
  EXPECT_FALSE(dialog.has_thumbnail()) << "a file too short for one";
  ASSERT_TRUE(dialog.SelectRow(0));
  EXPECT_FALSE(dialog.has_thumbnail());
}

// The save list has rows 0 to 97, so 98 and -1 are out of range; the comment field takes text only
// through Type, and none of these refused calls moves the selection.
TEST(SaveLoadDialog, UnknownControlsAndRowsOutOfRangeAreRefused) {
  FakeShelf shelf;
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Save);
  EXPECT_FALSE(dialog.Click("ok"));
  EXPECT_FALSE(dialog.Click("slots"));
  EXPECT_FALSE(dialog.Select("slots", 98));
  EXPECT_FALSE(dialog.Select("slots", -1));
  EXPECT_FALSE(dialog.Select("comment", 0));
  EXPECT_FALSE(dialog.Activate("list", 0));
  EXPECT_FALSE(dialog.Type("slots", "x"));
  EXPECT_FALSE(dialog.Set("comment", "x"));
  EXPECT_EQ(dialog.selected(), 0);
}

// Buttons that could not act on the selected row are shown disabled: load
// and delete need a game in the row, a save goes into any row.
TEST(SaveLoadDialog, ButtonsThatCannotActOnTheRowAreDisabled) {
  // Row 0 is the empty slot 1 and row 1 holds slot 2.
  struct Case {
    SaveLoadMode mode;
    int row;  // 0 is empty, 1 holds slot 2
    bool action, delete_, store;
  };
  for (const Case& c : {Case{SaveLoadMode::Load, 0, false, false, false},
                        Case{SaveLoadMode::Load, 1, true, true, true},
                        Case{SaveLoadMode::Save, 0, true, false, false},
                        Case{SaveLoadMode::Save, 1, true, true, true}}) {
    SCOPED_TRACE(testing::Message() << "save mode " << (c.mode == SaveLoadMode::Save) << ", row " << c.row);
    FakeShelf shelf;
    PutThreeGames(shelf);
    SaveLoadDialog dialog(shelf);
    dialog.Open(c.mode);
    ASSERT_TRUE(dialog.SelectRow(c.row));
    std::map<std::string, std::string> shown;
    for (const DialogControl& control : dialog.Describe()) shown[control.name] = control.value;
    const auto state = [](bool enabled) { return std::string(enabled ? "enabled" : "disabled"); };
    EXPECT_EQ(shown["action"], state(c.action));
    EXPECT_EQ(shown["delete"], state(c.delete_));
    EXPECT_EQ(shown["store-comment"], state(c.store));
    // The click is accepted only when delete is enabled; the yes that follows is what deletes the
    // file.
    EXPECT_EQ(dialog.Click("delete"), c.delete_);
    if (c.delete_) EXPECT_TRUE(dialog.AnswerQuestion(true)) << "a delete asks first";
    EXPECT_EQ(!shelf.deleted.empty(), c.delete_);
  }
}

TEST(SaveLoadDialog, DescribesItsControlsForTheStateDump) {
  FakeShelf shelf;
  PutThreeGames(shelf);
  SaveLoadDialog dialog(shelf);
  dialog.Open(SaveLoadMode::Save);
  ASSERT_TRUE(dialog.Select("slots", 1));
  const std::vector<DialogControl> controls = dialog.Describe();
  std::map<std::string, DialogControl> by_name;
  for (const DialogControl& c : controls) by_name[c.name] = c;
  const DialogControl& list = by_name["slots"];
  EXPECT_EQ(list.kind, DialogControl::Kind::List);
  ASSERT_EQ(list.rows.size(), 98u);
  // Each list row holds four columns: caption, time, details and comment.
  EXPECT_EQ(list.rows[1], (std::vector<std::string>{"02", "2024/03/01 10:00:00", "  abc", "alpha"}));
  EXPECT_EQ(list.selected, 1);
  EXPECT_EQ(by_name["comment"].kind, DialogControl::Kind::Field);
  EXPECT_EQ(by_name["comment"].value, "alpha");
  EXPECT_EQ(by_name["store-comment"].value, "enabled");
  EXPECT_EQ(by_name["action"].value, "enabled");
  EXPECT_EQ(by_name["delete"].value, "enabled");
  EXPECT_EQ(by_name["close"].value, "enabled");
  // Selecting the empty row 0 must switch the store button to disabled.
  ASSERT_TRUE(dialog.Select("slots", 0));
  for (const DialogControl& c : dialog.Describe()) {
    if (c.name == "store-comment") {
      EXPECT_EQ(c.value, "disabled");
    }
  }
}

}  // namespace
}  // namespace tallow
