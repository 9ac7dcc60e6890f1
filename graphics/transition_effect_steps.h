// The single effects behind RunTransitionEffect, one function each, and the
// small drawing helpers they share. Internal to the transition code.
#pragma once

#include "graphics/frame_clock.h"
#include "graphics/transition_effects.h"

namespace tallow::effects {

/// Copies rectangle `r` of `s` to the same place of the window.
void Show(EffectRun& run, const Surface& s, Rect r);
/// Copies the whole of `s` to the window.
void ShowAll(EffectRun& run, const Surface& s);
/// A click or a close asked the effect to end, or the host wants the program to end.
inline bool Aborted(const EffectRun& run) { return run.flags.EffectAbort != 0 || run.clock.HostQuit(); }
inline Rect RectXYWH(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }

// Each returns false when it was aborted after a frame.

bool VerticalBlinds(EffectRun& run);      // 6
bool Iris(EffectRun& run);                // 7
bool HorizontalInterlace(EffectRun& run); // 9
bool VerticalInterlace(EffectRun& run);   // 10
bool GrowingSquares(EffectRun& run);      // 11
bool TornRows(EffectRun& run);            // 14
bool DiagonalBlinds(EffectRun& run);      // 16
bool HalvesSlideIn(EffectRun& run);       // 18
bool PushRight(EffectRun& run);           // 19

bool RuleWipe(EffectRun& run);            // 5
bool RandomTiles(EffectRun& run);         // 8
bool MosaicOutIn(EffectRun& run);         // 12
bool SoftEdgeWipe(EffectRun& run);        // 13
bool SoftBand(EffectRun& run);            // 15
bool DitheredCrossfade(EffectRun& run);   // 17
bool Zoom(EffectRun& run);                // 20
bool SlidingFade(EffectRun& run, bool old_to_left);  // 21 (true), 22 (false)

}  // namespace tallow::effects
