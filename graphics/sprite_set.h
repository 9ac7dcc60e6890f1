// The sprite set: which character pictures stand in the five positions of
// the stage, parsed from the scripts' sprite-set texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallow {

inline constexpr int kSpritePositions = 5;

struct SpriteSet {
  /// How many positions the layout uses: 1..4 pick a layout, 0 or 5 and
  /// more draw no sprites.
  int count = 0;
  /// Upper-cased picture names; "" is an empty position; a name starting
  /// with "#" is a parts sprite.
  std::array<std::string, kSpritePositions> names;
  /// The slot that holds each position's picture; -1 none.
  std::array<int, kSpritePositions> slots{-1, -1, -1, -1, -1};
  /// The first `count` names joined with commas: what the save data keeps.
  std::string text;

  /// Empties the set.
  void Clear();
  /// Rebuilds `text` from the first `count` names.
  void RecordText();
};

/// Applies a sprite-set text to `set` and returns the effect it asks for.
/// The text is upper-cased and split at commas into up to five fields; a
/// field "-" keeps that position's name, any other field (an absent one is
/// "") replaces it. When the highest named position holds digits, it is the
/// effect (returned) and not a picture; otherwise the effect is 1. A text
/// ending in a comma adds an empty position to the layout (two names and a
/// comma use the three-sprite layout with its centre empty). A text naming
/// nothing gives count 0 and returns 0. Slots are not touched.
int ApplySpriteSetText(SpriteSet& set, std::string_view text);

/// The number that a digit-led name stands for (its leading digits; at most
/// 9 are read).
int SpriteEffectNumber(std::string_view text);

}  // namespace tallow
