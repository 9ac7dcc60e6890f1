// The in-memory window picture: clipped copies and fills, and finding the
// area that really changed since it was last shown.
#include "platform/window_picture.h"

#include <gtest/gtest.h>

#include <climits>

namespace tallow {
namespace {

// Each case clips a copy of src, taken from a source of src_w by src_h, to an 800 by 600 window;
// expected is the source rectangle that survives and expected_x/y the destination after clipping.
struct ClipCase {
  const char* name;
  Rect src;
  int src_w, src_h, dst_x, dst_y;
  Rect expected;
  int expected_x, expected_y;
};

TEST(WindowPictureTest, ClipCopyKeepsSourceAndDestinationInStep) {
  const ClipCase cases[] = {
      {"inside", {10, 20, 30, 40}, 100, 100, 5, 6, {10, 20, 30, 40}, 5, 6},
      {"left of the window", {0, 0, 50, 50}, 100, 100, -10, -20, {10, 20, 50, 50}, 0, 0},
      {"past the window", {0, 0, 100, 100}, 100, 100, 750, 580, {0, 0, 50, 20}, 750, 580},
      {"outside the source", {-5, -5, 200, 200}, 100, 100, 0, 0, {0, 0, 100, 100}, 5, 5},
      {"inverted", {30, 30, 10, 10}, 100, 100, 0, 0, {}, 0, 0},
      {"far away", {0, 0, 10, 10}, 100, 100, 900, 0, {}, 900, 0},
      {"int extremes", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 100, 100, INT_MAX, INT_MAX, {}, INT_MAX, INT_MAX},
      // Source pixel (0, 0) sits 2^31 to the right of INT_MIN: window (0, 0).
      {"int extremes back", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 100, 100, INT_MIN, INT_MIN, {0, 0, 100, 100}, 0, 0},
      {"negative source size", {0, 0, 10, 10}, -4, 100, 0, 0, {}, 0, 0},
  };
  for (const ClipCase& c : cases) {
    int x = c.dst_x;
    int y = c.dst_y;
    // ClipCopy updates the destination through x and y as it trims the source, so the two stay in
    // step. For example, "left of the window" starts at -10,-20, so 10 columns and 20 rows are cut
    // from the source and the destination becomes 0,0.
    const Rect got = ClipCopy(c.src, c.src_w, c.src_h, x, y, 800, 600);
    // For a copy that is rejected, only emptiness is checked; its destination is not compared.
    if (c.expected.Empty()) {
      EXPECT_TRUE(got.Empty()) << c.name;
      continue;
    }
    EXPECT_EQ(got.left, c.expected.left) << c.name;
    EXPECT_EQ(got.top, c.expected.top) << c.name;
    EXPECT_EQ(got.right, c.expected.right) << c.name;
    EXPECT_EQ(got.bottom, c.expected.bottom) << c.name;
    EXPECT_EQ(x, c.expected_x) << c.name;
    EXPECT_EQ(y, c.expected_y) << c.name;
  }
}

Surface Numbered(int width, int height) {
  Surface s(width, height);
  // Bytes run in steps of 7 (mod 256), so no three neighbouring bytes are all zero and every
  // copied pixel counts as painted.
  for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint8_t>(i * 7 + 1);
  return s;
}

// Counts the window pixels that are not black.
int Painted(const Surface& s) {
  int count = 0;
  for (size_t i = 0; i < s.pixels.size(); i += 3) {
    // A pixel is three bytes here; it counts when any of them is non-zero.
    count += (s.pixels[i] | s.pixels[i + 1] | s.pixels[i + 2]) != 0;
  }
  return count;
}

TEST(WindowPictureTest, CopyLandsClippedAndTouchesNothingElse) {
  WindowPicture picture;
  const Surface src = Numbered(40, 30);
  // The source is 40 by 30 and is placed at 790,-10. Columns 790..799 lie inside the window (10 of
  // them), and the first 10 source rows fall above the top, leaving 20.
  picture.Copy(src, src.Bounds(), 790, -10);  // 10 x 20 pixels survive
  const Surface& out = picture.Pixels();
  EXPECT_EQ(Painted(out), 10 * 20);
  // Window (790, 0) holds source (0, 10).
  EXPECT_EQ(out.Row(0)[790 * 3], src.Row(10)[0]);
  // The last surviving pixel is window 799,19, which holds source 9,29; the +2 compares the third
  // byte.
  EXPECT_EQ(out.Row(19)[799 * 3 + 2], src.Row(29)[9 * 3 + 2]);
  // The changed box has exclusive right and bottom edges: columns 790..799, rows 0..19.
  const Rect changed = picture.TakeChanged();
  EXPECT_EQ(changed.left, 790);
  EXPECT_EQ(changed.top, 0);
  EXPECT_EQ(changed.right, 800);
  EXPECT_EQ(changed.bottom, 20);
}

TEST(WindowPictureTest, SurfaceShorterThanItsSizeIsReadOnlyAsFarAsItGoes) {
  WindowPicture picture;
  Surface broken = Numbered(10, 10);
  // The pixel data now ends a few bytes into the fifth row. Copy must take only the four whole
  // rows and skip the partial one.
  broken.pixels.resize(broken.Stride() * 4 + 5);  // four whole rows and a bit
  picture.Copy(broken, broken.Bounds(), 0, 0);
  EXPECT_EQ(Painted(picture.Pixels()), 10 * 4);
  Surface empty;
  // An empty surface with a rectangle larger than itself copies nothing.
  picture.Copy(empty, Rect{0, 0, 100, 100}, 0, 0);  // no crash, no change
  EXPECT_EQ(Painted(picture.Pixels()), 10 * 4);
}

TEST(WindowPictureTest, FillClipsAndStoresBlueGreenRed) {
  WindowPicture picture;
  // The rectangle clips to columns 0..2 and rows 595..599, which is 3 by 5 pixels. The colour
  // 0x112233 is stored with its low byte first.
  picture.Fill(Rect{-100, 595, 3, 1000}, 0x112233);
  EXPECT_EQ(Painted(picture.Pixels()), 3 * 5);
  const uint8_t* p = picture.Pixels().Row(599);
  EXPECT_EQ(p[0], 0x33);
  EXPECT_EQ(p[1], 0x22);
  EXPECT_EQ(p[2], 0x11);
  // Its right edge is INT_MIN+1, far left of the window; clipping must neither overflow nor paint
  // anything.
  picture.Fill(Rect{INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX}, 0xFFFFFF);  // nothing inside
  EXPECT_EQ(Painted(picture.Pixels()), 3 * 5);
}

TEST(WindowPictureTest, ChangedAreaIsTheTightBoxOfRealDifferences) {
  WindowPicture picture;
  // A fresh picture is black, which is taken as what is already on display, so nothing has
  // changed.
  EXPECT_TRUE(picture.TakeChanged().Empty());  // black, as the display starts
  picture.Fill(Rect{0, 0, 800, 600}, 0x000000);
  // Touched reports drawing. TakeChanged compares contents, so covering the whole window with the
  // black it already holds yields no change.
  EXPECT_TRUE(picture.Touched());
  EXPECT_TRUE(picture.TakeChanged().Empty());  // drawn, but nothing differs

  picture.Fill(Rect{100, 50, 110, 60}, 0xFFFFFF);
  picture.Fill(Rect{300, 200, 301, 201}, 0x0000FF);
  // The box is the union of both fills, 100..300 by 50..200. Taking it records the picture as
  // shown, so asking again gives empty.
  Rect changed = picture.TakeChanged();
  EXPECT_EQ(changed.left, 100);
  EXPECT_EQ(changed.top, 50);
  EXPECT_EQ(changed.right, 301);
  EXPECT_EQ(changed.bottom, 201);
  EXPECT_TRUE(picture.TakeChanged().Empty());

  // An icon erased and drawn again the same: nothing to show.
  picture.Fill(Rect{100, 50, 110, 60}, 0x000000);
  // After the erase and the redraw, the pixels equal what was last shown, so no area is reported.
  picture.Fill(Rect{100, 50, 110, 60}, 0xFFFFFF);
  EXPECT_TRUE(picture.TakeChanged().Empty());

  // One byte of one pixel inside a large drawn area.
  Surface copy = picture.Pixels();
  // One bit of the second byte of pixel 123,400 is flipped. The whole surface is copied back, yet
  // the changed box shrinks to that one pixel.
  copy.Row(400)[123 * 3 + 1] ^= 1;
  picture.Copy(copy, copy.Bounds(), 0, 0);
  changed = picture.TakeChanged();
  EXPECT_EQ(changed.left, 123);
  EXPECT_EQ(changed.top, 400);
  EXPECT_EQ(changed.Width(), 1);
  EXPECT_EQ(changed.Height(), 1);
}

TEST(WindowPictureTest, UnionIgnoresEmptyRectangles) {
  const Rect a{10, 10, 20, 20};
  // Left equals right (5..5), so this rectangle is empty and must not widen a union.
  const Rect none{5, 5, 5, 50};
  EXPECT_EQ(UnionRect(a, none).left, 10);
  EXPECT_EQ(UnionRect(none, a).right, 20);
  EXPECT_TRUE(UnionRect(none, Rect{}).Empty());
  const Rect both = UnionRect(a, Rect{0, 15, 12, 30});
  EXPECT_EQ(both.left, 0);
  EXPECT_EQ(both.bottom, 30);
}

}  // namespace
}  // namespace tallow
