// The recollection screen against a small list: the page with its masked
// entries, hovering, drag and drop into the record slots, double clicks and
// the play queue, the buttons.
#include "screens/recollection_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

namespace layout = recollection_layout;
using test::PixelAt;

// The background grey (10), the lit picture's grey (200), the colour of seen text and of masked
// text, as the page checks read them.
constexpr uint32_t kBase = 0x0A0A0A;
constexpr uint32_t kLit = 0xC8C8C8;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0xC0C0C0;

// Records every scene asked for with its next-scene flag in the parallel vector more, and counts
// the other calls.
struct FakeHost final : RecollectionHost {
  test::FakeWindow window;
  std::vector<std::string> played;
  std::vector<bool> more;
  int ended = 0, left = 0, opened = 0;
  std::vector<std::string> asked_names;
  std::vector<std::string> missing;  ///< scripts that fail to load

  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override { window.Copy(picture, area, x, y); }
  void Opened() override { ++opened; }
  bool PlayScene(std::string_view script, bool next) override {
    // A script listed in missing returns false without being recorded, so played holds only scenes
    // that started.
    if (std::find(missing.begin(), missing.end(), script) != missing.end()) return false;
    played.emplace_back(script);
    more.push_back(next);
    return true;
  }
  void ReplayEnded() override { ++ended; }
  void Leave() override { ++left; }
  void AskSlotName(int slot, std::string_view name) override {
    asked_names.push_back(std::to_string(slot) + ":" + std::string(name));
  }
};

// Entries: 0 :P1, 1 *SPRING, 2 ONE, 3 TWO, 4 THREE, 5 FOUR, 6 :P2, 7 FIVE, 8 :Q1, 9 SIX.
RecollectionDefinition SmallList() {
  const std::vector<std::string_view> lines = {":SETTING", "P1,P2", "Q1",    ":P1",   "*Spring", "one,s1", "two,s2",
                                               "three,s3", "four,s4", ":P2", "five,s5", ":Q1", "six,s6"};
  // Any warning fails the test, so the comment's entry indices hold only while the list reads
  // cleanly.
  return ReadRecollectionDefinition(lines, [](const std::string& w) { ADD_FAILURE() << w; });
}

struct ScreenFixture : ::testing::Test {
  RecollectionDefinition list = SmallList();
  RecollectionSeenFlags seen;
  RecollectionData slots;
  // One more slot than the queue length; a test checks that the last one stays 0.
  std::array<int32_t, kPlayQueueLength + 1> queue{};
  Surface screen{kScreenWidth, kScreenHeight};
  test::FakeGlyphSource glyphs;
  FakeHost host;
  RecollectionScreen rs{list, seen, slots, PlayQueue(queue), screen, glyphs, host};

  void SetUp() override {
    // Marking S1 and S3 also marks SPRING, the heading above both.
    MarkSceneSeen(list, "S1", seen);
    MarkSceneSeen(list, "S3", seen);
    // The tabs picture is 56 wide: grey 50 on the left half and 100 on the right, each eight tabs
    // of 58 rows; the page checks read 0x64 for the current tab and 0x32 for the other.
    Surface tabs(56, 8 * 58);
    CopyRect(test::Grey(28, 8 * 58, 50), Rect{0, 0, 28, 8 * 58}, tabs, 0, 0);
    CopyRect(test::Grey(28, 8 * 58, 100), Rect{0, 0, 28, 8 * 58}, tabs, 28, 0);
    // Background at grey 10, the lit look at 200, then the tabs; Open draws the first page.
    rs.SetPictures({test::Grey(800, 600, 10), test::Grey(800, 600, 200), tabs});
    rs.Open();
  }
  // A click at a point 2 pixels into `area`.
  void Click(Rect area) {
    rs.MouseDown(false, area.left + 2, area.top + 2);
    rs.MouseUp(area.left + 2, area.top + 2);
  }
  // Drags what is at 2 pixels into `from` so that the drop point lands at (x, y).
  void DragTo(Rect from, int x, int y) {
    rs.MouseDown(false, from.left + 2, from.top + 2);
    // Holding for a full countdown of ticks keeps the press from counting toward a double click
    // before the drag moves.
    for (int i = 0; i < kDoubleClickTicks; ++i) rs.Tick();
    // The pointer stands 48 to the left and 8 above the drop point, so subtracting the offset
    // makes the drop land at (x, y).
    rs.MouseMove(x - 48, y - 8);
    rs.MouseUp(x - 48, y - 8);
  }
  // Three pixels into row `row` of the slot panel.
  int PanelRow(int row) const { return layout::kSlotPanel.top + layout::kSlotRowHeight * row + 3; }
};

TEST_F(ScreenFixture, ThePageShowsSeenEntriesAndMasksTheRest) {
  EXPECT_EQ(host.opened, 1);
  // Row 0 is the heading; the entries follow from cell 3.
  const struct {
    int cell;
    int entry;        // -1: masked
    uint32_t colour;  // at the text's top-left
  } cases[] = {{0, -1, kWhite}, {3, 2, kWhite}, {4, -1, kGrey}, {5, 4, kWhite}, {6, -1, kGrey}, {7, -1, kBase}};
  for (const auto& c : cases) {
    EXPECT_EQ(rs.CellEntry(c.cell), c.entry) << "cell " << c.cell;
    const Rect at = layout::GridCell(c.cell);
    EXPECT_EQ(PixelAt(screen, at.left, at.top), c.colour) << "cell " << c.cell;
  }
  // Category 0 is lit; it has two pages, the first one's tab lit.
  EXPECT_EQ(PixelAt(screen, 20, 85), kLit);
  EXPECT_EQ(PixelAt(screen, 20 + 148, 85), kBase);
  EXPECT_EQ(PixelAt(screen, 520, 160), 0x646464u);
  EXPECT_EQ(PixelAt(screen, 520, 160 + 58), 0x323232u);
  // After drawing, the whole screen has been copied, so the window and the screen match pixel for
  // pixel.
  EXPECT_EQ(test::DifferingPixels(screen, host.window.picture), 0) << "the window shows the screen";
}

TEST_F(ScreenFixture, AnUnseenHeadingStaysHiddenAndTheOtherPagesFollowTheirTabs) {
  // With only THREE seen, its heading stays blank, yet THREE keeps its cell 5.
  seen = {};
  seen.Set(4);  // THREE without its heading
  rs.DrawAll();
  EXPECT_EQ(PixelAt(screen, layout::GridCell(0).left, layout::GridCell(0).top), kBase);
  EXPECT_EQ(rs.CellEntry(5), 4);
  // 159 + 58 + 5 lands inside the second tab, since tabs are 58 rows apart.
  rs.MouseDown(false, 525, 159 + 58 + 5);  // the second page's tab
  EXPECT_EQ(rs.page(), 1);
  EXPECT_EQ(PixelAt(screen, layout::GridCell(0).left, layout::GridCell(0).top), kGrey) << "FIVE, unseen";
  rs.MouseDown(false, layout::CategoryButton(1).left + 2, 90);
  EXPECT_EQ(rs.category(), 1);
  EXPECT_EQ(PixelAt(screen, 520, 160), kBase) << "one page: no tabs";
  // Reopening keeps the category and page chosen before.
  rs.Open();
  EXPECT_EQ(rs.category(), 1) << "the screen reopens where it was left";
}

TEST_F(ScreenFixture, HoverLightsSeenEntriesOnlyAndRestoresWhatItLeaves) {
  const Rect one = layout::GridCell(3);
  rs.MouseMove(one.left + 2, one.top + 2);
  // The hover look is drawn on the window only, so the screen still holds the plain page for
  // restoring.
  EXPECT_EQ(PixelAt(host.window.picture, one.left, one.top), 0x00FF00u);
  const Rect two = layout::GridCell(4);
  rs.MouseMove(two.left + 2, two.top + 2);
  // Moving to a masked entry clears the hover and puts ONE back to white.
  EXPECT_EQ(rs.hover().kind, RecollectionElement::Kind::None) << "a masked entry is no target";
  EXPECT_EQ(PixelAt(host.window.picture, one.left, one.top), kWhite);
  const Rect exit = layout::Button(kExitButton);
  rs.MouseMove(exit.left + 1, exit.top + 1);
  EXPECT_EQ(PixelAt(host.window.picture, exit.left, exit.top), kLit);
  EXPECT_EQ(PixelAt(screen, exit.left, exit.top), kBase) << "lit on the window only";
}

TEST_F(ScreenFixture, DropsAppendBelowTheLastPlaceInsertOnAFilledOneAndRemoveOutside) {
  // Row 10 is past the slot's filled places, so ONE (entry 2) goes to place 0.
  DragTo(layout::GridCell(3), 600, PanelRow(10));  // ONE onto an empty row
  EXPECT_EQ(slots.slots[0][0], 2);
  // A drop on a filled row inserts there, pushing ONE to place 1.
  DragTo(layout::GridCell(5), 600, PanelRow(0));   // THREE onto ONE's row
  EXPECT_EQ(slots.slots[0][0], 4);
  EXPECT_EQ(slots.slots[0][1], 2);
  EXPECT_EQ(rs.selected(), 1);
  // Dropping a slot place outside the panel removes it, and the places after it move up.
  DragTo(layout::SlotPlace(0), 300, 300);          // THREE out of the panel
  EXPECT_EQ(slots.slots[0][0], 2);
  EXPECT_EQ(slots.slots[0][1], 0);
  DragTo(layout::GridCell(4), 600, PanelRow(3));   // a masked entry cannot be dragged
  EXPECT_EQ(slots.slots[0][1], 0);
  EXPECT_FALSE(rs.dragging());
}

TEST_F(ScreenFixture, ADamagedSlotEntryIsSkippedWhenDrawnAndCanBeDraggedOut) {
  // Entries 9999 and -7 lie outside the list: nothing is drawn for them, but they can still be
  // dragged out.
  slots.slots[0] = {9999, 2, -7};
  rs.DrawAll();
  EXPECT_EQ(PixelAt(screen, 572, layout::SlotPlace(0).top), kBase) << "nothing drawn for it";
  EXPECT_EQ(PixelAt(screen, 572, layout::SlotPlace(1).top), kWhite);
  DragTo(layout::SlotPlace(0), 300, 300);
  // After the first drag removes 9999 the slot reads {2, -7}, so place 1 is now -7, and removing
  // it leaves {2}.
  DragTo(layout::SlotPlace(1), 300, 300);
  EXPECT_EQ(slots.slots[0], (std::array<int32_t, kRecordSlotEntries>{2}));
}

// DropIntoSlot returns the place it filled or -1 for a row outside 0..24; RemoveSlotPlace ignores
// a place past the filled ones or outside the slot.
TEST(RecordSlotPlaces, DropInsertRemoveAndAppend) {
  using Slot = std::array<int32_t, kRecordSlotEntries>;
  const auto make = [](std::initializer_list<int32_t> filled) {
    Slot s{};
    std::copy(filled.begin(), filled.end(), s.begin());
    return s;
  };
  Slot s = make({5, 6, 7});
  EXPECT_EQ(DropIntoSlot(s, 1, 9), 1);
  EXPECT_EQ(s, make({5, 9, 6, 7}));
  EXPECT_EQ(DropIntoSlot(s, 20, 8), 4) << "an empty row appends after the last place";
  EXPECT_EQ(s, make({5, 9, 6, 7, 8}));
  EXPECT_EQ(DropIntoSlot(s, 25, 1), -1);
  EXPECT_EQ(DropIntoSlot(s, -1, 1), -1);
  RemoveSlotPlace(s, 0);
  EXPECT_EQ(s, make({9, 6, 7, 8}));
  RemoveSlotPlace(s, 49);
  RemoveSlotPlace(s, 50);
  EXPECT_EQ(s, make({9, 6, 7, 8}));

  Slot full{};
  for (int i = 0; i < kShownSlotPlaces; ++i) full[i] = i + 1;
  // Only the shown places shift; place 30 lies beyond them and keeps 77.
  full[30] = 77;  // a place the screen never shows stays where it is
  EXPECT_FALSE(AppendToSlot(full, 99));
  // Inserting at place 0 moves places 0..23 down by one, so the old 25 at place 24 falls off and
  // 24 takes its place.
  EXPECT_EQ(DropIntoSlot(full, 0, 99), 0);
  EXPECT_EQ(full[0], 99);
  EXPECT_EQ(full[24], 24) << "the 25th shown place falls off, nothing moves past it";
  EXPECT_EQ(full[25], 0);
  EXPECT_EQ(full[30], 77);
}

TEST_F(ScreenFixture, ASecondPressWithinTheCountdownPlaysTheEntryAlone) {
  // Two clicks within the countdown play the entry alone: a one-entry queue ended by 0, with no
  // next scene offered.
  Click(layout::GridCell(3));
  rs.Tick();
  Click(layout::GridCell(3));
  // The script is played as k_ followed by the upper-cased name S1.
  ASSERT_EQ(host.played, std::vector<std::string>{"k_S1"});
  EXPECT_FALSE(host.more[0]);
  EXPECT_EQ(queue[0], 2);
  EXPECT_EQ(queue[1], 0);
  EXPECT_EQ(queue[kPlayQueueLength], 0);

  Click(layout::GridCell(5));
  // A full countdown between clicks makes them two single presses, so nothing plays.
  for (int i = 0; i < kDoubleClickTicks; ++i) rs.Tick();
  Click(layout::GridCell(5));
  EXPECT_EQ(host.played.size(), 1u) << "too slow: two single presses";
}

TEST_F(ScreenFixture, ASlotPlaysInOrderOfferingTheNextSceneUntilTheLast) {
  // Entries 2, 4, 2 play S1, S3 and S1; each scene but the last is told that another follows.
  slots.slots[0] = {2, 4, 2};
  Click(layout::Button(kPlaySlotButton));
  rs.ReturnFromScene(false);
  rs.ReturnFromScene(false);
  EXPECT_EQ(host.played, (std::vector<std::string>{"k_S1", "k_S3", "k_S1"}));
  EXPECT_EQ(host.more, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(host.ended, 0);
  // Returning from the last scene ends the replay and redraws the screen to the window.
  rs.ReturnFromScene(false);
  EXPECT_EQ(host.ended, 1) << "past the last scene the screen comes back";
  EXPECT_EQ(test::DifferingPixels(screen, host.window.picture), 0);

  host.played.clear();
  Click(layout::Button(kPlaySlotButton));
  // Returning with true ends the queue after the first scene, whatever remains.
  rs.ReturnFromScene(true);
  EXPECT_EQ(host.played.size(), 1u) << "finishing ends the queue at once";
  EXPECT_EQ(host.ended, 2);
}

TEST_F(ScreenFixture, TheQueueStopsAtAnEntryThatCannotPlay) {
  const struct {
    int32_t second;
    const char* why;
  } cases[] = {{3, "unseen"}, {1, "a heading"}, {9999, "past the list"}, {-4, "negative"}, {4, "missing script"}};
  // The queue's second entry 4 plays k_S3, which this host refuses.
  host.missing = {"k_S3"};
  for (const auto& c : cases) {
    host.played.clear();
    slots.slots[0] = {2, c.second, 2};
    Click(layout::Button(kPlaySlotButton));
    EXPECT_FALSE(host.more[0] && c.second != 4) << c.why;
    rs.ReturnFromScene(false);
    EXPECT_EQ(host.played.size(), 1u) << c.why;
  }
}

TEST_F(ScreenFixture, SlotButtonsNamesClearAndExit) {
  // Slots without a stored name are called Record Slot with their 1-based number.
  EXPECT_EQ(RecordSlotName(slots, 2), "Record Slot 3");
  Click(layout::SlotButton(2));
  EXPECT_EQ(rs.slot(), 2);
  Click(layout::Button(kRenameSlotButton));
  EXPECT_EQ(host.asked_names, std::vector<std::string>{"2:Record Slot 3"});
  rs.NameSlot(2, std::string(70, 'x'));
  // The stored name holds 63 characters plus its NUL, so 70 are cut to 63.
  EXPECT_EQ(RecordSlotName(slots, 2), std::string(63, 'x')) << "the stored name keeps its NUL";
  rs.NameSlot(10, "no such slot");
  // Slot 10 is outside the slots and is ignored; an empty name brings back the default.
  rs.NameSlot(2, "");
  EXPECT_EQ(RecordSlotName(slots, 2), "Record Slot 3");

  slots.slots[2][0] = 2;
  // Place 40 is past the shown places; clearing still zeroes it with the rest.
  slots.slots[2][40] = 4;
  Click(layout::Button(kClearSlotButton));
  EXPECT_EQ(slots.slots[2], (std::array<int32_t, kRecordSlotEntries>{}));

  Click(layout::Button(kExitButton));
  EXPECT_EQ(host.left, 1);
}

TEST_F(ScreenFixture, RegisterAndTryActOnTheHoveredSeenEntry) {
  const Rect one = layout::GridCell(3);
  rs.MouseMove(one.left + 2, one.top + 2);
  // Each call appends the hovered entry until the 25 shown places are full; place 25 stays
  // untouched.
  for (int i = 0; i < kShownSlotPlaces; ++i) EXPECT_TRUE(rs.RegisterHovered());
  EXPECT_FALSE(rs.RegisterHovered()) << "the shown places are full";
  EXPECT_EQ(slots.slots[0][25], 0);
  // Playing a hovered entry does not need slot room.
  EXPECT_TRUE(rs.TryHovered());
  EXPECT_EQ(host.played, std::vector<std::string>{"k_S1"});
  // Off any entry both calls refuse.
  rs.MouseMove(5, 5);
  EXPECT_FALSE(rs.RegisterHovered());
  EXPECT_FALSE(rs.TryHovered());
}

TEST(RecollectionPreview, TakesPictureCommandsFromTheSecondCharacter) {
  // The command is read from the second character without regard to case, so *gra and @GRB pass
  // while *cv, the too-short *gr and gra x without a leading mark are dropped.
  const std::vector<std::string_view> lines = {"*gra bg01", "@GRB bg02,1", "*spr a,b", "*cv v01", "gra x", "*gr", "text"};
  EXPECT_EQ(PreviewLines(lines), (std::vector<std::string>{"*gra bg01", "@GRB bg02,1", "*spr a,b"}));
}

}  // namespace
}  // namespace tallow
