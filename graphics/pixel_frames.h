// Whole-surface pixel operations: crossfades, mask blends, brightness scale,
// saturating adds and subtracts, the crossfade tile and the mosaic.
#pragma once

#include "graphics/pixel_rows.h"
#include "graphics/surface.h"

namespace tallow {

// These are pure: they fill a destination surface and never present it. The
// caller (a transition, fade or screen) copies the result to the window.
//
// Extent: the engine calls them on its 800 x 600 surfaces. Surfaces of
// different sizes are worked on over the area they share at the top left
// (the smallest height, the smallest row length); the destination is never
// resized. The destination may be one of the sources.

/// The size of one `CrossfadeTile` tile, in pixels.
inline constexpr int kCrossfadeTileWidth = 80;
inline constexpr int kCrossfadeTileHeight = 60;

/// D = (A x w + B x (256 - w)) >> 8, w clamped to 0..256: 0 gives B exactly,
/// 256 gives A exactly. When `shared` is given the shared row pair is set to w
/// as well, as the engine's own crossfade always did.
void CrossfadeFrame(const Surface& a, const Surface& b, Surface& d, int w, BlendWeights* shared = nullptr);

/// D = (A x (255 - m) + B x m) >> 8 over every byte, with no zero-group rule.
/// The mask may be the destination itself (the rule wipe blends through it).
void MaskBlendFrame(const Surface& a, const Surface& b, const Surface& mask, Surface& d);

/// D = (A x v) >> 8, v clamped to 0..256 (256 copies, 128 halves, 0 blackens).
void ScaleFrame(const Surface& a, Surface& d, int v);

/// D = min(255, A + B) over A's height and (A's width x 3) / 8 whole groups
/// per row: the last bytes of a row that do not fill a group are untouched.
void AddFrames(const Surface& a, const Surface& b, Surface& d);

/// D = min(255, A + c), c clamped to 0..255, over the same extent as `AddFrames`.
void AddConstant(const Surface& a, Surface& d, int c);

/// D = max(0, A - c), c clamped to 0..255, over the same extent as `AddFrames`.
void SubConstant(const Surface& a, Surface& d, int c);

/// For the 80 x 60 tile with its top-left at (x, y): blend = (prev x w +
/// screen x (256 - w)) >> 8, w clamped to 0..256 (0 is all new, 256 all old).
/// The tile is clipped to the surfaces.
void CrossfadeTile(const Surface& prev, const Surface& screen, Surface& blend, int x, int y, int w);

/// Fills every block x block square of `blend` whose corner lies on a multiple
/// of the block size with the colour of the top-left pixel of the same square
/// of `source`; squares are cut at the right and bottom edges. A block size
/// below 1 leaves `blend` unchanged. The caller shows `blend` afterwards.
void Mosaic(const Surface& source, Surface& blend, int block);

}  // namespace tallow
