// The yes/no panel's fixed rules: the built-in band's darkening and the two
// hit tests, as pure functions the panel draws and answers by.
#pragma once

#include "graphics/surface.h"

namespace tallow {

/// The built-in panel: an 800 x 88 band with its top at y 150.
inline constexpr int kBandTop = 150;
inline constexpr int kBandHeight = 88;
/// The rows at each edge of the band that shade from light to dark.
inline constexpr int kBandEdgeRows = 16;

/// What the pointer is over: nothing, the yes button or the no button.
enum PanelChoice : int { kNoChoice = 0, kYesChoice = 1, kNoButtonChoice = 2, kClosedWithoutAnswer = 3 };

/// The weight (of 256) row `row` of the band keeps: 255 - 12 i at rows i and
/// 87 - i for i = 0..15 (255 at the edges down to 75), 63 over rows 16..71,
/// 256 (untouched) outside 0..87.
int BandRowWeight(int row);

/// Darkens the band in place, every byte of row r to (v x BandRowWeight(r)) >> 8;
/// rows past the 88th are left alone.
void DarkenBand(Surface& band);

/// The built-in panel's answer under a window point: yes over the word
/// "はい" (300 <= x < 370, 194 <= y < 224), otherwise none. Its no button
/// never lights: a click anywhere else answers no.
int BuiltInPanelChoice(int x, int y);

/// Whether `r` holds the point (left and top inclusive, right and bottom exclusive).
bool RectHolds(const Rect& r, int x, int y);

/// The picture panel's answer under a window point: yes inside `yes`, then no
/// inside `no`, so that where the two overlap the no button wins.
int PicturePanelChoice(int x, int y, const Rect& yes, const Rect& no);

}  // namespace tallow
