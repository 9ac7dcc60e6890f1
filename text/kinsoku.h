// Line-breaking classes of the message text: the characters that may hang
// past the wrap column, and the opening brackets that cancel a row's indent.
#pragma once

#include <cstdint>

namespace tallow {

/// True for the 33 two-byte characters that may stay on a row past the wrap
/// column: the ideographic space, 、。？！ー～）」』％♪ and the small kana
/// (ぁぃぅぇぉっゃゅょゎ ァィゥェォッャュョヮヶ). `code` is lead x 256 + trail;
/// a one-byte character is never one of them.
bool IsKinsoku(uint32_t code);

/// True for the opening brackets 「, （ and 『.
bool IsOpeningBracket(uint32_t code);

/// The full-width (ideographic) space "　".
inline constexpr uint32_t kFullWidthSpace = 0x8140;

}  // namespace tallow
