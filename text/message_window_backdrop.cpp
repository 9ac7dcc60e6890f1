// The message window's pictures, surfaces, tint and backdrop.
#include <algorithm>
#include <iostream>

#include "graphics/picture_loader.h"
#include "graphics/pixel_frames.h"
#include "graphics/surface_copy.h"
#include "text/message_window.h"
#include "text/window_backdrop.h"

namespace tallow {
namespace {

// A failed load leaves an empty surface, so later draws of this picture do nothing. The message is
// printed on every failed call.
void LoadWindowPicture(const ArchiveSet& archives, const char* name, Surface& into) {
  if (LoadPicture(archives, name, into)) return;
  into = Surface{};
  std::cerr << "tallow: message window: picture \"" << name << "\" is missing; it is drawn as nothing\n";
}

// Clamps a settings channel before narrowing it: 300 gives 255 and -5 gives 0.
uint8_t ColourByte(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

/// The high-contrast window: a near-black backdrop, and in the full-screen
/// layout the scene kept at a tenth of its brightness behind the text.
constexpr Bgr kHighContrastBackdrop{16, 16, 16};
constexpr int kHighContrastSceneLevel = 24;

// Writes three bytes per pixel in blue, green, red order, matching the Bgr fields.
void FillWith(Surface& surface, Bgr colour) {
  for (int y = 0; y < surface.height; ++y) {
    uint8_t* row = surface.Row(y);
    for (int x = 0; x < surface.width; ++x) {
      row[x * 3] = colour.b;
      row[x * 3 + 1] = colour.g;
      row[x * 3 + 2] = colour.r;
    }
  }
}

}  // namespace

void MessageWindow::CreateMessageWindow(const ArchiveSet& archives) {
  LoadWindowPicture(archives, "sys_tw", pictures.window_loaded);
  LoadWindowPicture(archives, "sys_tw1", pictures.tint_mask);
  LoadWindowPicture(archives, "sys_clickw", pictures.click_wait);
  LoadWindowPicture(archives, "sys_np", pictures.name_plate);
  // The surfaces must exist before tinting, because the tint splits the picture at the backdrop's
  // height.
  CreateSurfaces();
  TintWindowPicture();
}

void MessageWindow::CreateSurfaces() {
  // Sizes are clamped to the screen, so a negative layout value gives a zero-size surface.
  const auto width = [](int32_t v) { return std::clamp(v, 0, kScreenWidth); };
  const auto height = [](int32_t v) { return std::clamp(v, 0, kScreenHeight); };
  backdrop.Resize(width(layout_[TXW_SIZE_X]), height(layout_[TXW_SIZE_Y]));
  backdrop_cache.Resize(backdrop.width, backdrop.height);
  click_work.Resize(width(layout_[CLICK_WAIT_SIZE_X]), height(layout_[CLICK_WAIT_SIZE_Y]));
  name_plate.Resize(width(layout_[NP_SZ_X]), height(layout_[NP_SZ_Y]));
  state.WindowBackdropValid = false;
}

void MessageWindow::TintWindowPicture() {
  const bool tint_colour = settings_.TXBG_R != layout_[TXW_COLOR_R] || settings_.TXBG_G != layout_[TXW_COLOR_G] ||
                           settings_.TXBG_B != layout_[TXW_COLOR_B];
  const bool tint_alpha = settings_.TXBG_A != layout_[TXW_ALPHA];
  // Marked stale on both branches, because any change of tint alters the composed backdrop.
  state.WindowBackdropValid = false;
  // Untinted, the loaded picture serves as it is: no copy of it is kept.
  if (!tint_colour && !tint_alpha) {
    pictures.window = Surface();
    return;
  }
  pictures.window = pictures.window_loaded;
  // Bgr takes blue first, hence the reversed order of the settings fields.
  const Bgr colour{ColourByte(settings_.TXBG_B), ColourByte(settings_.TXBG_G), ColourByte(settings_.TXBG_R)};
  ::tallow::TintWindowPicture(pictures.window, pictures.tint_mask, backdrop.height, tint_colour, colour, tint_alpha,
                              settings_.TXBG_A);
}

const Surface& MessageWindow::FramePicture() const {
  // A tinted copy of width 0 means no tint was asked for, so the loaded picture is drawn instead.
  return pictures.window.width != 0 ? pictures.window : pictures.window_loaded;
}

void MessageWindow::BuildWindowBackdrop() {
  const int frames = host_.EffectFrameCount();
  // The cache is reused only while no frame effect runs, because each frame's window area must be
  // rebuilt from that frame's pixels.
  if (state.WindowBackdropValid && frames == 0) {
    CopySurface(backdrop_cache, backdrop);
    return;
  }
  const bool high_contrast = settings_.HighContrast != 0;
  if (!WindowLayout()) {
    // The full-screen layout dims the whole scene into DimSurface. A TXBG_A2 of 55 keeps level 200
    // of 255; high contrast keeps 24.
    const int kept = high_contrast ? kHighContrastSceneLevel : 255 - std::clamp(settings_.TXBG_A2, 0, 255);
    ScaleFrame(surfaces_.SceneSurface, surfaces_.DimSurface, kept);
    return;
  }
  if (high_contrast) {
    // Opaque and dark whatever the window picture: nothing of the scene shows through.
    FillWith(backdrop, kHighContrastBackdrop);
    host_.DrawQuickButtonsOnBackdrop(backdrop, true);
    CopySurface(backdrop, backdrop_cache);
    state.WindowBackdropValid = true;
    return;
  }
  // A false result means the picture was too small. The backdrop is still used and cached, with
  // the scene showing where the picture lacks.
  if (!BlendWindowBackdrop(surfaces_.SceneSurface, layout_[TXW_OFS_X], layout_[TXW_OFS_Y], FramePicture(),
                           backdrop)) {
    WarnOnce(window_picture_warning_given_,
             "picture \"sys_tw\" is smaller than TXW_SIZE_X x 2 TXW_SIZE_Y; the window shows the scene where it lacks");
  }
  host_.DrawQuickButtonsOnBackdrop(backdrop, true);
  CopySurface(backdrop, backdrop_cache);
  state.WindowBackdropValid = true;
  // Each running effect frame gets its own blended window area. For those, the quick-button areas
  // are not saved.
  if (frames > 0) BuildEffectFrameBackdrops();
}

void MessageWindow::BuildEffectFrameBackdrops() {
  for (int i = 0; i < host_.EffectFrameCount(); ++i) {
    const Surface* frame = host_.EffectFrame(i);
    Surface* area = host_.EffectFrameWindowArea(i);
    if (frame == nullptr || area == nullptr) continue;
    BlendWindowBackdrop(*frame, layout_[TXW_OFS_X], layout_[TXW_OFS_Y], FramePicture(), *area);
    host_.DrawQuickButtonsOnBackdrop(*area, false);
  }
}

void MessageWindow::PasteWindowBackdrop() {
  CopyRect(backdrop, backdrop.Bounds(), surfaces_.ScreenSurface, layout_[TXW_OFS_X], layout_[TXW_OFS_Y]);
}

}  // namespace tallow
