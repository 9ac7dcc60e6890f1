// The backlog's line buffer and the page history: the 200-line ring, the
// 69-byte line limit, voice lines, page records and their slots.
#include "text/backlog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "text/page_history.h"

namespace tallow {
namespace {

TEST(Backlog, KeepsTheLast200LinesOldestFirst) {
  BacklogBuffer log;
  for (int i = 0; i < 205; ++i) {
    ASSERT_TRUE(log.Append("line " + std::to_string(i)));
    log.Commit();
  }
  EXPECT_EQ(log.count, 200);
  EXPECT_EQ(log.Line(0), "line 5") << "the oldest visible line is the sixth one written";
  EXPECT_EQ(log.Line(199), "line 204");
  EXPECT_EQ(log.Line(200), "");
  EXPECT_EQ(log.Line(-1), "");
  EXPECT_EQ(log.Current(), "");
  EXPECT_EQ(log.write_offset, 0);
}

TEST(Backlog, ALineHoldsAtMost69BytesAndNeverHalfACharacter) {
  struct Case {
    const char* name;
    std::string first;   // appended first
    std::string second;  // then this
    size_t kept;         // bytes of the line afterwards
    bool fits;           // whether the second append kept everything
  };
  const std::string a = "\x82\xA0";  // あ
  std::string a34;
  for (int i = 0; i < 34; ++i) a34 += a;  // 68 bytes
  const Case cases[] = {
      {"one more byte fits", a34, "x", 69, true},
      {"a two-byte character does not", a34, a, 68, false},
      {"a long text stops at the limit", "", std::string(80, 'x'), 69, false},
      {"a lone lead byte at the end is kept as a byte", "ab", "\x82", 3, true},
  };
  for (const Case& c : cases) {
    BacklogBuffer log;
    log.Append(c.first);
    EXPECT_EQ(log.Append(c.second), c.fits) << c.name;
    EXPECT_EQ(log.Current().size(), c.kept) << c.name;
    log.Commit();
    EXPECT_EQ(log.Line(0).size(), c.kept) << c.name;
  }
}

TEST(Backlog, VoiceLinesAndADamagedCount) {
  BacklogBuffer log;
  log.Append("@T0001");
  log.Commit();
  EXPECT_TRUE(IsVoiceLine(log.Line(0)));
  EXPECT_FALSE(IsVoiceLine("T0001"));
  EXPECT_FALSE(IsVoiceLine(""));
  // A save file could bring any numbers back; they are held to the buffer.
  log.count = 5000;
  log.write_offset = -3;
  log.Append("x");
  log.Commit();
  EXPECT_EQ(log.count, 200);
  EXPECT_EQ(log.Line(199), "x");
}

TEST(PageHistory, RecordsTheGridSceneLayoutPointsAndVoices) {
  PageHistory history;
  TextGrid grid;
  grid.text[105] = 'A';
  std::array<int32_t, 20> points{};
  for (int i = 0; i < 20; ++i) points[static_cast<size_t>(i)] = 100 + i;
  history.counter = 53;
  ASSERT_TRUE(history.AddVoice("T0001"));
  ASSERT_TRUE(history.AddVoice("T0002"));
  history.Record(grid, "B01", "A1,B2", 1, points);
  const PageRecord& page = history.pages[3];
  EXPECT_EQ(page.grid[105], 'A');
  EXPECT_EQ(page.Scene(), "B01,A1,B2");
  EXPECT_EQ(page.layout, 1);
  EXPECT_EQ(page.x[0], 100);
  EXPECT_EQ(page.y[9], 119);
  EXPECT_EQ(page.FirstVoice(), "T0001");
  EXPECT_EQ(history.voice_list[0], '\0') << "the list starts again for the next page";
  EXPECT_EQ(history.counter, 53) << "the caller advances the counter";
}

TEST(PageHistory, LimitsAndSlots) {
  PageHistory history;
  std::string name(100, 'v');
  EXPECT_TRUE(history.AddVoice(name));
  EXPECT_TRUE(history.AddVoice(name));
  EXPECT_FALSE(history.AddVoice(name)) << "255 bytes hold two names of 100 and their blanks";
  // A scene text is cut at 127 bytes, never inside a character.
  std::string sprites;
  for (int i = 0; i < 70; ++i) sprites += "\x82\xA0";
  history.Record(TextGrid{}, "B", sprites, 0, std::array<int32_t, 20>{});
  EXPECT_EQ(history.pages[0].Scene().size(), 126u);
  EXPECT_EQ(PageHistory::Slot(-1), 49);
  EXPECT_EQ(PageHistory::Slot(-50), 0);
  EXPECT_EQ(PageHistory::Slot(101), 1);
  EXPECT_EQ(history.pages[0].FirstVoice(), std::string(100, 'v'));
}

}  // namespace
}  // namespace tallow
