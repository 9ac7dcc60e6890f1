// The transition effects that blend the old and the new frame: rule wipe,
// fading tiles, mosaic, soft edge and band, dithered crossfade, zoom, slides.
#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <span>
#include <vector>

#include "graphics/pixel_frames.h"
#include "graphics/frame_clock.h"
#include "graphics/pixel_rows.h"
#include "graphics/transition_effect_steps.h"

namespace tallow::effects {

namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
constexpr size_t kRowBytes = static_cast<size_t>(kW) * 3;
constexpr int kRowGroups = static_cast<int>(kRowBytes / kGroupBytes);

std::span<const uint8_t> RowOf(const Surface& s, int y) { return {s.Row(y), kRowBytes}; }
std::span<uint8_t> RowOf(Surface& s, int y) { return {s.Row(y), kRowBytes}; }

// `dst` = row `src` moved right by `shift` pixels (left when negative); the
// pixels moved in from outside are black.
void ShiftRow(const uint8_t* src, uint8_t* dst, int shift) {
  std::memset(dst, 0, kRowBytes);
  const int width = kW - std::abs(shift);
  if (width <= 0) return;
  const int from = std::max(-shift, 0);
  const int to = std::max(shift, 0);
  std::memcpy(dst + to * 3, src + from * 3, static_cast<size_t>(width) * 3);
}

Rect TileRect(int tile) {
  return RectXYWH((tile % 10) * kCrossfadeTileWidth, (tile / 10) * kCrossfadeTileHeight, kCrossfadeTileWidth,
                  kCrossfadeTileHeight);
}

void ShowTile(EffectRun& run, int tile, int weight) {
  const Rect r = TileRect(tile);
  CrossfadeTile(run.prev, run.screen, run.blend, r.left, r.top, weight);
  Show(run, run.blend, r);
}

}  // namespace

// The rule picture decides the order: the mask falls from dark to the rule
// and rises to white, so bright areas of the rule change first.
bool RuleWipe(EffectRun& run) {
  const int s = std::max(run.timing.step, 1);
  const int d = run.timing.delay_ms;
  for (int v = 256 - s; v > 0;) {
    SubConstant(run.wipe, run.blend, v);
    MaskBlendFrame(run.prev, run.screen, run.blend, run.blend);
    ShowAll(run, run.blend);
    v -= s * run.pacer.Wait(d);
    if (Aborted(run)) return false;
  }
  for (int v = 0; v < 256;) {
    AddConstant(run.wipe, run.blend, v);
    MaskBlendFrame(run.prev, run.screen, run.blend, run.blend);
    ShowAll(run, run.blend);
    v += s * run.pacer.Wait(d);
    if (Aborted(run)) return false;
  }
  ShowAll(run, run.screen);
  return true;
}

// 100 tiles of 80 x 60 in a random order, each fading in over 17 frames while
// the next ones start.
bool RandomTiles(EffectRun& run) {
  constexpr int kEmpty = -1;
  constexpr int kLead = 16;
  constexpr int kTiles = 100;
  run.blend.pixels = run.prev.pixels;
  std::array<int, kLead + kTiles + kLead> order{};
  order.fill(kEmpty);
  std::array<int, kTiles> tiles{};
  std::iota(tiles.begin(), tiles.end(), 0);
  for (int i = 0; i < kTiles; ++i) std::swap(tiles[i], tiles[run.random() % kTiles]);
  std::copy(tiles.begin(), tiles.end(), order.begin() + kLead);

  for (int t = 0; t < kLead + kTiles;) {
    if (t >= 4) {
      for (int pos = t - 3; pos < t; ++pos) {
        if (order[pos] != kEmpty) ShowTile(run, order[pos], 0);
      }
    }
    for (int j = 0; j <= 16; ++j) {
      const int tile = order[t + j];
      if (tile != kEmpty) ShowTile(run, tile, 16 * j);
    }
    t += run.pacer.Wait(run.timing.period_ms);
    if (Aborted(run)) return false;
  }
  // Frames skipped on a slow machine can leave tiles part-way.
  ShowAll(run, run.screen);
  return true;
}

// The old frame dissolves into ever larger blocks; the new one comes back
// from large blocks to its pixels.
bool MosaicOutIn(EffectRun& run) {
  static constexpr std::array<int, 10> kSizes{2, 3, 4, 6, 8, 12, 16, 20, 28, 40};
  const int period = 3 * run.timing.period_ms;
  for (int i = 0; i < 10;) {
    Mosaic(run.prev, run.blend, kSizes[i]);
    ShowAll(run, run.blend);
    i += run.pacer.Wait(period);
    if (Aborted(run)) return false;
  }
  for (int i = 9; i >= 0;) {
    Mosaic(run.screen, run.blend, kSizes[i]);
    ShowAll(run, run.blend);
    i -= run.pacer.Wait(period);
    if (Aborted(run)) return false;
  }
  ShowAll(run, run.screen);
  return true;
}

// A soft edge 288 pixels wide moves from left to right: 32 pixels of the new
// frame, then a ramp back to the old one.
bool SoftEdgeWipe(EffectRun& run) {
  constexpr int kEdge = 288;
  constexpr int kSolid = 32;
  std::array<uint8_t, kEdge * 3> edge{};
  for (int v = 0; v < 256; ++v) std::memset(edge.data() + (kSolid + v) * 3, v, 3);
  run.blend.pixels = run.prev.pixels;
  for (int q = -280; q < kW;) {
    const int left = std::max(q, 0);
    const int right = std::min(q + kEdge, kW);
    if (right > left) {
      const size_t offset = static_cast<size_t>(left) * 3;
      const size_t bytes = static_cast<size_t>(right - left) * 3;
      const std::span<const uint8_t> mask(edge.data() + (left - q) * 3, bytes);
      const int groups = static_cast<int>(bytes / kGroupBytes);
      for (int y = 0; y < kH; ++y) {
        MaskBlendRow(RowOf(run.screen, y).subspan(offset, bytes), RowOf(run.prev, y).subspan(offset, bytes),
                     RowOf(run.blend, y).subspan(offset, bytes), mask, groups);
      }
      Show(run, run.blend, Rect{left, 0, right, kH});
    }
    q += 8 * run.pacer.Wait(run.timing.period_ms);
    if (Aborted(run)) return false;
  }
  // A slow machine may step over the last positions of the edge.
  ShowAll(run, run.screen);
  return true;
}

// A band of 128 rows sweeps down; inside it every byte of the old frame moves
// 16 steps a frame towards the new one.
bool SoftBand(EffectRun& run) {
  constexpr int kBand = 128;
  for (int b = -124; b < kH + 64; b += 8) {
    const uint32_t start = run.clock.TickCount();
    const int top = std::max(b, 0);
    const int bottom = std::min(b + kBand, kH);
    for (int r = top; r < bottom; ++r) {
      uint8_t* old_row = run.prev.Row(r);
      const uint8_t* new_row = run.screen.Row(r);
      for (size_t i = 0; i < kRowBytes; ++i) {
        const int from = old_row[i];
        const int to = new_row[i];
        old_row[i] = static_cast<uint8_t>(from < to ? std::min(from + 16, to) : std::max(from - 16, to));
      }
    }
    if (bottom > top) Show(run, run.prev, Rect{0, top, kW, bottom});
    WaitUntil(run.clock, start + run.timing.period_ms);
    if (Aborted(run)) return false;
  }
  return true;
}

// N levels of crossfade, each drawn in four interleaved pixel phases.
bool DitheredCrossfade(EffectRun& run) {
  const int n = (run.speed_index >= 1 && run.speed_index <= 128) ? run.speed_index : 16;
  run.blend.pixels = run.prev.pixels;
  std::vector<uint8_t> table(256 * 256);
  // Phases: (row parity, pixel parity).
  static constexpr std::array<std::array<int, 2>, 4> kPhases{{{0, 0}, {1, 1}, {0, 1}, {1, 0}}};
  for (int level = 1; level <= n; ++level) {
    for (int q = 0; q < 256; ++q) {
      for (int o = 0; o < 256; ++o) table[q * 256 + o] = static_cast<uint8_t>((q * level + o * (n - level)) / n);
    }
    for (const auto& phase : kPhases) {
      const uint32_t start = run.clock.TickCount();
      for (int y = phase[0]; y < kH; y += 2) {
        const uint8_t* new_row = run.screen.Row(y);
        const uint8_t* old_row = run.prev.Row(y);
        uint8_t* out = run.blend.Row(y);
        for (int x = phase[1]; x < kW; x += 2) {
          for (int c = x * 3; c < x * 3 + 3; ++c) out[c] = table[new_row[c] * 256 + old_row[c]];
        }
      }
      ShowAll(run, run.blend);
      WaitUntil(run.clock, start + 2 * run.timing.period_ms);
      if (Aborted(run)) return false;
    }
  }
  return true;
}

// The old frame is magnified about the centre while the new one fades in.
bool Zoom(EffectRun& run) {
  BlendWeights weights;
  std::vector<uint8_t> zoomed(kRowBytes);
  std::array<int, kW> column{};
  for (int w = 8; w < 256;) {
    SetBlendWeights(weights, w);
    const int scale = w + 300;
    for (int x = 0; x < kW; ++x) column[x] = 400 + 300 * (x - 400) / scale;
    for (int y = 0; y < kH; ++y) {
      const uint8_t* src = run.prev.Row(300 + 300 * (y - 300) / scale);
      for (int x = 0; x < kW; ++x) std::memcpy(&zoomed[x * 3], src + column[x] * 3, 3);
      CrossfadeRow(weights, zoomed, RowOf(run.screen, y), RowOf(run.blend, y), kRowGroups);
    }
    ShowAll(run, run.blend);
    w += 8 * run.pacer.Wait(run.timing.period_ms);
    if (Aborted(run)) return false;
  }
  ShowAll(run, run.screen);
  return true;
}

// The old frame slides out to one side while the new one slides in from the
// other, crossfading. The new frame of the rightward slide starts 245 - w
// pixels left of its place, so its last blended frame sits a little right of
// it before the exact frame is shown.
bool SlidingFade(EffectRun& run, bool old_to_left) {
  BlendWeights weights;
  std::vector<uint8_t> old_row(kRowBytes);
  std::vector<uint8_t> new_row(kRowBytes);
  for (int w = 8; w < 256;) {
    const int old_shift = old_to_left ? -w : w;
    const int new_shift = old_to_left ? 256 - w : -(245 - w);
    for (int y = 0; y < kH; ++y) {
      ShiftRow(run.prev.Row(y), old_row.data(), old_shift);
      ShiftRow(run.screen.Row(y), new_row.data(), new_shift);
      CrossfadeRowW(weights, old_row, new_row, RowOf(run.blend, y), w, kRowGroups);
    }
    ShowAll(run, run.blend);
    w += 8 * run.pacer.Wait(run.timing.period_ms);
    if (Aborted(run)) return false;
  }
  ShowAll(run, run.screen);
  return true;
}

}  // namespace tallow::effects
