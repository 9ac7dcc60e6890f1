// Where the 800 x 600 picture sits in a window of any size (scaled, aspect
// kept, centred in its area), and the way back from window to picture pixels.
#pragma once

namespace tallow {

/// The picture's place in the window, in window pixels.
struct PictureArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// Fits the 800 x 600 picture into the area (area_x, area_y, area_width,
/// area_height) of the window: as large as it goes with the aspect kept,
/// centred, the rest left as black bars. A zero or negative area gives a
/// picture of size 0.
PictureArea FitPicture(int area_x, int area_y, int area_width, int area_height);

/// How the picture is scaled into its place (the `ScaleFilter` setting).
enum class ScaleFilter {
  Smooth,  ///< any size that fits, filtered (0)
  Sharp,   ///< whole-number factors, nearest pixel (1)
};

/// The setting's stored value to a filter: 1 sharp, anything else smooth.
ScaleFilter ScaleFilterFromSetting(int value);

/// Sharp placement: the picture at the largest whole-number factor (1, 2,
/// 3...) that fits the area, centred; when not even factor 1 fits, the
/// smooth fit of FitPicture (then drawn with the nearest pixel).
PictureArea FitPictureSharp(int area_x, int area_y, int area_width, int area_height);

/// FitPicture or FitPictureSharp, as the filter asks.
PictureArea PlacePicture(ScaleFilter filter, int area_x, int area_y, int area_width, int area_height);

/// Maps the window point (window_x, window_y) to picture coordinates. Returns
/// whether the point lies on the picture; (picture_x, picture_y) is always set,
/// clamped into 0..799 and 0..599 (0, 0 for a picture of size 0).
bool WindowToPicture(const PictureArea& area, int window_x, int window_y, int& picture_x,
                     int& picture_y);

/// The window point that WindowToPicture maps back to the picture point
/// (picture_x, picture_y) (clamped into the picture first); the area's
/// top-left for a picture of size 0.
void PictureToWindow(const PictureArea& area, int picture_x, int picture_y, int& window_x, int& window_y);

}  // namespace tallow
