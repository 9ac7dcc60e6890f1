// The installed faces as the settings dialog lists them, against the IPA
// faces installed by install-deps: Japanese spellings in Shift-JIS, faces
// that show Japanese first, each name once, and every name findable again.
#include "platform/font_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/font_match.h"
#include "platform/text_codec.h"

namespace tallow {
namespace {

TEST(FontList, JapaneseSpellingsInShiftJisComeFirstAndMatchBack) {
  const std::vector<std::string> names = ListFaceNamesSjis();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "each name once";
  const auto at = [&](const std::string& utf8) {
    return std::find(names.begin(), names.end(), Utf8ToSjis(utf8)) - names.begin();
  };
  const auto gothic = at("IPAゴシック");
  ASSERT_LT(gothic, static_cast<long>(names.size())) << "the Japanese spelling, not \"IPAGothic\"";
  EXPECT_EQ(at("IPAGothic"), static_cast<long>(names.size()));
  const auto latin = at("DejaVu Sans");
  if (latin < static_cast<long>(names.size())) {
    EXPECT_LT(gothic, latin) << "faces that show Japanese first";
  }

  // The Shift-JIS name finds the same face again when the message font uses it.
  FontMatcher matcher;
  const std::optional<FaceFile> face = matcher.Match(names[gothic], false);
  ASSERT_TRUE(face.has_value());
  EXPECT_EQ(face->family, "IPAGothic");
}

}  // namespace
}  // namespace tallow
