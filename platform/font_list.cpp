// Listing the installed face families with fontconfig.
#include "platform/font_list.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/text_codec.h"

namespace tallow {

namespace {

constexpr FcChar32 kJapaneseProbe = 0x3042;

// The family name to show: the one whose language is Japanese, else the first.
std::string FamilyName(FcPattern* face) {
  std::string first;
  // The FC_FAMILY and FC_FAMILYLANG lists are read at the same index, so `lang` at index i labels
  // family name i; the loop ends at the first index with no family.
  for (int i = 0;; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(face, FC_FAMILY, i, &family) != FcResultMatch || !family) break;
    const std::string name = reinterpret_cast<const char*>(family);
    if (i == 0) first = name;
    FcChar8* lang = nullptr;
    if (FcPatternGetString(face, FC_FAMILYLANG, i, &lang) == FcResultMatch && lang &&
        std::string_view(reinterpret_cast<const char*>(lang)) == "ja") {
      return name;
    }
  }
  // No Japanese-labelled name gives the first one; a face with no family at all gives "", which
  // the caller skips.
  return first;
}

bool CoversJapanese(FcPattern* face) {
  FcCharSet* charset = nullptr;
  return FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
         FcCharSetHasChar(charset, kJapaneseProbe) != FcFalse;
}

}  // namespace

std::vector<std::string> ListFaceNamesSjis() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_CHARSET, FC_SCALABLE, nullptr);
  // If the pattern or object set cannot be made, `set` stays null, the loop does not run and the
  // result is empty.
  FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
  std::set<std::string> japanese;
  std::set<std::string> others;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* face = set->fonts[i];
    FcBool scalable = FcFalse;
    // Only faces that say they are not scalable are dropped; a face without the value is kept.
    if (FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
    const std::string utf8 = FamilyName(face);
    if (utf8.empty()) continue;
    std::string sjis = Utf8ToSjis(utf8);
    // The name is dropped when the Shift-JIS form does not convert back to the same UTF-8.
    if (SjisToUtf8(sjis) != utf8) continue;  // a character Shift-JIS lacks
    (CoversJapanese(face) ? japanese : others).insert(std::move(sjis));
  }
  if (set) FcFontSetDestroy(set);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  // Sorted, one copy each, in Shift-JIS byte order.
  std::vector<std::string> names(japanese.begin(), japanese.end());
  for (const std::string& name : others) {
    // A family can reach both sets when one of its faces covers Japanese and another does not, so
    // it is listed once, in the Japanese group.
    if (!japanese.contains(name)) names.push_back(name);
  }
  return names;
}

}  // namespace tallow
