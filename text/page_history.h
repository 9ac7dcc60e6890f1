// The page history of the page-rewind view: the last 50 pages with their
// text, scene, layout, sprite points and voices, in a ring by page counter.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/text_grid.h"

namespace tallow {

inline constexpr int kPageHistorySize = 50;
inline constexpr int kPageSceneBytes = 128;   ///< 127 bytes of text and a NUL
inline constexpr int kPageVoiceBytes = 256;   ///< 255 bytes of text and a NUL
inline constexpr int kSpritePointCount = 10;  ///< S080..S089 (x) and S090..S099 (y)

/// One recorded page.
struct PageRecord {
  std::array<char, kGridPlaneBytes> grid{};          ///< the text plane of the page's grid
  std::array<char, kPageSceneBytes> scene{};         ///< background name, ",", sprite-set text
  int32_t layout = 0;                                ///< S160 when recorded
  std::array<int32_t, kSpritePointCount> x{};        ///< S080..S089
  std::array<int32_t, kSpritePointCount> y{};        ///< S090..S099
  std::array<char, kPageVoiceBytes> voices{};        ///< voice names, each followed by a blank

  /// The scene text up to its NUL.
  std::string_view Scene() const;
  /// The first voice name (up to the first blank, at most 127 bytes); empty when none.
  std::string_view FirstVoice() const;
};

struct PageHistory {
  std::array<PageRecord, kPageHistorySize> pages{};
  int32_t counter = 0;  ///< pages recorded since start-up; the next record goes to counter mod 50
  /// The voices of the page being shown, each followed by a blank.
  std::array<char, kPageVoiceBytes> voice_list{};

  /// Empties every record, the counter and the voice list.
  void Clear();
  /// Appends `name` and a blank to the voice list; a name that does not fit
  /// in its 255 bytes is dropped (false).
  bool AddVoice(std::string_view name);
  /// Stores the page into slot counter mod 50 and empties the voice list: the
  /// grid's text plane, "background,sprites" (cut to 127 bytes without
  /// splitting a character), the layout and the 20 sprite values
  /// (`points`: S080..S099). The caller then advances the counter.
  void Record(const TextGrid& grid, std::string_view background, std::string_view sprites, int32_t layout,
              std::span<const int32_t, 2 * kSpritePointCount> points);
  /// The slot of page number `n` (any integer): n mod 50 in 0..49.
  static int Slot(int64_t n);
  PageRecord& Page(int64_t n) { return pages[static_cast<size_t>(Slot(n))]; }
  const PageRecord& Page(int64_t n) const { return pages[static_cast<size_t>(Slot(n))]; }
};

}  // namespace tallow
