// Scripted input for headless runs: every event form, ordering and errors.
#include "platform/headless/input_script.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

using Kind = InputEvent::Kind;

TEST(InputScript, ParsesEveryEventForm) {
  const char* text =
      "# a comment\n"
      "\n"
      "10 move 5 6\n"
      "20 click 100 200\n"
      "30 down 1 2 right\n"
      "40 up 1 2 middle\n"
      "50 wheel -120\n"
      "60 key Left Shift\n"
      "70 keyup Return\n"
      "80 char z\n"
      "90 close\n"
      "100 answer cancel\r\n";
  std::vector<InputEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript(text, events, error)) << error;
  // Comment and blank lines add nothing, and click expands to a down and an up, so ten event lines
  // give eleven events; the CRLF ending on the last line is accepted.
  ASSERT_EQ(events.size(), 11u);
  EXPECT_EQ(events[0].kind, Kind::Move);
  EXPECT_EQ(events[0].x, 5);
  EXPECT_EQ(events[1].kind, Kind::Down);
  // events[2] is the up half of the click and carries its y.
  EXPECT_EQ(events[2].kind, Kind::Up);
  EXPECT_EQ(events[2].y, 200);
  EXPECT_EQ(events[3].button, MouseButton::Right);
  EXPECT_EQ(events[4].button, MouseButton::Middle);
  EXPECT_EQ(events[5].delta, -120);
  EXPECT_EQ(events[6].key, Key::Shift);
  EXPECT_EQ(events[7].kind, Kind::KeyUp);
  EXPECT_EQ(events[7].key, Key::Return);
  EXPECT_EQ(events[8].ch, 'z');
  EXPECT_EQ(events[9].kind, Kind::Close);
  EXPECT_EQ(events[10].answer, MessageAnswer::Cancel);
  // ms holds the line's leading time.
  EXPECT_EQ(events[10].ms, 100u);
}

TEST(InputScript, WindowLines) {
  std::vector<InputEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript("10 resize 1280 960\n20 wclick 640 500 right\n30 wmove 3 4\n"
                               "40 key Alt+Return\n50 keyup Return\n",
                               events, error))
      << error;
  // wclick expands into two events as click does, so five lines give six.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Resize);
  EXPECT_EQ(events[0].x, 1280);
  EXPECT_EQ(events[0].y, 960);
  for (int i : {1, 2}) {
    EXPECT_EQ(events[i].kind, i == 1 ? InputEvent::Kind::Down : InputEvent::Kind::Up);
    // Both halves of the wclick carry in_window and the button.
    EXPECT_TRUE(events[i].in_window);
    EXPECT_EQ(events[i].button, MouseButton::Right);
  }
  EXPECT_EQ(events[3].kind, InputEvent::Kind::Move);
  EXPECT_TRUE(events[3].in_window);
  EXPECT_EQ(events[4].kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(events[4].key, Key::Return);
  // The Alt+ prefix sets alt and leaves key as the base key; a plain keyup line leaves alt clear.
  EXPECT_TRUE(events[4].alt);
  EXPECT_FALSE(events[5].alt);
}

TEST(InputScript, SortsByTimeKeepingTheOrderOfEqualTimes) {
  std::vector<InputEvent> events;
  std::string error;
  // The sort by time is stable: b and c share time 50 and keep their script order after a at time
  // 10.
  ASSERT_TRUE(ParseInputScript("50 char b\n10 char a\n50 char c\n", events, error));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].ch, 'a');
  EXPECT_EQ(events[1].ch, 'b');
  EXPECT_EQ(events[2].ch, 'c');
}

TEST(InputScript, BadLinesAreNamed) {
  const struct {
    const char* text;
    const char* expect;
  } cases[] = {
      {"10 move 5\n", "line 1: move takes X Y"},
      {"10 char z\nabc click 1 2\n", "line 2:"},
      {"-5 close\n", "line 1:"},
      {"10 click 1 2 sideways\n", "unknown button"},
      {"10 key NoSuchKey\n", "unknown key"},
      {"10 answer maybe\n", "answer takes"},
      {"10 jump\n", "unknown event \"jump\""},
      {"10 char ab\n", "char takes one character"},
      {"10\n", "a line starts with a time"},
      {"10 resize 1280\n", "resize takes WIDTH HEIGHT"},
      {"10 resize 0 600\n", "resize takes WIDTH HEIGHT"},
      {"10 wmove 5\n", "wmove takes X Y"},
      {"10 wclick 1 2 sideways\n", "unknown button"},
      {"10 key Alt+NoSuchKey\n", "unknown key"},
  };
  // Each bad script is rejected as a whole, and its error must contain the expected fragment. The
  // cases include a non-numeric time, a negative time, wrong argument counts and a zero-width
  // resize.
  for (const auto& c : cases) {
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, events, error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(InputScript, DialogLines) {
  using Verb = DialogInput::Verb;
  // Fields a verb does not use come back as row 0, empty text and DialogKey::Escape, as the
  // expected values in each case show.
  const struct {
    const char* line;
    Verb verb;
    const char* control;
    int row;
    const char* text;
    DialogKey key;
  } cases[] = {
      {"5 dialog click close", Verb::Click, "close", 0, "", DialogKey::Escape},
      {"5 dialog select slots 2", Verb::Select, "slots", 2, "", DialogKey::Escape},
      {"5 dialog activate slots 97", Verb::Activate, "slots", 97, "", DialogKey::Escape},
      {"5 dialog type comment 雨の日  の午後 ", Verb::Type, "comment", 0, "雨の日  の午後 ", DialogKey::Escape},
      {"5 dialog type comment", Verb::Type, "comment", 0, "", DialogKey::Escape},
      {"5  dialog\tset   volume 40", Verb::Set, "volume", 0, "40", DialogKey::Escape},
      {"5 dialog key Return", Verb::Key, "", 0, "", DialogKey::Return},
      {"5 dialog key Down", Verb::Key, "", 0, "", DialogKey::Down},
  };
  for (const auto& c : cases) {
    std::vector<InputEvent> events;
    std::string error;
    // A comment line goes first, so the event's line must be 2; line numbers therefore count
    // comment lines.
    ASSERT_TRUE(ParseInputScript(std::string("# dialogs\n") + c.line + "\n", events, error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u) << c.line;
    const InputEvent& e = events[0];
    EXPECT_EQ(e.kind, Kind::Dialog) << c.line;
    EXPECT_EQ(e.line, 2) << c.line;
    EXPECT_EQ(e.dialog.verb, c.verb) << c.line;
    EXPECT_EQ(e.dialog.control, c.control) << c.line;
    EXPECT_EQ(e.dialog.row, c.row) << c.line;
    EXPECT_EQ(e.dialog.text, c.text) << c.line;
    EXPECT_EQ(e.dialog.key, c.key) << c.line;
  }
}

TEST(InputScript, BadDialogLinesAreNamed) {
  const struct {
    const char* text;
    const char* expect;
  } cases[] = {
      {"10 dialog\n", "line 1: dialog takes click, select"},
      {"10 char a\n20 dialog press close\n", "line 2: unknown dialog action \"press\""},
      {"10 dialog click\n", "dialog click takes the name of a control"},
      {"10 dialog click close now\n", "dialog click takes one name"},
      {"10 dialog select slots\n", "dialog select takes NAME ROW"},
      {"10 dialog select slots -1\n", "dialog select takes NAME ROW"},
      {"10 dialog activate slots two\n", "dialog activate takes NAME ROW"},
      {"10 dialog set volume\n", "dialog set takes NAME VALUE"},
      {"10 dialog key Tab\n", "dialog key takes Escape, Return, Up or Down"},
      {"10 dialog key\n", "dialog key takes"},
  };
  // Rows must be non-negative integers, and dialog key accepts only Escape, Return, Up and Down.
  for (const auto& c : cases) {
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, events, error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " gave: " << error;
  }
}

}  // namespace
}  // namespace tallow
