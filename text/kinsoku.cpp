// The hanging-punctuation set and the opening brackets.
#include "text/kinsoku.h"

#include <algorithm>
#include <array>

namespace tallow {
namespace {

// Each entry is a lead byte times 256 plus a trail byte, the same form PutChar builds. Every entry
// is above 255, so a one-byte code never matches.
constexpr std::array<uint32_t, 33> kKinsoku{
    0x8140, 0x8141, 0x8142, 0x8148, 0x8149, 0x815B, 0x8160, 0x816A, 0x8176, 0x8178, 0x8193,
    0x81F4, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC,
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8396,
};

constexpr std::array<uint32_t, 3> kOpeningBrackets{0x8175 /* 「 */, 0x8169 /* （ */, 0x8177 /* 『 */};

}  // namespace

// A plain linear search, so the search does not rely on the table's order.
bool IsKinsoku(uint32_t code) { return std::ranges::find(kKinsoku, code) != kKinsoku.end(); }

bool IsOpeningBracket(uint32_t code) {
  return std::ranges::find(kOpeningBrackets, code) != kOpeningBrackets.end();
}

}  // namespace tallow
