// Composing the stage: sprite layouts and slots, both mask forms, parts
// sprites, backgrounds of every kind, the overlay, the filters, the export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "graphics/scene_filter.h"
#include "tests/graphics/scene_test_support.h"

namespace tallow {
namespace {

using test::Grey;
using test::PixelAt;
using test::SolidPicture;
using test::ThroughFullMask;

constexpr uint32_t kBgGrey = 10;

// Sprites are 100 x 50 solid greys; their masks are fully opaque.
class SceneComposeTest : public test::StageFixture {
 protected:
  void SetUp() override {
    std::vector<std::pair<std::string, Surface>> pictures{{"A01", SolidPicture(800, 600, 10, 10, 10)}};
    for (int i = 1; i <= 6; ++i) {
      const uint8_t v = static_cast<uint8_t>(40 * i);
      pictures.push_back({"B0" + std::to_string(i), SolidPicture(100, 50, v, v, v)});
      pictures.push_back({"M0" + std::to_string(i), SolidPicture(100, 50, 255, 255, 255)});
    }
    Pictures(pictures);
    scene.ResetSpritePositions();
    scene.SetBackground("A01");
  }

  // The grey of sprite B0i as the scene shows it.
  static uint32_t SpriteGrey(int i) { return ThroughFullMask(static_cast<uint32_t>(40 * i)); }
  uint32_t At(int x, int y) const { return PixelAt(surfaces.SceneSurface, x, y); }
};

TEST_F(SceneComposeTest, LayoutsPlaceSpritesByCount) {
  const struct {
    const char* text;
    std::vector<std::pair<int, uint32_t>> columns;  // x at y = 10 -> expected pixel
  } cases[] = {
      {"B01", {{349, Grey(kBgGrey)}, {350, SpriteGrey(1)}, {449, SpriteGrey(1)}, {450, Grey(kBgGrey)}}},
      // Two names are centred at 250 and 550.
      {"B01,B02", {{199, Grey(kBgGrey)}, {200, SpriteGrey(1)}, {299, SpriteGrey(1)}, {500, SpriteGrey(2)},
                   {599, SpriteGrey(2)}, {600, Grey(kBgGrey)}}},
      {"B01,B02,5", {{200, SpriteGrey(1)}, {500, SpriteGrey(2)}}},
      // Two commas: the three-sprite layout with its centre empty.
      {"B01,,B02", {{150, SpriteGrey(1)}, {400, Grey(kBgGrey)}, {550, SpriteGrey(2)}}},
      {"B01,B02,B03", {{150, SpriteGrey(1)}, {400, SpriteGrey(2)}, {600, SpriteGrey(3)}}},
      {"B01,B02,B03,B04", {{100, SpriteGrey(1)}, {300, SpriteGrey(2)}, {500, SpriteGrey(3)}, {700, SpriteGrey(4)}}},
      // Five names draw nothing.
      {"B01,B02,B03,B04,B05", {{100, Grey(kBgGrey)}, {250, Grey(kBgGrey)}, {400, Grey(kBgGrey)}}},
  };
  for (const auto& c : cases) {
    scene.SetSpriteSet(c.text);
    scene.ComposeScene();
    for (const auto& [x, expected] : c.columns) EXPECT_EQ(At(x, 10), expected) << c.text << " at x = " << x;
    EXPECT_EQ(At(400, 60), Grey(kBgGrey)) << c.text;  // below every sprite
  }
}

TEST_F(SceneComposeTest, DashKeepsAPositionAndTheSwitchOrdersOverlaps) {
  scene.SetSpriteSet("B01,B02");
  scene.SetSpriteSet("-,B03");
  EXPECT_EQ(scene.sprites.text, "B01,B03");

  // Both points of the two-sprite layout on the same spot.
  vars.S[81] = vars.S[82] = 400;
  for (const auto& [swap, top] : {std::pair{0, 3}, std::pair{1, 1}}) {
    vars.S[24] = swap;
    scene.ComposeScene();
    EXPECT_EQ(At(400, 10), SpriteGrey(top)) << "S024 = " << swap;
  }
}

TEST_F(SceneComposeTest, ASixthNameReplacesTheOldestSlotEvenWhenTheSetUsesIt) {
  scene.SetSpriteSet("B01,B02,B03,B04");
  scene.SetSpriteSet("B05");  // the slots now hold B01..B05; B01 is the oldest
  scene.SetSpriteSet("B01,B06");
  // B06 took B01's slot, so B01 came back in the next oldest (B02's).
  EXPECT_EQ(surfaces.SpriteSlots[0].name, "B06");
  EXPECT_EQ(surfaces.SpriteSlots[1].name, "B01");
  scene.ComposeScene();
  EXPECT_EQ(At(250, 10), SpriteGrey(1));
  EXPECT_EQ(At(550, 10), SpriteGrey(6));
}

TEST(SceneMaskForms, SideBySideAndSeparateMasksDrawAlike) {
  for (int type : {0, 1}) {
    struct Stage : test::StageFixture {
      void TestBody() override {}
    } stage;
    stage.definition.SpriteType = type;
    // Colour 200 grey over a mask whose left half is opaque, right half clear.
    Surface colour = SolidPicture(40, 20, 200, 200, 200);
    Surface mask = SolidPicture(40, 20, 0, 0, 0);
    for (int y = 0; y < 20; ++y) std::fill(mask.Row(y), mask.Row(y) + 20 * 3, uint8_t{255});
    Surface both(80, 20);
    for (int y = 0; y < 20; ++y) {
      std::copy(colour.Row(y), colour.Row(y) + 120, both.Row(y));
      std::copy(mask.Row(y), mask.Row(y) + 120, both.Row(y) + 120);
    }
    if (type == 1) {
      stage.Pictures({{"BX", both}});
    } else {
      stage.Pictures({{"BX", colour}, {"MX", mask}});
    }
    stage.scene.ResetSpritePositions();
    stage.scene.SetSpriteSet("BX");
    stage.scene.ComposeScene();
    EXPECT_EQ(PixelAt(stage.surfaces.SceneSurface, 380, 5), ThroughFullMask(200)) << "TACHI_TYPE " << type;
    EXPECT_EQ(PixelAt(stage.surfaces.SceneSurface, 419, 5), 0u) << "TACHI_TYPE " << type;
  }
}

TEST_F(SceneComposeTest, PartsSpritesCentreTheFirstPartAndOffsetTheRest) {
  scene.SpriteDefinitions = ReadSpriteDefinitions(std::vector<std::string_view>{":P1", "b01", "b02,10,60"});
  scene.SetSpriteSet("#p1");
  scene.ComposeScene();
  EXPECT_EQ(At(350, 10), SpriteGrey(1));  // centred at 400
  EXPECT_EQ(At(359, 60), Grey(kBgGrey));  // the offset part starts 10 right of the left edge
  EXPECT_EQ(At(360, 60), SpriteGrey(2));

  testing::internal::CaptureStderr();
  scene.SetSpriteSet("#NOPE");
  scene.ComposeScene();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(At(400, 10), Grey(kBgGrey));
}

TEST_F(SceneComposeTest, BackgroundsOfEveryKind) {
  Pictures({{"A01", SolidPicture(800, 600, 10, 10, 10)},
            {"A640", SolidPicture(640, 480, 7, 8, 9)},
            {"CHAIR", [] {
               Surface s = SolidPicture(40, 10, 255, 255, 255);  // left 20 white, right 20 opaque mask
               return s;
             }()}});
  scene.BackgroundDefinitions =
      [] {
        bool debug = false;
        return ReadBackgroundDefinitions(std::vector<std::string_view>{":ROOM", "A01", "CHAIR,100,200"}, debug);
      }();

  // A 640 x 480 picture leaves the background that size; the scene stays
  // 800 x 600 with the rest black.
  scene.SetBackground("a640");
  EXPECT_EQ(surfaces.BgSurface.width, 640);
  scene.ComposeScene();
  EXPECT_EQ(surfaces.SceneSurface.width, 800);
  EXPECT_EQ(At(639, 479), 0x090807u);
  EXPECT_EQ(At(640, 479), 0u);
  EXPECT_EQ(At(700, 500), 0u);

  ASSERT_TRUE(scene.LoadBackground("#room", surfaces.BgSurface));
  EXPECT_EQ(PixelAt(surfaces.BgSurface, 100, 200), ThroughFullMask(255));
  EXPECT_EQ(PixelAt(surfaces.BgSurface, 99, 200), Grey(kBgGrey));

  ASSERT_TRUE(scene.LoadBackground("Sf08", surfaces.BgSurface));
  EXPECT_EQ(PixelAt(surfaces.BgSurface, 799, 599), 0xF00080u);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(scene.LoadBackground("#NONE", surfaces.BgSurface));
  EXPECT_FALSE(scene.LoadBackground("A404", surfaces.BgSurface));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(PixelAt(surfaces.BgSurface, 0, 0), 0xF00080u);  // unchanged
}

TEST_F(SceneComposeTest, OverlayStackingAndBlendForms) {
  // A 200 x 100 overlay: 250 grey in its left half, an opaque mask in its
  // right half (the weighted form draws both halves as colour).
  Surface overlay = SolidPicture(200, 100, 250, 250, 250);
  for (int y = 0; y < 100; ++y) std::fill(overlay.Row(y) + 300, overlay.Row(y) + 600, uint8_t{255});
  surfaces.OverlaySurface = overlay;
  scene.SetSpriteSet("B01");  // at 350..449, rows 0..49
  vars.S[35] = 1;
  vars.S[21] = 380;
  vars.S[22] = 0;

  const struct {
    int stack;
    int weight;
    uint32_t on_sprite;  // at (400, 10), where the overlay and the sprite meet
  } cases[] = {
      {250, 0, SpriteGrey(1)},         // the start value draws no overlay
      {0, 0, SpriteGrey(1)},           // under the sprite
      {1, 0, ThroughFullMask(250)},    // over it
      {1, 128, Grey((250 * 128 + 39 * 128) >> 8)},  // weighted: half overlay, half sprite
  };
  for (const auto& c : cases) {
    vars.S[20] = c.stack;
    vars.S[23] = c.weight;
    scene.ComposeScene();
    EXPECT_EQ(At(400, 10), c.on_sprite) << "S020 " << c.stack << " S023 " << c.weight;
  }

  // In the page-rewind view the overlay is left out.
  hooks.game_mode = [] { return 9; };
  vars.S[23] = 0;
  scene.ComposeScene();
  EXPECT_EQ(At(400, 10), SpriteGrey(1));
  hooks.game_mode = nullptr;

  // A weighted overlay reaching past every edge is clipped to the scene.
  vars.S[23] = 256;
  for (const auto& [x, y] : {std::pair{700, 550}, std::pair{-150, -60}, std::pair{900, 0}, std::pair{0, 700}}) {
    vars.S[21] = x;
    vars.S[22] = y;
    scene.ComposeScene();
  }
  vars.S[21] = 700;
  vars.S[22] = 550;
  scene.ComposeScene();
  EXPECT_EQ(At(799, 599), Grey(250));
  EXPECT_EQ(At(699, 599), Grey(kBgGrey));
}

TEST(SceneFilter, Modes) {
  Surface s(2, 2);
  s.pixels = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 121};
  const Surface original = s;
  const struct {
    int mode, level;
    std::vector<uint8_t> first_pixel;
    std::vector<uint8_t> last_pixel;
  } cases[] = {
      {1, 16, {10, 20, 30}, {100, 110, 121}},  // full level: unchanged
      {1, 8, {5, 10, 15}, {50, 55, 60}},       // half level: halves every byte
      {1, 99, {10, 20, 30}, {100, 110, 121}},  // levels above 16 count as 16
      {2, 0, {5, 15, 20}, {27, 82, 110}},      // sepia: B = g >> 2, G = 3g >> 2, R = g
      {3, 0, {20, 20, 20}, {110, 110, 110}},
      {4, 0, {100, 110, 121}, {10, 20, 30}},  // a half turn
      {7, 0, {10, 20, 30}, {100, 110, 121}},
  };
  for (const auto& c : cases) {
    s = original;
    ApplySceneFilter(s, c.mode, c.level);
    EXPECT_EQ(std::vector<uint8_t>(s.pixels.begin(), s.pixels.begin() + 3), c.first_pixel) << "mode " << c.mode;
    EXPECT_EQ(std::vector<uint8_t>(s.pixels.end() - 3, s.pixels.end()), c.last_pixel) << "mode " << c.mode;
  }
}

// Files in `folder` (none when it does not exist).
size_t FilesIn(const std::filesystem::path& folder) {
  size_t files = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++files;
  return files;
}

TEST_F(SceneComposeTest, DebugOutWritesOnlyIntoTheFolderNamedOnTheCommandLine) {
  Scripts({{"_sprset", {":P1", "b01"}},
           {"_bgset", {"$DEBUG_OUT", ":ROOM", "A01", ":../ESCAPE", "A01", ":C:DRIVE", "A01", ":END"}}});
  const std::filesystem::path out = std::filesystem::path(dir.path()) / "bmp-out";
  ScriptStore scripts;

  // No folder named: the game's own folder is left alone, and one warning says how to ask.
  const size_t before = FilesIn(dir.path());
  testing::internal::CaptureStderr();
  scene.ReadDefinitions(scripts, kKey, "");
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(scene.SpriteDefinitions.Find("P1"), nullptr);
  EXPECT_NE(scene.BackgroundDefinitions.Find("ROOM"), nullptr);
  EXPECT_EQ(FilesIn(dir.path()), before);
  EXPECT_NE(warnings.find("--debug-out"), std::string::npos) << warnings;

  testing::internal::CaptureStderr();
  scene.ReadDefinitions(scripts, kKey, out.string());
  warnings = testing::internal::GetCapturedStderr();
  const std::filesystem::path bmp = out / "ROOM.bmp";
  ASSERT_TRUE(std::filesystem::exists(bmp));
  EXPECT_EQ(std::filesystem::file_size(bmp), 54u + 800u * 600u * 3u);
  std::ifstream in(bmp, std::ios::binary);
  char magic[2] = {};
  in.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "BM");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()) / "ESCAPE.bmp"));
  EXPECT_NE(warnings.find("../ESCAPE"), std::string::npos);
  EXPECT_NE(warnings.find("C:DRIVE"), std::string::npos);
  EXPECT_EQ(FilesIn(out), 1u);
}

TEST_F(SceneComposeTest, TheExportStopsAtItsLimits) {
  std::vector<std::string> bgset;
  for (int i = 0; i < 5; ++i) bgset.insert(bgset.end(), {":SET" + std::to_string(i), "A01"});
  bgset.push_back(":END");
  Scripts({{"_bgset", {bgset.begin(), bgset.end()}}});
  ScriptStore scripts;
  scene.ReadDefinitions(scripts, kKey, "");
  constexpr uint64_t kBmp = 54 + 800 * 600 * 3;
  const struct {
    const char* name;
    BackgroundExportLimits limits;
    size_t written;
  } cases[] = {
      {"the defaults hold a few sets", {}, 5},
      {"at most three files", {3, uint64_t{1} << 30}, 3},
      {"at most two and a half files' bytes", {64, kBmp * 5 / 2}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path out = std::filesystem::path(dir.path()) / ("out-" + std::to_string(c.written));
    testing::internal::CaptureStderr();
    EXPECT_EQ(scene.ExportBackgrounds(out.string(), c.limits), static_cast<int>(c.written));
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(FilesIn(out), c.written);
    EXPECT_EQ(warnings.find("export stopped") != std::string::npos, c.written < 5) << warnings;
  }
}

}  // namespace
}  // namespace tallow
