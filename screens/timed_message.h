// The timed notice ("セーブしました", "ロードします"): a tinted band across the
// middle of the window with a large text, faded in, held, faded out.
#pragma once

#include <string_view>

#include "graphics/surface.h"
#include "screens/timed_message_host.h"
#include "text/glyph_renderer.h"

namespace tallow {

/// The band: 800 x 52 pixels with its top at y 214.
inline constexpr int kNoticeTop = 214;
inline constexpr int kNoticeHeight = 52;
/// The band's tint, B, G, R (the colour value 0x804000: red 0, green 64, blue 128).
inline constexpr uint8_t kNoticeTint[3] = {0x80, 0x40, 0x00};
/// The fades advance the weight by this much per 20-ms period.
inline constexpr int kNoticeFadeStep = 16;
inline constexpr int kNoticeFramePeriodMs = 20;

/// The tint weight (of 256) of band row `row` (0..51): 20 i at rows i and
/// 51 - i for i = 0..7 (0 at the edges up to 140), 160 over rows 8..43;
/// 0 outside the band.
int NoticeRowWeight(int row);

/// Tints the band in place: each row crossfaded towards the tint colour at
/// its weight (`CrossfadeRowW`, the tint taking w/256), over its first
/// 800 pixels. Rows past the 52nd are left alone.
void TintNoticeBand(Surface& band);

/// The left edge of a text `width` pixels wide centred on the 800-pixel band,
/// truncated toward zero (negative for text wider than the band).
int CentredTextLeft(int width);

class TimedMessage {
 public:
  TimedMessage(GlyphRenderer& glyphs, TimedMessageHost& host) : glyphs_(glyphs), host_(host) {}

  /// Shows a Shift-JIS `text` on the band over what the window shows now,
  /// fades it in, holds it `ms` milliseconds (0 or less: no hold), fades it
  /// out and puts the window's pixels back exactly. The menus are locked
  /// meanwhile. The fades step 16 per elapsed 20-ms period, so a slow machine
  /// takes bigger steps and ends on time.
  void Show(std::string_view text, int ms);

 private:
  /// The text at 48 pixels, centred: black 3 pixels right and down, then white.
  void DrawText(std::string_view text, Surface& band);
  /// One paced fade of `to` over `from` into `out`, shown at y 214, from
  /// weight `first_w` (of 256) moving 16 a period in `direction` (+1 or -1)
  /// until it leaves 0..255.
  void Fade(const Surface& from, const Surface& to, Surface& out, int first_w, int direction);

  GlyphRenderer& glyphs_;
  TimedMessageHost& host_;
};

}  // namespace tallow
