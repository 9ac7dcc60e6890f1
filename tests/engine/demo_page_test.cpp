// The demo game's first story page as the window shows it: the message
// window's backdrop is "sys_tw" mask-blended over the scene, the glyphs are
// blended in white and each has its black shadow one pixel right and down.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/application.h"
#include "engine/tform1.h"
#include "graphics/picture_loader.h"
#include "graphics/pixel_rows.h"
#include "platform/headless/headless_platform.h"
#include "resources/script_mask.h"

namespace tallow {
namespace {

class DemoPage : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.game_dir = std::string(TALLOW_BINARY_DIR) + "/demo-game";
    config_dir_ = testing::TempDir() + "tallow-demo-page";
    options_.config_dir = config_dir_;
    options_.save_dir = config_dir_ + "/saves";
    options_.script_key = std::string(kDefaultScriptKey);
    options_.headless = true;
    options_.run_for = 6000;
    HeadlessConfig config;
    std::string error;
    // The title page, then a click to the first page of the story.
    ASSERT_TRUE(ParseInputScript("3000 click 400 300\n", config.input, error)) << error;
    config.run_for = options_.run_for;
    platform_ = std::make_unique<HeadlessPlatform>(std::move(config));
    form_ = std::make_unique<TForm1>(*platform_, options_);
    testing::internal::CaptureStderr();
    RunLoop(*form_, *platform_, options_);
    testing::internal::GetCapturedStderr();
  }
  void TearDown() override { std::filesystem::remove_all(config_dir_); }

  const uint8_t* Window(int x, int y) const { return platform_->window().Row(y) + x * 3; }

  EngineOptions options_;
  std::string config_dir_;
  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(DemoPage, BackdropGlyphsAndShadows) {
  const LayoutParams& layout = form_->layout;
  const int left = layout[TXW_OFS_X];
  const int top = layout[TXW_OFS_Y];
  const int height = layout[TXW_SIZE_Y];
  ASSERT_EQ(form_->interpreter.state.WaitKind, 1) << "the first story page waits at its end";

  // The backdrop: each window row is MaskBlendRow of the scene row with the
  // colour half of "sys_tw" through its mask half.
  Surface window_picture;
  ASSERT_TRUE(LoadPicture(form_->archives, "sys_tw", window_picture));
  const Surface& scene = form_->surfaces.SceneSurface;
  const int row = height - 6;  // below the text, above the frame's bottom edge
  const int width = layout[TXW_SIZE_X];
  std::vector<uint8_t> expected(static_cast<size_t>(width) * 3);
  const std::span<const uint8_t> scene_row(scene.Row(top + row) + left * 3, expected.size());
  MaskBlendRow(scene_row, std::span<const uint8_t>(window_picture.Row(row), expected.size()), expected,
               std::span<const uint8_t>(window_picture.Row(height + row), expected.size()), width * 3 / 8);
  for (int x : {40, 300, 555}) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(Window(left + x, top + row)[c], expected[x * 3 + c]) << "backdrop at x " << x;
    }
  }

  // The glyphs of the first row: white where the face is fully covered, and
  // somewhere below-right of such a pixel the shadow darkens the backdrop.
  const int text_top = top + layout[TX_OFS_Y] + layout[TX_PITCH_Y];
  const int text_left = left + layout[TX_OFS_X];
  int white = 0;
  int shadowed = 0;
  for (int y = text_top; y < text_top + layout[TX_PITCH_Y]; ++y) {
    for (int x = text_left; x < text_left + 200; ++x) {
      const uint8_t* p = Window(x, y);
      if (p[0] < 250 || p[1] < 250 || p[2] < 250) continue;
      ++white;
      const uint8_t* below_right = Window(x + 1, y + 1);
      const uint8_t* backdrop = form_->message_window.backdrop.Row(y + 1 - top) + (x + 1 - left) * 3;
      if (below_right[0] < 250 && below_right[1] < backdrop[1]) ++shadowed;
    }
  }
  EXPECT_GT(white, 100) << "the first characters are drawn in white";
  EXPECT_GT(shadowed, 10) << "the shadow lies one pixel right and down";
}

}  // namespace
}  // namespace tallow
