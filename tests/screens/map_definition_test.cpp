// Reading "mapctrl": good lines, malformed lines left out with a reason, the
// end marker, the line limit and targets with and without a label.
#include "screens/definition_fields.h"
#include "screens/map_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallow {
namespace {

MapPlaces Read(std::vector<std::string_view> lines, std::vector<std::string>* problems = nullptr) {
  return ReadMapDefinition(lines, problems);
}

TEST(MapDefinitionTest, ReadsPlacesAndTheirTargets) {
  // The empty line is skipped, surrounding spaces are trimmed, the first field 1–8 picks the slot
  // (place 1 at index 0, place 8 at index 7), and script and label are uppercased.
  const MapPlaces places = Read({"1,150,100,200,inn", "", "  3,151,300,220,well:night ", "8,0,0,0,Shop:Back:door"});
  const MapPlace& inn = places[0];
  EXPECT_TRUE(inn.defined);
  EXPECT_EQ(inn.variable, 150);
  EXPECT_EQ(inn.x, 100);
  EXPECT_EQ(inn.y, 200);
  EXPECT_EQ(inn.script, "INN");
  EXPECT_EQ(inn.label, "");
  EXPECT_FALSE(places[1].defined);
  EXPECT_EQ(places[2].script, "WELL");
  EXPECT_EQ(places[2].label, "NIGHT");
  EXPECT_EQ(places[7].script, "SHOP");
  EXPECT_EQ(places[7].label, "BACK:DOOR");  // only the first ":" splits
}

TEST(MapDefinitionTest, LeavesMalformedLinesOut) {
  struct Case {
    std::string_view line;
    std::string_view reason;
  };
  // Place numbers outside 1–8 and system variables of 1000 or -1 are out of range; a line with
  // only four fields loses its y.
  const Case cases[] = {
      {"0,150,1,1,a", "no place number"},
      {"9,150,1,1,a", "no place number"},
      {"x,150,1,1,a", "no place number"},
      {"1,1000,1,1,a", "no system variable"},
      {"1,-1,1,1,a", "no system variable"},
      {"1,150,1,a", "no icon position"},  // the target took the place of y
      {"1,150,1,1", "no target script"},
      {"1,150,1,1,:LABEL", "no target script"},
      {"1", "no system variable"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const MapPlaces places = Read({c.line}, &problems);
    for (const MapPlace& p : places) EXPECT_FALSE(p.defined) << c.line;
    // Each malformed line gives exactly one problem and defines no place.
    ASSERT_EQ(problems.size(), 1u) << c.line;
    EXPECT_NE(problems[0].find(c.reason), std::string::npos) << problems[0];
  }
}

TEST(MapDefinitionTest, StopsAtTheEndMarkerAndTheLineLimit) {
  // ":END" ends reading, so the line after it is never seen.
  EXPECT_FALSE(Read({":END", "1,150,1,1,a"})[0].defined);
  // Twenty lines define place 2; the 21st, the only one defining place 1, falls past the 20-line
  // limit.
  std::vector<std::string> lines(20, "2,150,1,1,a");
  lines.push_back("1,150,1,1,a");  // the 21st line is not read
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  const MapPlaces places = Read(views);
  EXPECT_TRUE(places[1].defined);
  EXPECT_FALSE(places[0].defined);
}

TEST(MapDefinitionTest, SplitsFields) {
  // DefinitionField splits on both ',' and ':', so index 2 of "A,B:C" is "C"; an index past the
  // end gives an empty field.
  EXPECT_EQ(DefinitionField("A,B:C", 2), "C");
  EXPECT_EQ(DefinitionField("A,B", 5), "");
  // CommaField splits on ',' only and keeps "S:L" whole for the caller to split.
  EXPECT_EQ(CommaField("1,2,3,4,S:L", 4), "S:L");
  EXPECT_EQ(CommaField("1,2", 4), "");
}

}  // namespace
}  // namespace tallow
