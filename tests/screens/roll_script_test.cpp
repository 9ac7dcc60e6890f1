// The roll script reader: command words, their arguments, line splitting and
// the text placement arithmetic.
#include "screens/roll_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallow {
namespace {

TEST(RollScriptTest, ClassifiesLines) {
  struct Case {
    std::string_view line;
    RollCommand command;
    std::string_view argument;
  };
  const Case cases[] = {
      {"*MUSIC 3", RollCommand::kMusic, "3"},
      {"@gra bg01,2", RollCommand::kPicture, "bg01,2"},
      {"*Wait\t15", RollCommand::kWait, "15"},
      {"*WIN 0,0,100,100", RollCommand::kWindow, "0,0,100,100"},
      {"*PUT 1", RollCommand::kPut, "1"},
      {"*era 0", RollCommand::kErase, "0"},
      {"*RESET", RollCommand::kReset, ""},
      {"*HOOK", RollCommand::kHook, ""},
      {"*CENTER XR", RollCommand::kCenter, "XR"},
      {"*CENTER", RollCommand::kCenter, ""},
      {"*CENTERX", RollCommand::kIgnored, ""},          // the letters need their blank
      {"*ABCDEFGHIJK 1", RollCommand::kIgnored, "1"},   // longer than a command word may be
      {"*", RollCommand::kIgnored, ""},
      {"Director  Someone", RollCommand::kText, "Director  Someone"},
      {" *PUT 1", RollCommand::kText, " *PUT 1"},       // a command starts at the first byte
      {"", RollCommand::kText, ""},
  };
  for (const Case& c : cases) {
    const RollLine read = ReadRollLine(c.line);
    EXPECT_EQ(read.command, c.command) << c.line;
    EXPECT_EQ(read.argument, c.argument) << c.line;
  }
}

TEST(RollScriptTest, ReadsPictureArguments) {
  struct Case {
    std::string argument;
    std::string name;
    int speed;
  };
  const Case cases[] = {
      {"bg01", "BG01", 1},
      {"bg01,2", "BG01", 2},
      {"bg01 ,0", "BG01", 0},
      {"end_a\t,5", "END_A", 5},
      {std::string(70, 'a'), std::string(64, 'A'), 1},
  };
  for (const Case& c : cases) {
    const RollPicture picture = ReadRollPicture(c.argument);
    EXPECT_EQ(picture.name, c.name) << c.argument;
    EXPECT_EQ(picture.speed, c.speed) << c.argument;
  }
}

TEST(RollScriptTest, ReadsWindowsAndRefusesUnusableOnes) {
  struct Case {
    std::string_view argument;
    bool taken;
    Rect window;
  };
  const Rect kept{1, 2, 3, 4};
  const Case cases[] = {
      {"100,120,700,500", true, {100, 120, 700, 500}},
      {" 10 , 20 ,\t30, 40", true, {10, 20, 30, 40}},
      {"700,-20,900,700", true, {700, 0, 800, 600}},  // clipped to the picture
      {"1,2,3", false, kept},
      {"a,b,c,d", false, kept},
      {"500,500,100,100", false, kept},
      {"900,0,1000,100", false, kept},  // wholly outside
      {"", false, kept},
  };
  for (const Case& c : cases) {
    Rect window = kept;
    EXPECT_EQ(ReadRollWindow(c.argument, window), c.taken) << c.argument;
    EXPECT_EQ(window.left, c.window.left) << c.argument;
    EXPECT_EQ(window.top, c.window.top) << c.argument;
    EXPECT_EQ(window.right, c.window.right) << c.argument;
    EXPECT_EQ(window.bottom, c.window.bottom) << c.argument;
  }
}

TEST(RollScriptTest, AlignmentTakesItsLettersInTurn) {
  struct Case {
    std::string_view letters;
    RollAlign horizontal;
    bool vertical;
  };
  const Case cases[] = {
      {"", RollAlign::kLeft, false},     {"X", RollAlign::kCentre, false}, {"XR", RollAlign::kRight, false},
      {"RX", RollAlign::kCentre, false}, {"y", RollAlign::kLeft, true},    {"xY", RollAlign::kCentre, true},
      {"Q", RollAlign::kLeft, false},
  };
  for (const Case& c : cases) {
    const RollAlignment a = ReadRollAlignment(c.letters);
    EXPECT_EQ(a.horizontal, c.horizontal) << c.letters;
    EXPECT_EQ(a.vertical_centre, c.vertical) << c.letters;
  }
}

TEST(RollScriptTest, PlacesTextLines) {
  EXPECT_EQ(RollTextLeft(RollAlign::kLeft, 400, 101), 0);
  EXPECT_EQ(RollTextLeft(RollAlign::kCentre, 400, 101), 149);
  EXPECT_EQ(RollTextLeft(RollAlign::kCentre, 400, 501), -50);  // truncated toward zero
  EXPECT_EQ(RollTextLeft(RollAlign::kRight, 400, 101), 299);
  EXPECT_EQ(RollTextTop(false, 400, 2, 3, 32), 64);
  EXPECT_EQ(RollTextTop(true, 400, 0, 3, 32), 152);
  EXPECT_EQ(RollTextTop(true, 400, 2, 3, 32), 216);
  EXPECT_EQ(RollTextTop(true, 50, 0, 3, 32), -23);
}

TEST(RollScriptTest, SplitsStoredLines) {
  const std::string stored("a\0*PUT 1\r\0\0b", 12);
  const std::vector<std::string_view> lines =
      SplitRollLines(std::span(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()));
  EXPECT_EQ(lines, (std::vector<std::string_view>{"a", "*PUT 1", "", "b"}));
}

TEST(RollScriptTest, NumbersSaturate) {
  EXPECT_EQ(RollNumber("  12x"), 12);
  EXPECT_EQ(RollNumber("-7"), -7);
  EXPECT_EQ(RollNumber("x"), 0);
  EXPECT_EQ(RollNumber("99999999999999"), INT32_MAX);
}

}  // namespace
}  // namespace tallow
