// The transparent draw: key-coloured pixels leave the destination, and the
// piece is clipped to both pictures for any rectangle and place.
#include "graphics/colour_key_draw.h"

#include <gtest/gtest.h>

#include <climits>

namespace tallow {
namespace {

// Pixels are three bytes each in blue, green, red order, from the start of row y.
void Put(Surface& s, int x, int y, uint8_t b, uint8_t g, uint8_t r) {
  uint8_t* p = s.Row(y) + x * 3;
  p[0] = b;
  p[1] = g;
  p[2] = r;
}

// Packs a pixel as 0xRRGGBB so the expectations read as ordinary RGB colours.
uint32_t At(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + x * 3;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

Surface Filled(int w, int h, uint8_t v) {
  Surface s(w, h);
  for (uint8_t& b : s.pixels) b = v;
  return s;
}

// A 3 x 2 piece: red, cyan (the key), blue / green, cyan, white.
Surface Piece() {
  // Cyan is blue 255, green 255, red 0, the key colour both draws skip.
  Surface s(3, 2);
  Put(s, 0, 0, 0, 0, 255);
  Put(s, 1, 0, 255, 255, 0);
  Put(s, 2, 0, 255, 0, 0);
  Put(s, 0, 1, 0, 255, 0);
  Put(s, 1, 1, 255, 255, 0);
  Put(s, 2, 1, 255, 255, 255);
  return s;
}

TEST(ColourKeyDraw, KeyPixelsLeaveTheDestination) {
  Surface dst = Filled(5, 4, 0x80);
  // The returned rectangle is the destination area covered, right and bottom exclusive: a 3 x 2
  // piece at 1, 1 gives 1..4 by 1..3, key pixels included.
  const Rect drawn = DrawColourKeyed(dst, Piece(), Rect{0, 0, 3, 2}, 1, 1, kPartsKeyColour);
  EXPECT_EQ(drawn.left, 1);
  EXPECT_EQ(drawn.top, 1);
  EXPECT_EQ(drawn.right, 4);
  EXPECT_EQ(drawn.bottom, 3);
  EXPECT_EQ(At(dst, 1, 1), 0xFF0000u);
  EXPECT_EQ(At(dst, 2, 1), 0x808080u);  // key
  EXPECT_EQ(At(dst, 3, 1), 0x0000FFu);
  EXPECT_EQ(At(dst, 1, 2), 0x00FF00u);
  EXPECT_EQ(At(dst, 2, 2), 0x808080u);  // key
  EXPECT_EQ(At(dst, 3, 2), 0xFFFFFFu);
  // Pixels outside the returned rectangle keep their grey.
  EXPECT_EQ(At(dst, 0, 0), 0x808080u);
  EXPECT_EQ(At(dst, 4, 3), 0x808080u);
}

TEST(ColourKeyDraw, ClipsToBothPictures) {
  struct Case {
    const char* name;
    Rect piece;
    int x, y;
    Rect drawn;
    int source_x, source_y;  // which piece pixel lands at drawn's top-left
  };
  const Case cases[] = {
      {"piece starting left of the picture", Rect{-1, 0, 3, 2}, 0, 0, Rect{1, 0, 4, 2}, 0, 0},
      {"piece reaching past the picture", Rect{2, 1, 10, 10}, 0, 0, Rect{0, 0, 1, 1}, 2, 1},
      {"place left of and above the window", Rect{0, 0, 3, 2}, -2, -1, Rect{0, 0, 1, 1}, 2, 1},
      {"place past the right edge", Rect{0, 0, 3, 2}, 4, 3, Rect{4, 3, 5, 4}, 0, 0},
      {"place outside", Rect{0, 0, 3, 2}, 5, 0, Rect{}, 0, 0},
      {"empty piece", Rect{2, 0, 1, 2}, 0, 0, Rect{}, 0, 0},
      {"extreme values", Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MAX, Rect{}, 0, 0},
      {"extreme place", Rect{0, 0, 3, 2}, INT_MIN, INT_MIN, Rect{}, 0, 0},
  };
  const Surface piece = Piece();
  for (const Case& c : cases) {
    Surface dst = Filled(5, 4, 0x80);
    const Rect drawn = DrawColourKeyed(dst, piece, c.piece, c.x, c.y, kPartsKeyColour);
    EXPECT_EQ(drawn.left, c.drawn.left) << c.name;
    EXPECT_EQ(drawn.top, c.drawn.top) << c.name;
    EXPECT_EQ(drawn.right, c.drawn.right) << c.name;
    EXPECT_EQ(drawn.bottom, c.drawn.bottom) << c.name;
    // When nothing is drawn, no destination pixel may change.
    if (drawn.Empty()) {
      EXPECT_EQ(dst.pixels, Filled(5, 4, 0x80).pixels) << c.name;
      continue;
    }
    // The chosen source pixels are never key-coloured, so the top-left of the drawn area must show
    // them exactly.
    EXPECT_EQ(At(dst, drawn.left, drawn.top), At(piece, c.source_x, c.source_y)) << c.name;
  }
}

}  // namespace
}  // namespace tallow
