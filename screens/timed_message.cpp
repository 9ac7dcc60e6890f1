// The timed notice: tint, text, the two paced fades and the hold.
#include "screens/timed_message.h"

#include <algorithm>
#include <span>
#include <vector>

#include "graphics/pixel_rows.h"
#include "graphics/surface_copy.h"
#include "text/proportional_text.h"
#include "text/text_colour.h"

namespace tallow {

namespace {

constexpr int kEdgeRows = 8;
constexpr int kEdgeStep = 20;
constexpr int kMiddleWeight = 160;
constexpr int kTextPixels = 48;
constexpr int kShadowOffset = 3;
constexpr int kTextTop = 3;
constexpr int kFadeOutStart = 240;
constexpr uint32_t kBlackColour = 0x000000;

// The row's bytes over its first 800 pixels (3 per pixel, 2400 for a full row), counted in the
// group units that the crossfade routines take.
int BandGroups(const Surface& band) { return std::min(band.width, kScreenWidth) * 3 / static_cast<int>(kGroupBytes); }

}  // namespace

int NoticeRowWeight(int row) {
  if (row < 0 || row >= kNoticeHeight) return 0;
  // Row 50 is 1 from the bottom edge and gets 20; row 48 gets 60; row 20 gets 160.
  const int from_edge = std::min(row, kNoticeHeight - 1 - row);
  return from_edge < kEdgeRows ? kEdgeStep * from_edge : kMiddleWeight;
}

void TintNoticeBand(Surface& band) {
  const size_t stride = band.Stride();
  std::vector<uint8_t> tint(stride);
  // The B, G, R pattern is built once and starts at byte 0, so it lines up with the pixels of
  // every row.
  for (size_t i = 0; i < stride; ++i) tint[i] = kNoticeTint[i % 3];
  BlendWeights pair;
  const int rows = std::min(band.height, kNoticeHeight);
  for (int r = 0; r < rows; ++r) {
    const std::span<uint8_t> row(band.Row(r), stride);
    // Source and destination are the same row, so the band is tinted in place.
    CrossfadeRowW(pair, row, tint, row, NoticeRowWeight(r), BandGroups(band));
  }
}

// Text 300 wide starts at 250.
int CentredTextLeft(int width) { return (kScreenWidth - width) / 2; }

void TimedMessage::DrawText(std::string_view text, Surface& band) {
  GlyphStyle style = glyphs_.MessageStyle();
  style.size = FontSize::Pixels(kTextPixels);
  const int x = CentredTextLeft(MeasureProportionalText(glyphs_.source(), text, style));
  // The shadow is drawn first so the white text lands over it.
  DrawProportionalText(glyphs_.source(), text, style, kBlackColour, band, x + kShadowOffset,
                       kTextTop + kShadowOffset);
  DrawProportionalText(glyphs_.source(), text, style, kWhiteColour, band, x, kTextTop);
}

// One fade: frames of `to` over `from` at weight w, from `first_w` on, each
// shown and paced; the weight moves by 16 per elapsed period in `direction`
// (+1 in, -1 out) until it leaves 0..255.
void TimedMessage::Fade(const Surface& from, const Surface& to, Surface& out, int first_w, int direction) {
  BlendWeights pair;
  const int groups = BandGroups(out);
  // The first period starts now, so time spent building the band is not counted.
  host_.StartPacing();
  int w = first_w;
  do {
    SetBlendWeights(pair, w);
    for (int r = 0; r < out.height; ++r) {
      CrossfadeRow(pair, std::span<const uint8_t>(from.Row(r), from.Stride()),
                   std::span<const uint8_t>(to.Row(r), to.Stride()), std::span<uint8_t>(out.Row(r), out.Stride()),
                   groups);
    }
    host_.CopyToWindow(out, out.Bounds(), 0, kNoticeTop);
    // An on-time period moves w by 16; a late one reporting 3 periods moves it by 48. Fading in
    // shows weights 0..240 and stops at 256.
    w += direction * kNoticeFadeStep * host_.WaitPeriods(kNoticeFramePeriodMs);
  } while (w >= 0 && w < 256);
}

void TimedMessage::Show(std::string_view text, int ms) {
  host_.LockMenus(true);
  Surface window;
  host_.ReadWindow(window);
  Surface band(kScreenWidth, kNoticeHeight);
  CopyRect(window, Rect{0, kNoticeTop, kScreenWidth, kNoticeTop + kNoticeHeight}, band, 0, 0);
  // This untouched copy serves both fade-out and the final restore.
  const Surface original = band;
  Surface frame(kScreenWidth, kNoticeHeight);
  TintNoticeBand(band);
  DrawText(text, band);

  Fade(original, band, frame, 0, 1);
  // The fade-in stops short of full weight, so the finished band is shown outright.
  host_.CopyToWindow(band, band.Bounds(), 0, kNoticeTop);
  if (ms > 0) host_.Sleep(static_cast<uint32_t>(ms));
  Fade(original, band, frame, kFadeOutStart, -1);
  // A multi-period step can skip weight 0, so the original rows are put back exactly.
  host_.CopyToWindow(original, original.Bounds(), 0, kNoticeTop);
  host_.LockMenus(false);
}

}  // namespace tallow
