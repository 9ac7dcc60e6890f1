// Face names to face files with fontconfig.
#include "platform/font_match.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <utility>

#include "platform/text_codec.h"

namespace tallow {

namespace {

struct FaceAlias {
  std::string_view windows_name;  // UTF-8
  std::string_view ipa_family;
};

// The Windows Japanese faces and their metric-compatible IPA faces.
constexpr std::array<FaceAlias, 8> kFaceAliases{{
    {"MS Gothic", "IPAGothic"},
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
     "IPAGothic"},  // ＭＳ ゴシック
    {"MS PGothic", "IPAPGothic"},
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
     "IPAPGothic"},  // ＭＳ Ｐゴシック
    {"MS Mincho", "IPAMincho"},
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D", "IPAMincho"},  // ＭＳ 明朝
    {"MS PMincho", "IPAPMincho"},
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE6\x98\x8E\xE6\x9C\x9D", "IPAPMincho"},  // ＭＳ Ｐ明朝
}};

struct IpaFile {
  std::string_view family;
  std::string_view path;
};

// Where Debian's IPA font packages put each family's file.
constexpr std::array<IpaFile, 4> kIpaFiles{{
    {"IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"IPAPGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"},
    {"IPAMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"},
    {"IPAPMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf"},
}};

// The character whose presence says a face can show Japanese text.
constexpr FcChar32 kJapaneseProbe = 0x3042;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Reads the matched pattern into a FaceFile; nullopt without a file name.
std::optional<FaceFile> ReadMatch(FcPattern* match) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FaceFile face;
  face.path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
  FcChar8* family = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    face.family = reinterpret_cast<const char*>(family);
  }
  int weight = FC_WEIGHT_REGULAR;
  if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) {
    face.bold = weight >= FC_WEIGHT_BOLD;
  }
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && charset) {
    face.covers_japanese = FcCharSetHasChar(charset, kJapaneseProbe) != FcFalse;
  }
  return face;
}

// One fontconfig match: by family when `family` is not empty, else by
// language "ja". Values are added to the pattern as values, so nothing in a
// name can change the query.
std::optional<FaceFile> MatchOnce(FcConfig* config, const std::string& family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  if (!family.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  } else if (FcLangSet* langs = FcLangSetCreate()) {
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FaceFile> face = ReadMatch(match);
  FcPatternDestroy(match);
  return face;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    uint32_t codepoint = 0;
    const size_t length = DecodeUtf8(bytes, i, codepoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string FaceNameToUtf8(std::string_view name) {
  if (IsValidUtf8(name)) return std::string(name);
  return SjisToUtf8(name);
}

std::string_view IpaFamilyFor(std::string_view utf8_name) {
  for (const FaceAlias& alias : kFaceAliases) {
    if (EqualsAsciiNoCase(utf8_name, alias.windows_name)) return alias.ipa_family;
  }
  return {};
}

std::optional<FaceFile> InstalledIpaFace(std::string_view family) {
  for (const IpaFile& ipa : kIpaFiles) {
    if (!EqualsAsciiNoCase(family, ipa.family)) continue;
    const std::string path(ipa.path);
    if (access(path.c_str(), R_OK) != 0) return std::nullopt;
    // The IPA faces are regular faces that hold Japanese.
    return FaceFile{path, 0, std::string(ipa.family), false, true};
  }
  return std::nullopt;
}

struct FontMatcher::Impl {
  FcConfig* config = nullptr;
  bool tried = false;

  ~Impl() {
    if (config) FcConfigDestroy(config);
  }

  FcConfig* Config() {
    if (!tried) {
      tried = true;
      config = FcInitLoadConfigAndFonts();
    }
    return config;
  }
};

FontMatcher::FontMatcher() : impl_(std::make_unique<Impl>()) {}
FontMatcher::~FontMatcher() = default;
FontMatcher::FontMatcher(FontMatcher&&) noexcept = default;
FontMatcher& FontMatcher::operator=(FontMatcher&&) noexcept = default;

std::optional<FaceFile> FontMatcher::Match(std::string_view name, bool bold) {
  const std::string utf8 = FaceNameToUtf8(name);
  const std::string_view ipa = IpaFamilyFor(utf8);
  const std::string family = ipa.empty() ? utf8 : std::string(ipa);
  // Loading fontconfig's configuration costs several milliseconds of the
  // start-up: not for the faces whose file we know.
  if (std::optional<FaceFile> installed = InstalledIpaFace(family)) return installed;
  FcConfig* config = impl_->Config();
  if (!config) return std::nullopt;
  std::optional<FaceFile> named;
  if (!family.empty()) {
    named = MatchOnce(config, family, bold);
    if (named && named->covers_japanese) return named;
  }
  std::optional<FaceFile> japanese = MatchOnce(config, std::string(), bold);
  if (japanese && japanese->covers_japanese) return japanese;
  // No Japanese face installed: the named face still shows Latin text.
  return named ? named : japanese;
}

}  // namespace tallow
