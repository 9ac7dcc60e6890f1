// The message window's translucent backdrop: the window picture blended over
// the scene through its own mask, and the player's tint of that picture.
#pragma once

#include "graphics/surface.h"
#include "text/text_colour.h"

namespace tallow {

/// Fills `backdrop` (its own size, w x h) from the scene area at (x, y): each
/// row r is `MaskBlendRow` of scene row y + r (from pixel x) with row r of
/// `window_picture` through its row h + r, over (w x 3) / 8 whole groups.
/// Scene pixels outside the scene count as black; the bytes that are not
/// blended (a last part group, or a picture narrower or shorter than the
/// window) keep the scene. Returns false when the picture is smaller than
/// w x 2h, so that the caller can say so once.
bool BlendWindowBackdrop(const Surface& scene, int x, int y, const Surface& window_picture, Surface& backdrop);

/// The player's tint of the window picture (colour in rows 0..half-1, mask in
/// rows half..2 x half - 1): with `tint_colour`, each colour row r is blended
/// towards `colour` through row r of `tint_mask`; with `tint_alpha`, each mask
/// row half + r towards the grey (alpha, alpha, alpha) through the same row r.
/// `MaskBlendRow` over (width x 3) / 8 groups; rows either picture lacks stay.
void TintWindowPicture(Surface& window_picture, const Surface& tint_mask, int half, bool tint_colour, Bgr colour,
                       bool tint_alpha, int alpha);

}  // namespace tallow
