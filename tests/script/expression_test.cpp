// Expressions, assignments and conditions against a fixed set of variables.
#include "script/expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tallow {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
const std::string kBadExpression = "無効数式";
const std::string kBadAssignment = "代入エラー";

struct StoreRecord {
  char kind;
  int index;
  int32_t value;
  bool operator==(const StoreRecord&) const = default;
};

// Variables with a few known values, and a context that records what the
// evaluator reports and stores.
struct ScriptWorld {
  ScriptWorld() {
    vars.V[1] = 4;
    vars.V[2] = 77;
    vars.V[10] = 2;  // P010 points at V002
    vars.V[20] = kMin;
    vars.V[21] = -1;
    vars.V[22] = 5000;  // P022 points outside V
    vars.F.Set(5);
    vars.E.Set(999);
    vars.T.Set(1234);
    vars.S[0] = 7;
    vars.G[3] = 9;
  }

  // The current value of a variable as a script would read it.
  int32_t Read(char kind, int index) const {
    switch (kind) {
      case 'F': return vars.F.Test(index);
      case 'E': return vars.E.Test(index);
      case 'T': return vars.T.Test(index);
      case 'V': return vars.V[static_cast<size_t>(index)];
      case 'S': return vars.S[static_cast<size_t>(index)];
      case 'G': return vars.G[static_cast<size_t>(index)];
    }
    ADD_FAILURE() << "no variable kind " << kind;
    return 0;
  }

  Variables vars;
  ScriptRandom random{99};
  std::vector<std::string> reports;
  std::vector<StoreRecord> stores;
  ExpressionContext ctx{vars, random, [this](std::string_view message) { reports.emplace_back(message); },
                        [this](char kind, int index, int32_t value) { stores.push_back({kind, index, value}); }};
};

class ScriptNumbersTest : public ::testing::Test, protected ScriptWorld {};

struct ExpressionCase {
  const char* text;
  int32_t value;
  bool reported;  // "無効数式"
};

TEST_F(ScriptNumbersTest, ExpressionsReadLeftToRight) {
  const ExpressionCase cases[] = {
      // Plain arithmetic, no precedence, leading operators apply to 0.
      {"2+3*4", 20, false}, {"10-2-3", 5, false}, {"7/0", 0, false}, {"7%0", 0, false},
      {"-7%3", -1, false}, {"7%-3", -3, false}, {"-7/2", -3, false}, {"-5", -5, false},
      {"3*-2", -2, false}, {"", 0, false}, {"007", 7, false},
      // References, and digits that extend the value just read.
      {"V0015", 45, false}, {"V001*2", 8, false}, {"F005", 1, false}, {"F006", 0, false},
      {"F0052", 12, false}, {"E999", 1, false}, {"T1234", 1, false}, {"T0001", 0, false},
      {"S000+1", 8, false}, {"G3", 9, false}, {"G35", 95, false}, {"P010", 77, false},
      {"2V001", 4, false},
      // Two-byte operators.
      {"12_&10", 8, false}, {"12_|3", 15, false}, {"12_X10", 6, false},
      // Every terminator ends the expression; what follows is not read.
      {"5=x", 5, false}, {"5<x", 5, false}, {"5>x", 5, false}, {"5;x", 5, false}, {"5!x", 5, false},
      {"5&x", 5, false}, {"5|x", 5, false}, {"5]x", 5, false}, {"5,x", 5, false}, {"1+2=(", 3, false},
      // 32-bit wrap-around without traps.
      {"2147483647+1", kMin, false}, {"2147483647*2", -2, false}, {"4294967296", 0, false},
      {"4294967295", -1, false}, {"V020-1", kMax, false}, {"V020/V021", kMin, false},
      {"V020%V021", 0, false}, {"V020*V021", kMin, false},
      // Bytes that belong to no expression spoil all of it.
      {"V001 + 1", 0, true}, {"2+3 ", 0, true}, {"v001", 0, true}, {"(1)", 0, true},
      {"1+\x82\x50", 0, true}, {"1_", 0, true}, {"1_Y2", 0, true}, {"1_x2", 0, true}, {"Q", 0, true},
      // Indices that are not numbers, and a pointer to outside V.
      {"V01", 0, true}, {"V01=3", 0, true}, {"VAB", 0, true}, {"T123", 0, true}, {"G", 0, true},
      {"V0;1", 0, true}, {"F-01", 0, true}, {"P022", 0, true},
  };
  for (const ExpressionCase& c : cases) {
    reports.clear();
    EXPECT_EQ(EvaluateExpression(c.text, ctx), c.value) << c.text;
    EXPECT_EQ(reports, c.reported ? std::vector{kBadExpression} : std::vector<std::string>{}) << c.text;
  }
}

TEST_F(ScriptNumbersTest, RandomReferencesDrawBelowTheirBound) {
  struct RandomCase {
    const char* text;
    std::vector<int32_t> bounds;  // the draws the reference makes, in order
    int32_t scale;                // a digit after the field extends the value
    int32_t add;
  };
  const RandomCase cases[] = {
      {"R10", {10}, 1, 0},           {"R7+R7", {7, 7}, 1, 0}, {"R+5", {5}, 1, 0},
      {"R1234567", {1234567}, 1, 0}, {"R12345678", {1234567}, 10, 8},
      {"R1", {1}, 1, 0},  // always 0
      {"R0", {}, 1, 0},  {"R-5", {}, 1, 0},
  };
  for (const RandomCase& c : cases) {
    ScriptRandom twin = random;
    int32_t expected = 0;
    for (int32_t bound : c.bounds) expected += twin.Below(bound);
    expected = expected * c.scale + c.add;
    EXPECT_EQ(EvaluateExpression(c.text, ctx), expected) << c.text;
    EXPECT_EQ(random.Next(), twin.Next()) << c.text << ": draws out of step";
  }
  EXPECT_TRUE(reports.empty());

  for (const char* bad : {"R", "RA", "R-", "R+", "1+R"}) {
    reports.clear();
    EXPECT_EQ(EvaluateExpression(bad, ctx), 0) << bad;
    EXPECT_EQ(reports, std::vector{kBadExpression}) << bad;
  }
}

TEST_F(ScriptNumbersTest, TextEndsAtItsFirstNul) {
  EXPECT_EQ(EvaluateExpression(std::string_view("3\0+x", 4), ctx), 3);
  ExecuteAssignment(std::string_view("V100=1\0;V101=2", 14), ctx);
  EXPECT_TRUE(EvaluateCondition(std::string_view("V001=4\0&V001=0", 14), ctx));
  EXPECT_EQ(vars.V[100], 1);
  EXPECT_EQ(vars.V[101], 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ScriptNumbersTest, LongExpressionsAreReadToTheEnd) {
  std::string sum;
  for (int i = 0; i < 50000; ++i) sum += "1+";
  sum += "1";
  EXPECT_EQ(EvaluateExpression(sum, ctx), 50001);
  EvaluateExpression(std::string(100000, '9'), ctx);  // wraps, no more
  EXPECT_TRUE(reports.empty());
}

struct AssignmentCase {
  const char* text;
  char kind;  // the variable checked afterwards
  int index;
  int32_t value;
  std::vector<std::string> reports;
};

TEST_F(ScriptNumbersTest, AssignmentsStoreOrRejectEachStatement) {
  const AssignmentCase cases[] = {
      {"V100=3", 'V', 100, 3, {}},
      {" v 100 = 3 ", 'V', 100, 3, {}},
      {"V100\t=\t3", 'V', 100, 3, {}},
      {"\x81\x40V100\x81\x40=\x81\x40" "3", 'V', 100, 3, {}},  // full-width spaces
      {"V100=V001 + 1", 'V', 100, 5, {}},
      {"S028=6", 'S', 28, 6, {}},
      {"G5=7", 'G', 5, 7, {}},
      {"P010=9", 'V', 2, 9, {}},
      {"V100=3=4", 'V', 100, 3, {}},
      {"V100=1;V100=V100+1;", 'V', 100, 2, {}},
      {"V100=1;;V100=V100*5", 'V', 100, 5, {}},
      {"V001", 'V', 1, 0, {}},  // no value: the empty expression, 0
      // Flags take 0 and 1; F ignores other values, E and T refuse them.
      {"F006=1", 'F', 6, 1, {}},
      {"F005=0", 'F', 5, 0, {}},
      {"F005=2", 'F', 5, 1, {}},
      {"F006=-1", 'F', 6, 0, {}},
      {"E001=1", 'E', 1, 1, {}},
      {"E999=0", 'E', 999, 0, {}},
      {"E999=2", 'E', 999, 1, {kBadAssignment}},
      {"T9999=1", 'T', 9999, 1, {}},
      {"T1234=2", 'T', 1234, 1, {kBadAssignment}},
      // Statements that cannot be carried out; the next one still runs.
      {"X001=1", 'V', 1, 4, {kBadAssignment}},
      {"V01=1", 'V', 1, 4, {kBadAssignment}},
      {"VAB=1", 'V', 1, 4, {kBadAssignment}},
      {"T12=1", 'T', 12, 0, {kBadAssignment}},
      {"V01=1;V100=3", 'V', 100, 3, {kBadAssignment}},
      {"P022=1", 'V', 22, 5000, {kBadAssignment}},
      {"\x82\x60" "001=1", 'V', 1, 4, {kBadAssignment}},
      // A bad expression stores 0; a bad index inside it drops the statement.
      {"V001=(2)", 'V', 1, 0, {kBadExpression}},
      {"V001=RA", 'V', 1, 4, {kBadExpression}},
      {"V001=V01", 'V', 1, 4, {kBadExpression}},
      // "＝" (0x81 0x81) then "@": its trail byte and "@" are no full-width
      // space, so the value expression starts at "@" and is bad.
      {"V001\x81\x81\x40" "5", 'V', 1, 0, {kBadExpression}},
  };
  for (const AssignmentCase& c : cases) {
    ScriptWorld fresh;
    ExecuteAssignment(c.text, fresh.ctx);
    EXPECT_EQ(fresh.Read(c.kind, c.index), c.value) << c.text;
    EXPECT_EQ(fresh.reports, c.reports) << c.text;
  }
}

TEST_F(ScriptNumbersTest, EveryStoreIsPassedOnOnce) {
  ExecuteAssignment("V010=V010+1;F005=0;S000=2;P010=8;E004=0;T0002=1;G1=3;F003=5;E004=5", ctx);
  const std::vector<StoreRecord> expected = {{'V', 10, 3}, {'F', 5, 0}, {'S', 0, 2}, {'P', 10, 8},
                                             {'E', 4, 0},  {'T', 2, 1}, {'G', 1, 3}};
  EXPECT_EQ(stores, expected);
  EXPECT_EQ(vars.V[3], 8);
  EXPECT_FALSE(vars.F.Test(5));
  EXPECT_EQ(reports, std::vector{kBadAssignment});
}

TEST_F(ScriptNumbersTest, LongAssignmentsRunEveryStatement) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "V100=V100+1;";
  ExecuteAssignment(text, ctx);
  EXPECT_EQ(vars.V[100], 10000);
  EXPECT_EQ(stores.size(), 10000u);
  EXPECT_TRUE(reports.empty());
}

// ExecuteAssignment reads plain statements straight from the text and hands
// the others to the normalising loop; whatever the text, it must store,
// report and draw exactly what ExecuteAssignmentPlain does.
TEST(AssignmentFastPath, MatchesThePlainLoop) {
  const std::string_view texts[] = {
      // Plain, lower case, and mixed statements.
      "V001=V001+1;V002=V001*3", "v005=v005+1;t0042=1", "V003=V002-V001_&1023", "V004=v001_x3;g2=1",
      "F010=1;S050=V004/3", "P010=p010+1", "S000=2;s028=1", "E004=2;T0002=5;F003=5",
      // Blanks, tabs and full-width spaces, in every part of a statement.
      " V001=1", "V 001=2", "V001 =3", "V001= 4", "V001=4 ;V002=5", "V001=1;\tV002=2", "V001=1;V002 = V001 + 1",
      "V001\x81\x40=7", "\x81\x40V001=7;V002=8", "V001=1;V002=2\x81\x40",
      // Two-byte characters before, inside and after a statement; a ";"
      // after a lead byte.
      "V001=1;\x82\xA0", "V001=\x82\xA0;V002=3", "V001=2=\x81;V002=4", "V001=2=\x81\x81;v002=4",
      // The byte after the index is not examined, even when it is ";".
      "V001;V002=5", "v001;v002=5", "V001;", "V001", "V001x5", "V001 ;V002=6", "G1;G2=3",
      // What follows a terminator is skipped up to the next ";".
      "V001=5=x y;V002=6", "V001=5<\x82\xA0;v002=6", "V001=5]V002=1;V003=2",
      // Empty statements, NULs and the end of the text.
      ";;V001=1;;", "", ";", "V001=1\0;V002=2", "V001=\0", "V00\0",
      // Statements that cannot be carried out, then good ones.
      "X001=1;V002=2", "V01=1;V002=2", "V0;1=2;V003=3", "V001=(2);V002=3", "V001=V01;V002=4",
      "V001=v01;V002=4", "P022=1;V001=2", "V001=P022;V002=1", "V001=1_;V002=2", "V001=1_y;V002=2",
      // Random references draw once, whichever way they are read.
      "V001=R10;V002=R10+1", "v001=r10;V002=V001", "V001=R10 ;V002=R5", "V001=R;V002=R7", "V001=R10+x;V002=R3",
      "V001=V002+R-5;V003=R+4",
  };
  for (const std::string_view text : texts) {
    ScriptWorld fast;
    ScriptWorld plain;
    ExecuteAssignment(text, fast.ctx);
    ExecuteAssignmentPlain(text, plain.ctx);
    EXPECT_EQ(fast.stores, plain.stores) << text;
    EXPECT_EQ(fast.reports, plain.reports) << text;
    EXPECT_EQ(fast.vars.V, plain.vars.V) << text;
    EXPECT_EQ(fast.vars.S, plain.vars.S) << text;
    EXPECT_EQ(fast.vars.G, plain.vars.G) << text;
    EXPECT_TRUE(std::ranges::equal(fast.vars.F.bytes(), plain.vars.F.bytes())) << text;
    EXPECT_TRUE(std::ranges::equal(fast.vars.E.bytes(), plain.vars.E.bytes())) << text;
    EXPECT_TRUE(std::ranges::equal(fast.vars.T.bytes(), plain.vars.T.bytes())) << text;
    EXPECT_EQ(fast.random.Next(), plain.random.Next()) << text << ": draws out of step";
  }
}

// The plain loop itself, on a few statements whose results are known, so that
// the comparison above has a fixed point.
TEST(AssignmentFastPath, PlainLoopStoresWhatTheStatementsSay) {
  ScriptWorld world;
  ExecuteAssignmentPlain("v100 = v001 + 1;V001;V002=5;F006=1", world.ctx);
  EXPECT_EQ(world.vars.V[100], 5);
  EXPECT_EQ(world.vars.V[1], 77);  // "V001;" takes its value from past the ";": V002, still 77
  EXPECT_EQ(world.vars.V[2], 5);
  EXPECT_TRUE(world.vars.F.Test(6));
  EXPECT_TRUE(world.reports.empty());
}

struct ConditionCase {
  const char* text;
  bool result;
  size_t reports;  // "無効数式" count
};

TEST_F(ScriptNumbersTest, ConditionsCompareAndJoinLeftToRight) {
  const ConditionCase cases[] = {
      {"(V001>=3&F010=1)", false, 0}, {"(V001>=3&F005=1)", true, 0}, {"V001>=5&F005=1", false, 0},
      // Every comparison.
      {"V001=4", true, 0}, {"V001==4", true, 0}, {"V001=5", false, 0}, {"V001!4", false, 0},
      {"V001!=5", true, 0}, {"V001<5", true, 0}, {"V001<4", false, 0}, {"V001<=4", true, 0},
      {"V001<=3", false, 0}, {"V001>3", true, 0}, {"V001>4", false, 0}, {"V001>=4", true, 0},
      {"V020<0", true, 0}, {"2-3<0", true, 0},
      // "<>" is "<" against an empty right side.
      {"V001<>5", false, 0}, {"V021<>5", true, 0},
      // Short circuit: the bad second clause is never evaluated.
      {"V001=4|V002=q", true, 0}, {"V001=0&V002=q", false, 0}, {"V001=0|V002=q", false, 1},
      // No precedence between & and |; "," just goes on.
      {"V001=0&V001=4|V001=4", false, 0}, {"V001=0|V001=4&V001=4", true, 0},
      {"V001=0,V001=4", true, 0}, {"V001=4,V001=0", false, 0},
      // Blanks and case, and the end at ")".
      {"( V001 + 1 = 5 )", true, 0}, {"(v001=4)", true, 0}, {"(V001=4)&V001=0", true, 0},
      {"V001=4)", true, 0}, {"V001=\t4", false, 1},
      // No comparison at all.
      {"F005", false, 0}, {"", false, 0}, {"()", false, 0}, {"V001=4&", false, 0},
      // A bad index abandons the condition.
      {"V01=4", false, 1}, {"V001=R", false, 1}, {"V001=4&V01=4", false, 1}, {"V001=4|V01=4", true, 0},
  };
  for (const ConditionCase& c : cases) {
    reports.clear();
    EXPECT_EQ(EvaluateCondition(c.text, ctx), c.result) << c.text;
    EXPECT_EQ(reports.size(), c.reports) << c.text;
  }
}

TEST_F(ScriptNumbersTest, ConditionCopyHoldsAtMost400Bytes) {
  // 397 bytes of false clauses (blanks do not count), then "1=1" and "2":
  // the copy ends after "1=1", so the last clause holds; unclipped it would
  // compare 1 with 12.
  std::string text = "00=1 ,";
  for (int i = 0; i < 98; ++i) text += "0=1, ";
  text += "1=12";
  EXPECT_TRUE(EvaluateCondition(text, ctx));
  text = "0" + text;  // one byte more pushes "1=1" past the limit
  EXPECT_FALSE(EvaluateCondition(text, ctx));

  std::string huge(100000, '1');
  EXPECT_FALSE(EvaluateCondition(huge + "=0", ctx));
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace tallow
