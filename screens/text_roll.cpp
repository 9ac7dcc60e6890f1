// The text credits roll: the column, its scroll and its last frame.
#include "screens/text_roll.h"

#include <algorithm>

#include "graphics/frame_pacer.h"
#include "text/proportional_text.h"

namespace tallow {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

int TextRollEndOffset(int lines) { return std::max(0, kTextRollLineHeight * lines - kTextRollTail); }

void TextRoll::Run(std::span<const std::string> lines) {
  running_ = true;
  abort_ = false;
  offset_ = 0;
  const int count = static_cast<int>(lines.size());
  // The rows under the last line stay black: the view reaches 560 rows past
  // any offset, and the column carries that much black below its text.
  Surface column(kTextRollWidth, kTextRollLineHeight * count + kTextRollViewHeight);
  const GlyphStyle style{std::string(kTextRollFace), FontSize::Pixels(kTextRollTextPixels), false, true};
  for (int i = 0; i < count; ++i) {
    DrawProportionalText(host_.Glyphs(), lines[static_cast<size_t>(i)], style, kWhite, column, 0,
                         kTextRollLineHeight * i);
  }

  FrameClock& clock = host_.Clock();
  Surface& screen = surfaces_.ScreenSurface;
  std::fill(screen.pixels.begin(), screen.pixels.end(), uint8_t{0});
  clock.CopyToWindow(screen, screen.Bounds(), 0, 0);
  FramePacer pacer(clock);
  pacer.Start();
  const int end = TextRollEndOffset(count);
  while (offset_ < end) {
    ShowAt(column, offset_);
    clock.ProcessMessages();
    if (abort_ || host_.Stopping()) break;
    offset_ += pacer.Wait(kTextRollPeriodMs);
  }
  offset_ = end;
  ShowAt(column, end);
  host_.Music(0);
  running_ = false;
}

void TextRoll::ShowAt(const Surface& column, int offset) {
  host_.Clock().CopyToWindow(column, Rect{0, offset, kTextRollWidth, offset + kTextRollViewHeight}, kTextRollLeft,
                             kTextRollTop);
}

}  // namespace tallow
