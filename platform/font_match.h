// Finding a face file for a face name: Windows Japanese face names stand for
// the IPA faces, anything else goes to fontconfig, Japanese coverage assured.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tallow {

/// One face inside a font file, as fontconfig found it.
struct FaceFile {
  std::string path;             // font file
  int index = 0;                // face index inside the file (collections)
  std::string family;           // first family name of the face, UTF-8
  bool bold = false;            // the face itself is bold (weight >= bold)
  bool covers_japanese = false; // its character set holds U+3042 "あ"
};

/// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
/// nothing above U+10FFFF). The empty string is valid.
bool IsValidUtf8(std::string_view bytes);

/// A face name as UTF-8: names from a game's definition arrive in Shift-JIS,
/// names typed by the player in UTF-8; bytes that are not valid UTF-8 are
/// read as Shift-JIS (characters outside it become U+FFFD).
std::string FaceNameToUtf8(std::string_view name);

/// The IPA family that stands in for a Windows Japanese face name given in
/// UTF-8 ("MS Gothic" or "ＭＳ ゴシック" -> "IPAGothic", and the same for
/// MS PGothic, MS Mincho, MS PMincho); Latin letters match without regard to
/// case. Empty for any other name.
std::string_view IpaFamilyFor(std::string_view utf8_name);

/// The face file of an IPA family ("IPAGothic", "IPAPGothic", "IPAMincho",
/// "IPAPMincho", Latin letters without regard to case) where Debian's IPA
/// font packages install it, when it is there and readable; nullopt for any
/// other family or a missing file.
std::optional<FaceFile> InstalledIpaFace(std::string_view family);

/// Face lookup through fontconfig. Loads fontconfig's configuration on the
/// first `Match` and keeps it until destroyed. Not thread-safe.
class FontMatcher {
 public:
  FontMatcher();
  ~FontMatcher();
  FontMatcher(FontMatcher&&) noexcept;
  FontMatcher& operator=(FontMatcher&&) noexcept;
  FontMatcher(const FontMatcher&) = delete;
  FontMatcher& operator=(const FontMatcher&) = delete;

  /// The face for `name` (UTF-8 or Shift-JIS, see FaceNameToUtf8), bold
  /// weight preferred when `bold`. Windows Japanese names map to IPA
  /// families, which are taken from their installed files (InstalledIpaFace)
  /// without asking fontconfig; when the best match for the name cannot show
  /// Japanese (or the name is empty), fontconfig's best `lang=ja` face is
  /// taken instead.
  /// The name is passed to fontconfig as a family value, never parsed as a
  /// pattern. Nullopt when fontconfig finds no face file at all.
  std::optional<FaceFile> Match(std::string_view name, bool bold);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tallow
