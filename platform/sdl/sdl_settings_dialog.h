// The settings dialog drawn with ImGui as a modal window over the game's
// picture: five tabs of radio groups, check boxes, sliders, the font box.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/letterbox.h"
#include "platform/sdl/sdl_dialog_frame.h"
#include "platform/sdl/sdl_menu_font.h"
#include "screens/settings_dialog.h"

namespace tallow {

class SettingsDialogView {
 public:
  /// The dialog has just been shown: its captions and face names go into the
  /// menu font, the face names are converted once.
  void Shown(const SettingsDialog& dialog, MenuFont& font);
  /// Draws one frame centred on `area` and acts on the `keys` pressed since
  /// the last one (Escape closes). `nested` draws a message box on top.
  DialogFrameResult Draw(SettingsDialog& dialog, const PictureArea& area, const std::function<void()>& nested,
                         std::span<const DialogKey> keys);

 private:
  void DrawPage(SettingsDialog& dialog, SettingsPage page);
  void DrawControl(SettingsDialog& dialog, SettingsControl control);
  void DrawFontBox(SettingsDialog& dialog);
  void DrawVolumeSlider(SettingsDialog& dialog, SettingsControl control, const char* caption);
  void DrawColourSample(const SettingsDialog& dialog);

  std::vector<std::string> font_names_;  ///< UTF-8, by row
  std::string current_font_;             ///< UTF-8
  bool first_frame_ = true;
};

}  // namespace tallow
