// Choice options, click-map spots and cases, list geometry and the switch
// case search, over small scripts built line by line.
#include "script/choice_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/random.h"
#include "script/variables.h"

namespace tallow {
namespace {

// A script of NUL-ended lines, and where each line starts.
struct Script {
  // Each line is followed by a NUL, and starts records its offset, so expected targets can be
  // given as line indexes.
  explicit Script(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      starts.push_back(static_cast<int32_t>(bytes.size()));
      bytes.insert(bytes.end(), line.begin(), line.end());
      bytes.push_back(0);
    }
  }
  std::vector<uint8_t> bytes;
  std::vector<int32_t> starts;
  // at() throws on a line past the script, so a wrong index fails the test instead of reading
  // garbage.
  int32_t At(size_t line) const { return starts.at(line); }
};

// With V001 at 1, "(V001=1)" conditions hold and "(V001=2)" ones fail. String variable 3 gives
// "$3" options their text.
struct World {
  World() {
    vars.V[1] = 1;
    vars.SetString(3, "名前");
  }
  Variables vars;
  ScriptRandom random;
  std::vector<std::string> reports;
  ExpressionContext ctx{vars, random, [this](std::string_view m) { reports.emplace_back(m); }, {}};
};

// Options are numbered from 1 to count, and slot 0 is never read here.
std::vector<std::string> Texts(const ChoiceTable& t) {
  std::vector<std::string> out;
  for (int k = 1; k <= t.count; ++k) out.emplace_back(t.options[static_cast<size_t>(k)].Text());
  return out;
}

// --- choice options ---------------------------------------------------------------

TEST(ChoiceOptions, FalseConditionDropsTheOptionAndRenumbersTheRest) {
  World w;
  //                  0          1      2            3      4            5      6      7
  const Script s({"*select", "{go", "text a", "{(V001=2)stay", "text b", "{(V001=1)run", "text c", "}", "after"});
  ChoiceTable t;
  ReadChoiceOptions(s.bytes, s.At(1), w.ctx, nullptr, t);
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"go", "run"}));
  EXPECT_EQ(t.Target(1), s.At(2));
  EXPECT_EQ(t.Target(2), s.At(6));  // option 2 runs the third case
  EXPECT_EQ(t.ChoiceEnd(), s.At(7));
  // Any number past the count jumps to the closing "}" line.
  EXPECT_EQ(t.Target(3), t.ChoiceEnd());  // past the count: after the construct
}

TEST(ChoiceOptions, StringVariableOptionStartsItsCaseAfterTheDigit) {
  World w;
  const Script s({"{$3", "text", "{$x", "}"});
  ChoiceTable t;
  // "{$3" takes its text from string variable 3, and its case starts right after those three
  // bytes, at that line's NUL.
  ReadChoiceOptions(s.bytes, 0, w.ctx, nullptr, t);
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.options[1].Text(), "名前");
  EXPECT_EQ(t.Target(1), s.At(0) + 3);  // the rest of the "{" line, then "text"
  EXPECT_EQ(t.options[2].Text(), std::string(w.vars.String(0)));  // not a digit: variable 0
  // No full-screen layout was passed, so no option gets a rectangle.
  EXPECT_FALSE(t.options[1].rect.present);
}

TEST(ChoiceOptions, EdgesOfTheConstruct) {
  World w;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int count;
    int32_t choice_end_line;  // -1: no "}" line
  };
  std::vector<std::string> many;
  for (int i = 0; i < 33; ++i) many.push_back("{option" + std::to_string(i));
  many.push_back("}");
  // A leading "}" ends the construct at once, so the later "{late" is never read. Lines starting
  // with ";" are skipped, and plain lines are case bodies. Of 33 options only 32 are kept, yet the
  // end line past all 33 is still found.
  const std::vector<Case> cases = {
      {"no options", {"}", "{late"}, 0, 0},
      {"no end line", {"{a", "{b"}, 2, -1},
      {"comment lines between", {";c", "{a", "x", ";c", "{b", "}"}, 2, 5},
      {"33 options keep 32", many, 32, 33},
  };
  for (const Case& c : cases) {
    const Script s(c.lines);
    ChoiceTable t;
    ReadChoiceOptions(s.bytes, 0, w.ctx, nullptr, t);
    EXPECT_EQ(t.count, c.count) << c.name;
    EXPECT_EQ(t.ChoiceEnd(), c.choice_end_line < 0 ? kNoScriptLine : s.At(static_cast<size_t>(c.choice_end_line)))
        << c.name;
  }
}

TEST(ChoiceOptions, TextIsCutAt64BytesAndAHoldingConditionIsRemoved) {
  World w;
  const Script s({"{(V001=1)" + std::string(70, 'x'), "{a(V001=1)b", "{c(V001=1", "}"});
  ChoiceTable t;
  ReadChoiceOptions(s.bytes, 0, w.ctx, nullptr, t);
  // A condition is cut out wherever it stands, joining "a" and "b". An unclosed "(" drops the rest
  // of the line.
  EXPECT_EQ(Texts(t), (std::vector<std::string>{std::string(64, 'x'), "ab", "c"}));
}

TEST(ChoiceOptions, FullScreenRectanglesFollowTheRows) {
  World w;
  const Script s({"{one", "{$3", "{two", "}"});
  // Option 1 sits on row 2: its top is 2 × 32 + 60 = 124 and its bottom is one pitch lower, 156.
  // It spans x from 200 to 600.
  FullScreenChoiceLayout rows{2, 32, 60, 400, 64};
  ChoiceTable t;
  ReadChoiceOptions(s.bytes, 0, w.ctx, &rows, t);
  ASSERT_EQ(t.count, 3);
  const ChoiceRect& one = t.options[1].rect;
  EXPECT_TRUE(one.present);
  EXPECT_EQ((std::vector<int>{one.x0, one.y0, one.x1, one.y1}), (std::vector<int>{200, 124, 600, 156}));
  EXPECT_FALSE(t.options[2].rect.present);    // "$" options get no rectangle
  // Skipping the "$" option, "two" takes row 3 and starts at 156. That is why y = 170 hits option
  // 3 and not 2.
  EXPECT_EQ(t.options[3].rect.y0, 3 * 32 + 60);  // and do not take a row
  EXPECT_EQ(FullScreenChoiceAt(t, 400, 130), 1);
  EXPECT_EQ(FullScreenChoiceAt(t, 400, 124), 0);  // strict
  EXPECT_EQ(FullScreenChoiceAt(t, 400, 170), 3);
}

// An option picture taller than a text row takes as many rows as it
// covers, so that no option lies over the next (the demo's title: 44 pixels
// on a 32-pixel pitch).
TEST(ChoiceOptions, FullScreenPicturesTallerThanARowNeverOverlap) {
  struct Case {
    int picture_height;  // colour above mask
    int pitch;
    int rows;
  };
  // Only the colour half of the picture shows, so rows = ceil(height / 2 / pitch). For example, 66
  // gives 33 pixels and 2 rows, and 200 gives 100 pixels and 4 rows. A zero pitch still counts as
  // one row.
  for (const Case& c : {Case{64, 32, 1}, Case{40, 32, 1}, Case{66, 32, 2}, Case{88, 32, 2}, Case{200, 32, 4},
                        Case{88, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.picture_height << " on " << c.pitch);
    World w;
    const Script s({"{a", "{b", "{c", "}"});
    FullScreenChoiceLayout rows{1, c.pitch, 60, 400, c.picture_height};
    EXPECT_EQ(RowsPerOption(rows), c.rows);
    ChoiceTable t;
    ReadChoiceOptions(s.bytes, 0, w.ctx, &rows, t);
    ASSERT_EQ(t.count, 3);
    for (int k = 1; k <= 3; ++k) {
      // For 88 on 32 (two rows each), option 2 starts at (1 + 2) × 32 + 60 = 156.
      EXPECT_EQ(t.options[k].rect.y0, (1 + (k - 1) * c.rows) * c.pitch + 60) << k;
      // With no pitch, every option starts at y = 60, so overlap is not checked.
      if (k > 1 && c.pitch > 0) {
        EXPECT_GE(t.options[k].rect.y0, t.options[k - 1].rect.y1) << k;
      }
    }
  }
}

// --- window-layout geometry ---------------------------------------------------------

TEST(ChoiceGeometry, FourOptionsAroundY300WithPitch50) {
  // Four bands of 50 make 200 rows centred on 300, so the first band starts at 200. The top row of
  // band 1 is outside it, but each later band owns its own top row, so 250 is option 2. The x span
  // is strict on both ends, from 251 to 549.
  const ChoiceListGeometry g = WindowListGeometry(300, 50, 4, 300);
  EXPECT_EQ((std::vector<int>{g.BandY(1), g.BandY(2), g.BandY(3), g.BandY(4)}), (std::vector<int>{200, 250, 300, 350}));
  EXPECT_EQ(g.Left(), 250);
  struct Hit {
    int x, y, option;
  };
  const std::vector<Hit> hits = {
      {400, 200, 0}, {400, 201, 1}, {400, 249, 1}, {400, 250, 2}, {400, 399, 4}, {400, 400, 0},
      {250, 220, 0}, {251, 220, 1}, {549, 220, 1}, {550, 220, 0},
  };
  for (const Hit& h : hits) EXPECT_EQ(WindowChoiceAt(g, h.x, h.y), h.option) << h.x << "," << h.y;
  EXPECT_EQ(WindowChoiceAt(WindowListGeometry(300, 0, 4, 300), 400, 300), 0);  // no pitch, no hit
}

TEST(ChoiceGeometry, WidePicturesOnlyForLongTextsWithExpandSet) {
  ChoiceTable t;
  t.count = 2;
  t.options[1].SetText("short");
  t.options[2].SetText(std::string(19, 'x'));
  // A 19-byte text is too short even with expand set to 10, and 20 bytes is enough.
  EXPECT_FALSE(UseWideChoices(t, 0));
  EXPECT_FALSE(UseWideChoices(t, 10));
  t.options[2].SetText(std::string(20, 'x'));
  EXPECT_TRUE(UseWideChoices(t, 10));
}

TEST(ChoiceGeometry, CursorKeysStayWithinTheOptions) {
  struct Key {
    int hover, count;
    bool up;
    int target;
  };
  // With nothing hovered (0), up picks the first option and down picks the last. Moves clamp at 1
  // and count, and an empty list yields 0.
  const std::vector<Key> keys = {
      {0, 3, true, 1}, {1, 3, true, 1}, {3, 3, true, 2}, {0, 3, false, 3},
      {3, 3, false, 3}, {1, 3, false, 2}, {2, 0, false, 0},
  };
  for (const Key& k : keys) EXPECT_EQ(CursorKeyTarget(k.hover, k.count, k.up), k.target) << k.hover << k.up;
}

// --- click maps ------------------------------------------------------------------------

TEST(ClickMapSpots, SpotLinesOfBothKinds) {
  ChoiceOption o;
  // A colour key holds one hex digit per channel, then the cursor number.
  ParseClickSpot("$F80,2", o);
  EXPECT_EQ(o.spot.kind, SpotKind::ColourKey);
  EXPECT_EQ((std::vector<int>{o.spot.r, o.spot.g, o.spot.b, o.spot.cursor}), (std::vector<int>{15, 8, 0, 2}));

  // The corners are stored as x1 < x2 and y1 < y2 whatever order they are written in, and the text
  // keeps its "*".
  ParseClickSpot("*door,300,200,100,50", o);
  EXPECT_EQ(o.spot.kind, SpotKind::Rectangle);
  EXPECT_EQ(o.Text(), "*door");
  EXPECT_EQ((std::vector<int>{o.spot.x1, o.spot.y1, o.spot.x2, o.spot.y2}), (std::vector<int>{100, 50, 300, 200}));

  // When the last two numbers are absent, p and q copy k and l.
  ParseClickSpot("#win,0,0,10,10,1,2,3,4", o);
  EXPECT_EQ((std::vector<int>{o.spot.k, o.spot.l, o.spot.m, o.spot.n, o.spot.p, o.spot.q}),
            (std::vector<int>{1, 2, 3, 4, 1, 2}));
  ParseClickSpot("#win,0,0,10,10,1,2,3,4,7,8", o);
  EXPECT_EQ((std::vector<int>{o.spot.p, o.spot.q}), (std::vector<int>{7, 8}));
  ParseClickSpot("bare", o);  // no numbers: an empty rectangle
  EXPECT_EQ((std::vector<int>{o.spot.x1, o.spot.x2}), (std::vector<int>{0, 0}));
}

TEST(ClickMapSpots, DefinitionIsFoundByItsLabelPrefixWithoutCase) {
  // Each label line is followed by a count line and then spot lines. "room1" finds ":ROOM1"
  // despite case. The count 99 under ":room2" yields no spots because no spot lines follow. An
  // empty name finds nothing.
  const Script map({":other", "1", "*x,0,0,9,9", ":ROOM1", "2", "*a,0,0,100,100", "$123,1", ":room2", "99"});
  ChoiceTable t;
  ASSERT_TRUE(ReadClickMapDefinition(map.bytes, "room1", t));
  EXPECT_EQ(t.count, 2);
  EXPECT_EQ(t.options[2].spot.kind, SpotKind::ColourKey);
  ASSERT_TRUE(ReadClickMapDefinition(map.bytes, "room2", t));
  EXPECT_EQ(t.count, 0);  // a count with no spot lines after it has no spots
  EXPECT_FALSE(ReadClickMapDefinition(map.bytes, "hall", t));
  EXPECT_FALSE(ReadClickMapDefinition(map.bytes, "", t));
}

TEST(ClickMapSpots, CasesDisableSpotsSetTheTimeoutAndReplaceTexts) {
  World w;
  ChoiceTable t;
  t.count = 4;
  for (int k = 1; k <= 4; ++k) ParseClickSpot("*s" + std::to_string(k) + ",0,0,10,10", t.options[static_cast<size_t>(k)]);
  //                0        1      2                3      4          5      6      7      8
  const Script s({"{", "one", "{(V001=0)", "two", "{@3", "three", "{new", "four", "}"});
  ClickMapTimeoutState timeout;
  ReadClickMapCases(s.bytes, 0, w.ctx, t, timeout);
  EXPECT_TRUE(t.options[1].spot.enabled);
  EXPECT_EQ(t.options[1].Text(), "*s1");          // no text: the definition's stays
  EXPECT_FALSE(t.options[2].spot.enabled);        // false condition, still case 2
  EXPECT_FALSE(t.options[3].spot.enabled);        // the timeout case
  EXPECT_EQ(timeout.ticks, 60);
  EXPECT_EQ(timeout.option, 3);
  EXPECT_EQ(t.options[4].Text(), "new");
  EXPECT_EQ(t.Target(2), s.At(3));
  EXPECT_EQ(t.Target(4), s.At(7));
  EXPECT_EQ(t.ChoiceEnd(), s.At(8));
  // As with choices, a number past the count goes to the closing "}" line.
  EXPECT_EQ(t.Target(5), s.At(8));
}

TEST(ClickMapSpots, HitTestsInOrder) {
  ChoiceTable t;
  t.count = 4;
  ParseClickSpot("$F80,0", t.options[1]);
  ParseClickSpot("*a,10,10,50,50", t.options[2]);
  ParseClickSpot("*b,0,0,100,100", t.options[3]);
  ParseClickSpot("*c,200,200,300,300", t.options[4]);
  t.options[1].spot.enabled = false;  // colour keys match enabled or not
  t.options[4].spot.enabled = false;
  using Rgb = std::array<uint8_t, 3>;
  struct Hit {
    int x, y;
    std::optional<Rgb> rgb;
    int spot;
  };
  const std::vector<Hit> hits = {
      {20, 20, Rgb{0xF3, 0x8C, 0x0F}, 1},  // low nibbles do not count
      {20, 20, Rgb{0xE0, 0x80, 0x00}, 2},  // another colour: the first rectangle
      {10, 20, std::nullopt, 3},           // on the edge of 2: strict, so 3
      {250, 250, std::nullopt, 0},         // disabled rectangle
      {100, 50, std::nullopt, 0},
  };
  for (const Hit& h : hits) EXPECT_EQ(ClickSpotAt(t, h.x, h.y, h.rgb), h.spot) << h.x << "," << h.y;
}

// --- switch ----------------------------------------------------------------------------

TEST(SwitchCases, UnnamedAndNamedSearches) {
  World w;  // V001 = 1
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string switch_name;
    int expected_line;  // the line ReadPos lands on; -1 past the script
  };
  // The result is the line where reading resumes: the line after the chosen "{" line, or the
  // closing line when nothing matches. A default "{" is taken as soon as it is reached, even
  // before a later holding condition. A named search skips unnamed inner blocks and other names,
  // matches names regardless of case, and ends at "}:name".
  const std::vector<Case> cases = {
      {"holding condition", {"{(V001=2)", "a", "{(V001=1)", "b", "{", "c", "}"}, "", 3},
      {"default when reached", {"{(V001=2)", "a", "{", "b", "{(V001=1)", "c", "}"}, "", 3},
      {"other text passed over", {"{x", "a", "{(V001=1)", "b", "}"}, "", 3},
      {"no match, no default", {"{(V001=2)", "a", "{(V001=3)", "b", "}", "after"}, "", 4},
      {"no end line", {"{(V001=2)", "a"}, "", -1},
      {"named with inner blocks", {"{:sw(V001=2)", "{", "x", "}", "{:sw(V001=1)", "b", "}:sw"}, "sw", 5},
      {"named default", {"{:sw(V001=2)", "a", "{:sw", "b", "}:sw"}, "SW", 3},
      {"named, no match", {"{:sw(V001=2)", "{(V001=1)", "}", "}:sw", "after"}, "sw", 3},
      {"named, other names passed", {"{:other", "{:sw(V001=1)", "b", "}:sw"}, "sw", 2},
      {"named, no end line", {"{:sw(V001=2)", "a"}, "sw", -1},
  };
  for (const Case& c : cases) {
    const Script s(c.lines);
    const int32_t expected = c.expected_line < 0 ? kNoScriptLine : s.At(static_cast<size_t>(c.expected_line));
    EXPECT_EQ(FindSwitchCase(s.bytes, 0, c.switch_name, w.ctx), expected) << c.name;
  }
}

}  // namespace
}  // namespace tallow
