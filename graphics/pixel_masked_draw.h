// The three masked picture draws: sprites with a mask picture of their own,
// pictures with the mask in their right half, and pictures with it below.
#pragma once

#include <string_view>

#include "graphics/surface.h"

namespace tallow {

// All three blend a colour picture S over the destination D through a grey
// mask M, row by row: D = (D x (255 - m) + S x m) >> 8 per byte. Within the
// first (w >> 3) x 8 pixels of a drawn row an 8-byte group whose mask bytes are
// all 0 keeps D exactly (`MaskBlendRow`); the remaining w mod 8 pixels of the
// clipped and side-by-side draws are blended byte by byte with no such rule,
// so a zero mask there still takes D down by one step (255 becomes 254).

/// What the stacked draw passes to the developer trace when it refuses a picture.
inline constexpr std::string_view kIllegalBmpText = "ILLEGAL BMP";

/// Draws `colour` at (x, y) of `d` through `mask`, a picture of its own at the
/// same position (only the area both pictures cover is drawn). Clipped on all
/// four sides: a negative x or y cuts off the left columns or top rows; a
/// picture at or beyond the right or bottom edge draws nothing.
void DrawMasked(Surface& d, const Surface& colour, const Surface& mask, int x, int y);

/// As `DrawMasked` for a picture whose left half (width / 2, rounded down) is
/// the colour and whose right half, from column width / 2, is the mask.
void DrawMaskedSideBySide(Surface& d, int x, int y, const Surface& picture);

/// Draws a picture whose upper half (height / 2) is the colour and whose lower
/// half, from row height / 2, is the mask, at (x, y), unclipped: each row
/// blends (width x 3) / 8 whole groups, so the last up to 7 bytes of a row are
/// not drawn. Returns false and draws nothing when the picture does not fit
/// entirely inside `d` or x or y is negative; the caller then passes
/// `kIllegalBmpText` to the developer trace.
bool DrawMaskedStacked(Surface& d, int x, int y, const Surface& picture);

}  // namespace tallow
