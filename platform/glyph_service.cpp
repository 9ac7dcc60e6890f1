// FreeType rasterising behind the glyph service; CP932 codes to Unicode with
// one iconv converter.
#include "platform/glyph_service.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

namespace tallow {

namespace {

// iconv_open reports failure with (iconv_t)-1.
iconv_t NoConverter() { return reinterpret_cast<iconv_t>(-1); }

// FreeType's 256 grey levels to the 65 of the classic grey bitmap.
constexpr std::array<uint8_t, 256> MakeLevelTable() {
  std::array<uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>((v * kGlyphFullLevel + 127) / 255);
  return table;
}
constexpr std::array<uint8_t, 256> kLevelOf = MakeLevelTable();

bool IsSjisTrailByte(uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

bool IsSingleByteCode(uint32_t code) {
  return (code >= 0x20 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
}

int RoundPixels(FT_Pos pos) { return static_cast<int>((pos + 32) >> 6); }

// Synthetic bold widens the outline by this many whole pixels, and the
// advance with it, as the classic simulated bold widens by a pixel or so.
int BoldExtraPixels(int em) { return std::max(1, em / 24); }

// The next character of Shift-JIS text from `pos`; 0 for a lead byte with
// no trail byte (its one byte is consumed).
uint32_t NextCode(std::string_view text, size_t& pos) {
  const auto byte = static_cast<uint8_t>(text[pos++]);
  if (!IsSjisLeadByte(byte)) return byte;
  if (pos >= text.size()) return 0;
  return uint32_t{byte} << 8 | static_cast<uint8_t>(text[pos++]);
}

// Ink bounds of a rendered bitmap, rows [top, bottom) and columns [left, right).
struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

template <typename LevelAt>
InkBox FindInk(int width, int rows, LevelAt level_at) {
  InkBox box{width, rows, 0, 0};
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      if (level_at(x, y) == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

// Copies the inked part of FreeType's bitmap into `out` as levels 0..64,
// trimmed to the black box, rows padded to 4 bytes.
void CopyBlackBox(const FT_GlyphSlot slot, GreyGlyph& out) {
  const FT_Bitmap& bitmap = slot->bitmap;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  if (bitmap.pitch <= 0 || !bitmap.buffer) return;
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  const auto level_at = [&](int x, int y) -> uint8_t {
    const uint8_t* row = bitmap.buffer + static_cast<size_t>(y) * bitmap.pitch;
    if (mono) return (row[x >> 3] >> (7 - (x & 7)) & 1) ? kGlyphFullLevel : 0;
    return kLevelOf[row[x]];
  };
  const InkBox ink = FindInk(width, rows, level_at);
  if (ink.Empty()) return;
  out.width = ink.right - ink.left;
  out.height = ink.bottom - ink.top;
  out.pitch = (out.width + 3) & ~3;
  out.origin_x = slot->bitmap_left + ink.left;
  out.origin_y = slot->bitmap_top - ink.top;
  out.levels.assign(static_cast<size_t>(out.pitch) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    uint8_t* dst = out.levels.data() + static_cast<size_t>(y) * out.pitch;
    for (int x = 0; x < out.width; ++x) dst[x] = level_at(ink.left + x, ink.top + y);
  }
}

// Ascent and descent as the font's text metrics give them: the OS/2 Windows
// ascent and descent when the face has them, else FreeType's scaled ones.
// The face's size must be set.
FontMetrics FaceMetrics(FT_Face face, int em) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const int64_t units = face->units_per_EM;
  if (os2 && os2->version != 0xFFFF && units > 0 && os2->usWinAscent + os2->usWinDescent > 0) {
    return {static_cast<int>((os2->usWinAscent * int64_t{em} + units / 2) / units),
            static_cast<int>((os2->usWinDescent * int64_t{em} + units / 2) / units)};
  }
  return {static_cast<int>((face->size->metrics.ascender + 63) >> 6),
          static_cast<int>((-face->size->metrics.descender + 63) >> 6)};
}

}  // namespace


struct GlyphService::Impl {
  // A face name resolved once: the face to use (null when none) and whether
  // bold must be made by emboldening the outline.
  struct Resolved {
    FT_Face face = nullptr;
    bool synthetic_bold = false;
    std::optional<FaceFile> file;
  };

  FT_Library library = nullptr;
  iconv_t converter = NoConverter();
  FontMatcher matcher;
  std::map<std::pair<std::string, int>, FT_Face> faces;  // by file and face index
  std::unordered_map<std::string, Resolved> by_name;     // by face name bytes and bold
  bool size_reported = false;

  Impl() {
    if (FT_Init_FreeType(&library) != 0) {
      library = nullptr;
      std::fprintf(stderr, "tallow: FreeType cannot start; text draws as nothing\n");
    }
    converter = iconv_open("UTF-32LE", "CP932");
    if (converter == NoConverter()) {
      std::fprintf(stderr, "tallow: no CP932 converter (iconv); text draws as nothing\n");
    }
  }

  ~Impl() {
    for (auto& entry : faces) FT_Done_Face(entry.second);
    if (library) FT_Done_FreeType(library);
    if (converter != NoConverter()) iconv_close(converter);
  }

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  bool Ready() const { return library && converter != NoConverter(); }

  FT_Face OpenFace(const FaceFile& file) {
    const auto key = std::make_pair(file.path, file.index);
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) {
      std::fprintf(stderr, "tallow: cannot open the font %s\n", file.path.c_str());
      face = nullptr;
    } else if (!face->charmap || face->charmap->encoding != FT_ENCODING_UNICODE) {
      std::fprintf(stderr, "tallow: the font %s has no Unicode map\n", file.path.c_str());
      FT_Done_Face(face);
      face = nullptr;
    }
    faces.emplace(key, face);  // a failed file is remembered as null, not retried
    return face;
  }

  const Resolved& Resolve(const GlyphStyle& style) {
    std::string key = style.face;
    key.push_back('\0');
    key.push_back(style.bold ? 'b' : 'r');
    if (auto it = by_name.find(key); it != by_name.end()) return it->second;
    Resolved resolved;
    if (Ready()) {
      resolved.file = matcher.Match(style.face, style.bold);
      if (!resolved.file) {
        std::fprintf(stderr, "tallow: no font found for the face \"%s\"; text draws as nothing\n",
                     FaceNameToUtf8(style.face).c_str());
      } else {
        resolved.face = OpenFace(*resolved.file);
      }
    }
    if (resolved.face) {
      resolved.synthetic_bold = style.bold && !(resolved.face->style_flags & FT_STYLE_FLAG_BOLD);
    }
    return by_name.emplace(std::move(key), std::move(resolved)).first->second;
  }

  bool SizeUsable(const GlyphStyle& style) {
    const int em = style.size.em_pixels;
    if (em >= kMinEmPixels && em <= kMaxEmPixels) return true;
    if (!size_reported) {
      size_reported = true;
      std::fprintf(stderr, "tallow: font size of %d pixels is outside %d..%d; text draws as nothing\n",
                   em, kMinEmPixels, kMaxEmPixels);
    }
    return false;
  }

  // The face ready at the style's size, or null.
  const Resolved* Prepare(const GlyphStyle& style) {
    if (!SizeUsable(style)) return nullptr;
    const Resolved& resolved = Resolve(style);
    if (!resolved.face) return nullptr;
    const int em = style.size.em_pixels;
    if (resolved.face->size->metrics.x_ppem != em || resolved.face->size->metrics.y_ppem != em) {
      if (FT_Set_Pixel_Sizes(resolved.face, 0, static_cast<FT_UInt>(em)) != 0) return nullptr;
    }
    return &resolved;
  }

  // Unicode for a character code; 0 when the code is not a CP932 character.
  char32_t ToUnicode(uint32_t code) {
    char in[2];
    size_t in_size = 0;
    if (code <= 0xFF) {
      if (!IsSingleByteCode(code)) return 0;
      in[0] = static_cast<char>(code);
      in_size = 1;
    } else {
      if (code > 0xFFFF || !IsSjisLeadByte(code >> 8) || !IsSjisTrailByte(code & 0xFF)) return 0;
      in[0] = static_cast<char>(code >> 8);
      in[1] = static_cast<char>(code & 0xFF);
      in_size = 2;
    }
    unsigned char out[8] = {};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t src_left = in_size;
    size_t dst_left = sizeof out;
    const size_t result = iconv(converter, &src, &src_left, &dst, &dst_left);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (result == static_cast<size_t>(-1) || src_left != 0 || sizeof out - dst_left != 4) return 0;
    return char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 | char32_t{out[3]} << 24;
  }

  // Loads (and when `render`, rasterises) the glyph of `code`; fills the
  // advance, the metrics and, when rendered, the bitmap.
  GreyGlyph Glyph(const Resolved& resolved, uint32_t code, const GlyphStyle& style, bool render) {
    GreyGlyph glyph;
    FT_Face face = resolved.face;
    const int em = style.size.em_pixels;
    glyph.ascent = FaceMetrics(face, em).ascent;
    const char32_t unicode = ToUnicode(code);
    if (unicode == 0) return glyph;
    const FT_UInt index = FT_Get_Char_Index(face, unicode);
    if (index == 0) return glyph;
    const FT_Int32 target = style.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | target) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
    FT_Pos advance = slot->advance.x;
    if (resolved.synthetic_bold) {
      const FT_Pos extra = FT_Pos{BoldExtraPixels(em)} * 64;
      if (FT_Outline_EmboldenXY(&slot->outline, extra, 0) != 0) return glyph;
      advance += extra;
    }
    glyph.advance = RoundPixels(advance);
    if (!render) return glyph;
    const FT_Render_Mode mode = style.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    if (FT_Render_Glyph(slot, mode) != 0) return glyph;
    CopyBlackBox(slot, glyph);
    return glyph;
  }
};

GlyphService::GlyphService() : impl_(std::make_unique<Impl>()) {}
GlyphService::~GlyphService() = default;
GlyphService::GlyphService(GlyphService&&) noexcept = default;
GlyphService& GlyphService::operator=(GlyphService&&) noexcept = default;

bool GlyphService::Ready() const { return impl_->Ready(); }

GreyGlyph GlyphService::RenderGlyph(uint32_t code, const GlyphStyle& style) {
  const Impl::Resolved* resolved = impl_->Prepare(style);
  if (!resolved) return {};
  return impl_->Glyph(*resolved, code, style, true);
}

FontMetrics GlyphService::Metrics(const GlyphStyle& style) {
  const Impl::Resolved* resolved = impl_->Prepare(style);
  if (!resolved) return {};
  return FaceMetrics(resolved->face, style.size.em_pixels);
}

int GlyphService::MeasureText(std::string_view sjis, const GlyphStyle& style) {
  const Impl::Resolved* resolved = impl_->Prepare(style);
  if (!resolved) return 0;
  int width = 0;
  for (size_t pos = 0; pos < sjis.size();) {
    const uint32_t code = NextCode(sjis, pos);
    if (code != 0) width += impl_->Glyph(*resolved, code, style, false).advance;
  }
  return width;
}

TextBitmap GlyphService::RenderText(std::string_view sjis, const GlyphStyle& style) {
  TextBitmap text;
  const Impl::Resolved* resolved = impl_->Prepare(style);
  if (!resolved) return text;
  const FontMetrics metrics = FaceMetrics(resolved->face, style.size.em_pixels);
  text.ascent = metrics.ascent;

  struct Placed {
    GreyGlyph glyph;
    int x = 0;  // black box left, from the pen start
    int y = 0;  // black box top, from the cell top
  };
  std::vector<Placed> placed;
  int pen = 0;
  // Bounds of the cell and of all ink, relative to the pen start and cell top.
  int64_t left = 0, top = 0, right = 0, bottom = metrics.ascent + metrics.descent;
  for (size_t pos = 0; pos < sjis.size();) {
    const uint32_t code = NextCode(sjis, pos);
    if (code == 0) continue;
    GreyGlyph glyph = impl_->Glyph(*resolved, code, style, true);
    const int advance = glyph.advance;
    if (!glyph.Empty()) {
      const int x = pen + glyph.origin_x;
      const int y = metrics.ascent - glyph.origin_y;
      Placed p{std::move(glyph), x, y};
      left = std::min<int64_t>(left, p.x);
      top = std::min<int64_t>(top, p.y);
      right = std::max<int64_t>(right, int64_t{p.x} + p.glyph.width);
      bottom = std::max<int64_t>(bottom, int64_t{p.y} + p.glyph.height);
      placed.push_back(std::move(p));
    }
    pen += advance;
    right = std::max<int64_t>(right, pen);
    // Checked as the string grows, so an endless string stops early.
    if (((right - left + 3) & ~int64_t{3}) * (bottom - top) > kMaxTextBitmapPixels) {
      std::fprintf(stderr, "tallow: text of %zu bytes at %d pixels is too large to draw\n", sjis.size(),
                   style.size.em_pixels);
      return {};
    }
  }
  text.advance = pen;
  if (placed.empty()) return text;
  const int64_t width = right - left;
  const int64_t pitch = (width + 3) & ~int64_t{3};
  const int64_t height = bottom - top;
  text.width = static_cast<int>(width);
  text.height = static_cast<int>(height);
  text.pitch = static_cast<int>(pitch);
  text.left = static_cast<int>(left);
  text.top = static_cast<int>(top);
  text.levels.assign(static_cast<size_t>(pitch * height), 0);
  for (const Placed& p : placed) {
    for (int y = 0; y < p.glyph.height; ++y) {
      uint8_t* dst = text.levels.data() + static_cast<size_t>(p.y - top + y) * text.pitch + (p.x - left);
      for (int x = 0; x < p.glyph.width; ++x) dst[x] = std::max(dst[x], p.glyph.Level(x, y));
    }
  }
  return text;
}

std::optional<FaceFile> GlyphService::ResolveFace(const GlyphStyle& style) {
  return impl_->Resolve(style).file;
}

}  // namespace tallow
