// Glyph cells, the cell cache and the coverage and shadow planes.
#include "text/glyph_cell.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define TALLOW_EXPAND_SSSE3 1
#endif

#include "resources/name_case.h"

namespace tallow {
namespace {

constexpr std::array<uint32_t, 195> MakeCommonCodes() {
  std::array<uint32_t, 195> codes{};
  size_t n = 0;
  codes[n++] = kGaijiCode;
  for (uint32_t c = 0x829F; c <= 0x82F1; ++c) codes[n++] = c;  // hiragana, 83
  for (uint32_t c = 0x8340; c <= 0x8396; ++c) codes[n++] = c;  // katakana, 87
  for (uint32_t c = 0x824F; c <= 0x8258; ++c) codes[n++] = c;  // digits, 10
  for (uint32_t c : {0x8140u, 0x8175u, 0x8176u, 0x8169u, 0x816Au, 0x8163u, 0x8142u, 0x8141u, 0x8145u, 0x8149u,
                     0x8148u, 0x93FAu, 0x8177u, 0x8178u}) {
    codes[n++] = c;
  }
  return codes;
}

constexpr std::array<uint32_t, 195> kCommonCodes = MakeCommonCodes();

}  // namespace

GlyphCache::GlyphCache() {
  // Reserved, not filled: the pages of a cell are only touched when it is
  // appended, so start-up does not clear 2.3 MB it may never use.
  codes_.reserve(kCapacity);
  cells_.reserve(kCapacity);
}

void GlyphCache::Clear() {
  codes_.clear();
  cells_.clear();
}

const GlyphCell* GlyphCache::Find(uint32_t code) const {
  // Searched from entry 0 on every character drawn, so four codes at a time.
  const int count = Count();
  int i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(code));
  for (; i + 4 <= count; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes_.data() + i));
    const int hits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, wanted)));
    if (hits != 0) return &cells_[i + __builtin_ctz(static_cast<unsigned>(hits))];
  }
#endif
  for (; i < count; ++i) {
    if (codes_[i] == code) return &cells_[i];
  }
  return nullptr;
}

bool GlyphCache::Append(uint32_t code, const GlyphCell& cell) {
  if (Count() >= kCapacity) return false;
  codes_.push_back(code);
  cells_.push_back(cell);
  return true;
}

std::span<const uint32_t> CommonGlyphCodes() { return kCommonCodes; }

uint32_t CharacterCode(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<uint8_t>(bytes[0]);
  if (bytes.size() < 2 || bytes[1] == '\0' || !IsSjisLeadByte(lead)) return lead;
  return uint32_t{lead} << 8 | static_cast<uint8_t>(bytes[1]);
}

uint8_t CoverageFromLevel(int level) {
  if (level <= 0) return 0;
  return static_cast<uint8_t>(std::min(255, 3 * level + 90));
}

void FillCellFromGlyph(const GreyGlyph& glyph, GlyphCell& cell) {
  cell.Clear();
  if (glyph.width <= 0 || glyph.height <= 0 || glyph.pitch < glyph.width) return;
  const int top = 2 + glyph.ascent - glyph.origin_y;
  const size_t rows_present = glyph.levels.size() / static_cast<size_t>(glyph.pitch);
  const int rows = static_cast<int>(std::min<size_t>(static_cast<size_t>(glyph.height), rows_present));
  for (int i = 0; i < rows; ++i) {
    const int row = top + i;
    if (row < 0 || row >= kCellHeight) continue;
    for (int j = 0; j < glyph.width; ++j) {
      const int column = glyph.origin_x + j;
      if (column < 0 || column >= kCellWidth) continue;
      cell.At(row, column) = CoverageFromLevel(glyph.Level(j, i));
    }
  }
}

void FillCellFromGaiji(const Surface& gaiji, GlyphCell& cell) {
  cell.Clear();
  if (gaiji.pixels.size() < gaiji.Stride() * static_cast<size_t>(std::max(gaiji.height, 0))) return;
  const int rows = std::clamp(gaiji.height, 0, kGaijiSize);
  const int columns = std::clamp(gaiji.width, 0, kGaijiSize);
  for (int r = 0; r < rows; ++r) {
    const uint8_t* src = gaiji.Row(r);
    for (int c = 0; c < columns; ++c) cell.At(kGaijiCellOffset + r, kGaijiCellOffset + c) = src[c * 3];
  }
}

namespace {

// One cell row of 32 coverage bytes as 96 bytes of B = G = R. Every drawn
// glyph expands 72 rows, so this runs with byte shuffles where the processor
// has them (checked once), else byte by byte.
void ExpandRowPlain(const uint8_t* in, uint8_t* out) {
  for (int c = 0; c < kCellWidth; ++c) {
    out[c * 3 + 0] = in[c];
    out[c * 3 + 1] = in[c];
    out[c * 3 + 2] = in[c];
  }
}

#if defined(TALLOW_EXPAND_SSSE3)
__attribute__((target("ssse3"))) void ExpandRowSsse3(const uint8_t* in, uint8_t* out) {
  const __m128i first = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m128i second = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
  const __m128i third = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  for (int half = 0; half < 2; ++half) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * half));
    uint8_t* o = out + 48 * half;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(v, first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_shuffle_epi8(v, second));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 32), _mm_shuffle_epi8(v, third));
  }
}
#endif

using ExpandRowFn = void (*)(const uint8_t*, uint8_t*);

ExpandRowFn PickExpandRow() {
#if defined(TALLOW_EXPAND_SSSE3)
  if (__builtin_cpu_supports("ssse3")) return ExpandRowSsse3;
#endif
  return ExpandRowPlain;
}

void ExpandRow(const uint8_t* in, uint8_t* out) {
  static const ExpandRowFn expand = PickExpandRow();
  expand(in, out);
}

// The shadow of cell row `mid` (rows up, mid and down follow each other in
// the cell, 32 bytes apart): column c is the sum of its four neighbours >> 2,
// columns 0 and 31 are 0. Reads mid[-1] and mid[32], which are the rows'
// neighbouring bytes inside the cell. Returns whether any byte is non-zero.
bool ShadowRow(const uint8_t* up, uint8_t* out) {
  const uint8_t* mid = up + kCellWidth;
  const uint8_t* down = mid + kCellWidth;
#if defined(__SSE2__)
  const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i zero = _mm_setzero_si128();
  // Columns 0 and 31 are cleared in the registers, so that the emptiness test
  // needs no reload of what was just stored.
  const __m128i keep[2] = {_mm_setr_epi8(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                           _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0)};
  __m128i any = zero;
  for (int half = 0; half < 2; ++half) {
    const int o = 16 * half;
    const __m128i a = load(up + o), b = load(mid + o - 1), c = load(mid + o + 1), d = load(down + o);
    const __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                                     _mm_add_epi16(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero)));
    const __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
                                     _mm_add_epi16(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i v = _mm_and_si128(_mm_packus_epi16(_mm_srli_epi16(lo, 2), _mm_srli_epi16(hi, 2)), keep[half]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), v);
    any = _mm_or_si128(any, v);
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) != 0xFFFF;
#else
  uint8_t any = 0;
  out[0] = 0;
  out[kCellWidth - 1] = 0;
  for (int c = 1; c <= kCellWidth - 2; ++c) {
    out[c] = static_cast<uint8_t>((up[c] + mid[c - 1] + mid[c + 1] + down[c]) >> 2);
    any |= out[c];
  }
  return any != 0;
#endif
}

bool RowEmpty(const uint8_t* row) {
  uint64_t words[kCellWidth / 8];
  std::memcpy(words, row, sizeof(words));
  return (words[0] | words[1] | words[2] | words[3]) == 0;
}

}  // namespace

// Most rows of a glyph are empty; they are written as zeros without the
// per-pixel work, which keeps a cached glyph cheap next to its blends.
void BuildGlyphPlanes(const GlyphCell& cell, GlyphPlanes& planes) {
  std::array<bool, kDrawnRows> empty{};
  for (int r = 0; r < kDrawnRows; ++r) empty[r] = RowEmpty(&cell.bytes[static_cast<size_t>(r) * kCellWidth]);
  for (int r = 0; r < kDrawnRows; ++r) {
    uint8_t* out = planes.glyph.data() + static_cast<size_t>(r) * kGlyphRowBytes;
    planes.glyph_row_empty[r] = empty[r];
    if (empty[r]) {
      std::memset(out, 0, kGlyphRowBytes);
    } else {
      ExpandRow(&cell.bytes[static_cast<size_t>(r) * kCellWidth], out);
    }
  }
  std::memset(planes.shadow.data(), 0, 2 * kGlyphRowBytes);  // rows 0 and 1
  planes.shadow_row_empty[0] = planes.shadow_row_empty[1] = true;
  for (int r = 1; r <= kDrawnRows - 2; ++r) {
    uint8_t* out = planes.shadow.data() + static_cast<size_t>(r + 1) * kGlyphRowBytes;
    if (empty[r - 1] && empty[r] && empty[r + 1]) {
      planes.shadow_row_empty[r + 1] = true;
      std::memset(out, 0, kGlyphRowBytes);
      continue;
    }
    uint8_t shadow[kCellWidth];
    // Ink too faint to survive the shift, or only in columns 0 and 31, leaves the row empty.
    planes.shadow_row_empty[r + 1] = !ShadowRow(&cell.bytes[static_cast<size_t>(r - 1) * kCellWidth], shadow);
    if (planes.shadow_row_empty[r + 1]) {
      std::memset(out, 0, kGlyphRowBytes);
    } else {
      ExpandRow(shadow, out);
    }
  }
}

}  // namespace tallow
