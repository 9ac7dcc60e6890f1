// The transition effects that reveal the new frame piece by piece: blinds,
// iris, interlace, squares, torn rows, the halves and the push.
#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include "graphics/transition_effect_steps.h"
#include "graphics/frame_clock.h"

namespace tallow::effects {

namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;

// The disc of the iris covers the whole frame from this radius on (the
// corners lie 500 pixels from the centre).
constexpr int kIrisFullRadius = 500;

// Shows the row `y` of the new frame between columns `left` and `right`
// inclusive.
void ShowRowSpan(EffectRun& run, int y, int left, int right) {
  Show(run, run.screen, Rect{left, y, right + 1, y + 1});
}

// One frame of the iris: the disc of radius r about the centre, drawn by the
// midpoint circle method as pairs of rows.
void ShowDisc(EffectRun& run, int r) {
  const int cx = kW / 2;
  const int cy = kH / 2;
  int x = r;
  int y = 0;
  int e = r;
  while (x >= y) {
    if (y <= cy) {
      const int half = std::min(x, cx);
      ShowRowSpan(run, cy - y, cx - half, cx + half);
      ShowRowSpan(run, cy + y, cx - half, cx + half);
    }
    if (x <= cy) {
      const int half = std::min(y, cx);
      ShowRowSpan(run, cy - x, cx - half, cx + half);
      ShowRowSpan(run, cy + x, cx - half, cx + half);
    }
    e -= 2 * y - 1;
    ++y;
    if (e < 0) {
      e += 2 * (x - 1);
      --x;
    }
  }
}

}  // namespace

// Sixteen-pixel strips, each widening by a pixel a frame from its own frame on.
bool VerticalBlinds(EffectRun& run) {
  const int p = run.timing.period_ms;
  for (int t = 0; t < 70; ++t) {
    const uint32_t start = run.clock.TickCount();
    for (int k = 0; k < 16; ++k) {
      const int j = t + k - 15;
      if (j >= 0 && j < 80) Show(run, run.screen, RectXYWH(16 * j, 0, 16 - k, kH));
    }
    WaitUntil(run.clock, start + p);
    if (Aborted(run)) return false;
  }
  return true;
}

// The iris grows by 10 pixels a frame. It stops at the first disc that covers
// the frame: larger discs would change nothing on screen.
bool Iris(EffectRun& run) {
  const int p = run.timing.period_ms;
  for (int r = 5;; r += 10) {
    const uint32_t start = run.clock.TickCount();
    ShowDisc(run, r);
    WaitUntil(run.clock, start + p);
    if (Aborted(run)) return false;
    if (r >= kIrisFullRadius) return true;
  }
}

// Rows from the top and from the bottom, five pairs a frame.
bool HorizontalInterlace(EffectRun& run) {
  const int p = run.timing.period_ms;
  int y = 0;
  while (y < kH) {
    const uint32_t start = run.clock.TickCount();
    for (int i = 0; i < 5 && y < kH; ++i, y += 2) {
      Show(run, run.screen, RectXYWH(0, y, kW, 1));
      Show(run, run.screen, RectXYWH(0, kH - 1 - y, kW, 1));
    }
    WaitUntil(run.clock, start + p / 2);
    if (Aborted(run)) return false;
  }
  return true;
}

// Columns from the left and from the right, five pairs a frame.
bool VerticalInterlace(EffectRun& run) {
  const int p = run.timing.period_ms;
  int x = 0;
  while (x < kW) {
    const uint32_t start = run.clock.TickCount();
    for (int i = 0; i < 5 && x < kW; ++i, x += 2) {
      Show(run, run.screen, RectXYWH(x, 0, 1, kH));
      Show(run, run.screen, RectXYWH(kW - 1 - x, 0, 1, kH));
    }
    WaitUntil(run.clock, start + p / 3);
    if (Aborted(run)) return false;
  }
  return true;
}

// Squares on a 64-pixel grid growing from their centres, diagonal by diagonal.
bool GrowingSquares(EffectRun& run) {
  const int p = run.timing.period_ms;
  for (int s = 0; s < 57; ++s) {
    const uint32_t start = run.clock.TickCount();
    for (int k = 0; k < 32; ++k) {
      const int half = 32 - k;
      const int g = s + k - 32;
      for (int r = 0; r < 10; ++r) {
        const int c = g - r;
        if (c < 0 || c >= 25) continue;
        Show(run, run.screen, RectXYWH(64 * c + 32 - half, 64 * r + 32 - half, 2 * half, 2 * half));
      }
    }
    WaitUntil(run.clock, start + p);
    if (Aborted(run)) return false;
  }
  return true;
}

// Every row split in two at a random point; the 1,200 halves appear in a
// random order, 24 a frame.
bool TornRows(EffectRun& run) {
  constexpr int kEvents = 2 * kH;
  constexpr int kPerFrame = 24;
  std::array<int, kH> split{};
  for (int& x : split) x = static_cast<int>(run.random() % 600) + 20;
  std::array<int, kEvents> order{};
  std::iota(order.begin(), order.end(), 0);
  for (int i = 0; i < kEvents; ++i) std::swap(order[i], order[2 * (run.random() % kH)]);

  for (int frame = 0; frame < kEvents / kPerFrame; ++frame) {
    for (int k = 0; k < kPerFrame; ++k) {
      const int event = order[frame * kPerFrame + k];
      const int y = event % kH;
      const int x = split[y];
      Show(run, run.screen, event < kH ? RectXYWH(0, y, x, 1) : RectXYWH(x, y, kW - x, 1));
    }
    run.clock.Sleep(static_cast<uint32_t>(run.timing.period_ms));
    run.clock.ProcessMessages();
    if (Aborted(run)) return false;
  }
  return true;
}

// Twenty-pixel strips slanting down to the left, copied into the old frame;
// every second step is shown.
bool DiagonalBlinds(EffectRun& run) {
  const int p = run.timing.period_ms;
  uint32_t start = 0;
  int dirty_left = kW;
  int dirty_right = 0;
  for (int t = 0; t < 95; ++t) {
    if (t % 2 == 0) start = run.clock.TickCount();
    for (int k = 0; k < 20; ++k) {
      const int width = 20 - k;
      const int j = t + k - 19;
      for (int y = 0; y < kH; ++y) {
        const int left = std::max(20 * j - y, 0);
        const int right = std::min(20 * j - y + width, kW);
        if (right <= left) continue;
        std::memcpy(run.prev.Row(y) + left * 3, run.screen.Row(y) + left * 3, static_cast<size_t>(right - left) * 3);
        dirty_left = std::min(dirty_left, left);
        dirty_right = std::max(dirty_right, right);
      }
    }
    if (t % 2 == 0) continue;
    if (dirty_right > dirty_left) Show(run, run.prev, Rect{dirty_left, 0, dirty_right, kH});
    dirty_left = kW;
    dirty_right = 0;
    WaitUntil(run.clock, start + p);
    if (Aborted(run)) return false;
  }
  return true;
}

// The two halves of the new frame slide in from the sides, 32 pixels a period.
bool HalvesSlideIn(EffectRun& run) {
  const int p = run.timing.period_ms;
  int w = 32;
  do {
    run.clock.CopyToWindow(run.screen, Rect{kW / 2 - w, 0, kW / 2, kH}, 0, 0);
    run.clock.CopyToWindow(run.screen, Rect{kW / 2, 0, kW / 2 + w, kH}, kW - w, 0);
    w += 32 * run.pacer.Wait(2 * p);
    if (Aborted(run)) return false;
  } while (w <= kW / 2);
  // The last slide leaves the halves 16 pixels short of the middle.
  ShowAll(run, run.screen);
  return true;
}

// The new frame enters from the left and pushes the old one out to the right.
bool PushRight(EffectRun& run) {
  const int p = run.timing.period_ms;
  int w = 0;
  do {
    run.clock.CopyToWindow(run.screen, Rect{kW - w, 0, kW, kH}, 0, 0);
    run.clock.CopyToWindow(run.prev, Rect{0, 0, kW - w, kH}, w, 0);
    w += 20 * run.pacer.Wait(p);
    if (Aborted(run)) return false;
  } while (w < kW);
  ShowAll(run, run.screen);
  return true;
}

}  // namespace tallow::effects
