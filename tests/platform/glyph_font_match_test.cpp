// Face names to face files: the Windows Japanese names, Shift-JIS names and
// the Japanese fallback, against the IPA faces installed by install-deps.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/font_match.h"
#include "platform/text_codec.h"

namespace tallow {
namespace {

// UTF-8 spellings of the full-width Windows names.
const std::string kMsGothicWide = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
const std::string kMsPGothicWide =
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
const std::string kMsMinchoWide = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D";
const std::string kMsPMinchoWide = "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE6\x98\x8E\xE6\x9C\x9D";

TEST(GlyphFontMatch, WindowsNamesMapToIpaFamilies) {
  const struct {
    std::string name;
    std::string_view family;
  } cases[] = {
      {"MS Gothic", "IPAGothic"},     {"ms gothic", "IPAGothic"},    {kMsGothicWide, "IPAGothic"},
      {"MS PGothic", "IPAPGothic"},   {kMsPGothicWide, "IPAPGothic"}, {"MS Mincho", "IPAMincho"},
      {kMsMinchoWide, "IPAMincho"},   {"MS PMINCHO", "IPAPMincho"},  {kMsPMinchoWide, "IPAPMincho"},
      {"MS UI Gothic", ""},           {"IPAGothic", ""},             {"MS Gothic ", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(IpaFamilyFor(c.name), c.family) << c.name;
}

TEST(GlyphFontMatch, Utf8ValidityDecidesHowANameIsRead) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"MS Gothic", true},
      {kMsGothicWide, true},
      {"\xF0\x9F\x98\x80", true},    // U+1F600
      {"\xC0\x80", false},           // overlong NUL
      {"\xE0\x80\xAF", false},       // overlong "/"
      {"\xED\xA0\x80", false},       // surrogate
      {"\xF4\x90\x80\x80", false},   // above U+10FFFF
      {"\xE3\x81", false},           // cut short
      {"\x82\x6C\x82\x72", false},   // Shift-JIS "ＭＳ"
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;

  EXPECT_EQ(FaceNameToUtf8(kMsMinchoWide), kMsMinchoWide);
  EXPECT_EQ(FaceNameToUtf8(Utf8ToSjis(kMsMinchoWide)), kMsMinchoWide);
  EXPECT_EQ(IpaFamilyFor(FaceNameToUtf8(Utf8ToSjis(kMsPGothicWide))), "IPAPGothic");
}

TEST(GlyphFontMatch, NamesResolveToJapaneseFaceFiles) {
  FontMatcher matcher;
  const struct {
    std::string name;
    std::string family;
  } cases[] = {
      {kMsGothicWide, "IPAGothic"},
      {Utf8ToSjis(kMsGothicWide), "IPAGothic"},  // as a game's definition spells it
      {Utf8ToSjis(kMsPGothicWide), "IPAPGothic"},
      {"MS Mincho", "IPAMincho"},
      {kMsPMinchoWide, "IPAPMincho"},
      {"IPAMincho", "IPAMincho"},  // other names go to fontconfig as they are
  };
  for (const auto& c : cases) {
    const auto face = matcher.Match(c.name, false);
    ASSERT_TRUE(face.has_value()) << c.family;
    EXPECT_EQ(face->family, c.family);
    EXPECT_TRUE(face->covers_japanese) << c.family;
    EXPECT_TRUE(std::filesystem::is_regular_file(face->path)) << face->path;
  }
}

// The IPA families are taken from the files Debian installs, without
// fontconfig; other spellings and faces are left to fontconfig.
TEST(GlyphFontMatch, IpaFamiliesComeFromTheirInstalledFiles) {
  const struct {
    const char* family;
    const char* file;  // nullptr: not one of the known files
  } cases[] = {
      {"IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
      {"ipapgothic", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"},
      {"IPAMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"},
      {"IPAPMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf"},
      {"IPA Gothic", nullptr},
      {"MS Gothic", nullptr},  // the Windows name is mapped by Match, not here
      {"DejaVu Sans", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<FaceFile> face = InstalledIpaFace(c.family);
    if (!c.file) {
      EXPECT_FALSE(face.has_value()) << c.family;
      continue;
    }
    if (!std::filesystem::is_regular_file(c.file)) {
      EXPECT_FALSE(face.has_value()) << c.family << ": the file is not installed";
      continue;
    }
    ASSERT_TRUE(face.has_value()) << c.family;
    EXPECT_EQ(face->path, c.file);
    EXPECT_TRUE(face->covers_japanese);
    EXPECT_FALSE(face->bold);
  }
  const std::optional<FaceFile> mapped = FontMatcher().Match(kMsGothicWide, false);
  ASSERT_TRUE(mapped.has_value());
  if (std::filesystem::is_regular_file(cases[0].file)) EXPECT_EQ(mapped->path, cases[0].file);
}

TEST(GlyphFontMatch, NamesWithoutJapaneseFallBackToAJapaneseFace) {
  FontMatcher matcher;
  // An unknown name, a Latin-only face (when installed), an empty name, and
  // a name that would select a face if it were read as a fontconfig pattern.
  for (const std::string name : {"No Such Face 7f3a", "DejaVu Sans", "", ":lang=en", "Bold"}) {
    for (const bool bold : {false, true}) {
      const auto face = matcher.Match(name, bold);
      ASSERT_TRUE(face.has_value()) << name;
      EXPECT_TRUE(face->covers_japanese) << name << " -> " << face->family;
      EXPECT_TRUE(std::filesystem::is_regular_file(face->path)) << face->path;
    }
  }
}

}  // namespace
}  // namespace tallow
