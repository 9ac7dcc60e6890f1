// The characters a menu needs: its captions' code points gathered into the
// sorted ranges a font atlas takes, so only those glyphs get rasterised.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/menu.h"

namespace tallow {

/// Adds the code points of `utf8` to `out` (unsorted, may repeat). Bytes that
/// do not form valid UTF-8 (stray continuation bytes, overlong forms,
/// surrogates, values above U+10FFFF, cut sequences) are skipped one by one.
void AppendCodepoints(std::string_view utf8, std::vector<uint32_t>& out);

/// Adds the code points of every caption under `items`, hidden ones too, so
/// that showing an item later needs no new glyphs.
void AppendMenuCodepoints(const std::vector<MenuItem>& items, std::vector<uint32_t>& out);

/// Sorts and merges code points into inclusive [first, last] pairs followed by
/// a 0 terminator, the form font atlases take. Code points 0 and above
/// `max_codepoint` are dropped.
std::vector<uint32_t> GlyphRanges(std::vector<uint32_t> codepoints, uint32_t max_codepoint);

}  // namespace tallow
