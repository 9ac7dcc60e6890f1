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
  ASSERT_EQ(events.size(), 11u);
  EXPECT_EQ(events[0].kind, Kind::Move);
  EXPECT_EQ(events[0].x, 5);
  EXPECT_EQ(events[1].kind, Kind::Down);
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
  EXPECT_EQ(events[10].ms, 100u);
}

TEST(InputScript, SortsByTimeKeepingTheOrderOfEqualTimes) {
  std::vector<InputEvent> events;
  std::string error;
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
  };
  for (const auto& c : cases) {
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, events, error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " gave: " << error;
  }
}

}  // namespace
}  // namespace tallow
