// The page's character grid: the Shift-JIS bytes of the message window by
// row and column, their colour indexes, and the redraw's nothing-to-draw flag.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tallow {

inline constexpr int kGridRows = 20;
inline constexpr int kGridColumns = 100;
inline constexpr int kGridPlaneBytes = kGridRows * kGridColumns;  // 2,000

/// Both planes are flat and row-major, 100 bytes a row, as save data stores
/// them. A character's first byte sits at (row, column) and its second byte
/// (NUL for a one-byte character) at (row, column + 1); its colour index at
/// its first byte's place in the colour plane.
struct TextGrid {
  bool NothingToDraw = true;  ///< set: the redraw has nothing to draw
  std::array<char, kGridPlaneBytes> text{};
  std::array<uint8_t, kGridPlaneBytes> colour{};

  /// Whether (row, column) lies inside the grid.
  static bool Inside(int row, int column) {
    return row >= 0 && row < kGridRows && column >= 0 && column < kGridColumns;
  }
  static int Offset(int row, int column) { return row * kGridColumns + column; }

  /// Zeroes both planes and sets the flag.
  void Clear();
  /// Row `row` (0..19) from column 0 up to its first NUL; empty outside the grid.
  std::string_view RowText(int row) const;
  /// Puts `name` (up to a NUL) into row 0 as the speaker name, cut to 99
  /// bytes without splitting a two-byte character; the rest of the row is 0.
  void SetName(std::string_view name);
};

}  // namespace tallow
