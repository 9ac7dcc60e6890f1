#!/usr/bin/env python3
"""Draws the pictures of the demo's frame background, comic symbol and
object layer.

make_assets.py calls `make(PICTURES, make_assets_module)`; this file can also
be run alone to redraw only these pictures:

    python3 demo/tools/layerfx_assets.py

bga_yoru0..3: the night cape with the lighthouse beam at four angles (the
frames of `bg_anim` in the ending); manpu_ase: a sweat drop, colour left of
its mask (`manpu`); obj_star: a small star, colour above its mask (`obj_`).
"""

import math
import os
import sys

LAMP = (657, 158)
BEAM_COLOUR = (255, 240, 184)


def beam_frame(base, m, slope, strength, glare):
    """The night cape with one more beam leaving the lamp with `slope` (rows
    per column, towards the left) and the lamp's glare scaled by `glare`."""
    img = m.Image(base.width, base.height)
    img.rows = [bytearray(r) for r in base.rows]
    lx, ly = LAMP
    for y in range(0, m.HORIZON):
        for x in range(0, 800):
            d = math.hypot(x - lx, y - ly)
            glow = glare * 0.5 * math.exp(-d / 30)
            if x < lx:
                run = lx - x
                spread = abs(y - ly - run * slope) / max(1.0, run * 0.06)
                glow += strength * math.exp(-spread * spread) * math.exp(-run / 650)
            if glow > 0.01 and m.lighthouse_parts(x, y) != "lantern":
                img.blend(x, y, BEAM_COLOUR, glow)
    return img


def sweat_drop(m):
    """A pale blue drop with a white highlight, 28 x 40, and its mask."""
    w, h = 28, 40
    colour, mask = m.Image(w, h), m.Image(w, h)
    for y in range(h):
        for x in range(w):
            # A circle below, narrowing to a point above.
            cx, cy, r = 14, 27, 11
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            inside = d <= r or (y < cy and abs(x + 0.5 - cx) <= r * (y - 2) / (cy - 2) * 0.9 and y >= 2)
            edge = d <= r + 1.2 or (y < cy and abs(x + 0.5 - cx) <= r * (y - 2) / (cy - 2) * 0.9 + 1.2 and y >= 1)
            if not edge:
                continue
            shade = 0.25 * (x - cx) / r + 0.15 * (y - cy) / r
            c = m.mix((150, 210, 255), (60, 120, 220), max(0.0, min(1.0, 0.4 + shade)))
            if math.hypot(x - 10, y - 24) < 3:
                c = (255, 255, 255)
            if not inside:
                c = (40, 80, 160)
            colour.put(x, y, c)
            level = 255 if inside else 160
            mask.put(x, y, (level, level, level))
    return m.side_by_side(colour, mask)


def star(m):
    """A four-pointed star, 16 x 16, and its soft mask."""
    n = 16
    colour, mask = m.Image(n, n), m.Image(n, n)
    for y in range(n):
        for x in range(n):
            dx, dy = abs(x + 0.5 - n / 2), abs(y + 0.5 - n / 2)
            level = max(0.0, 1.0 - (dx * dy) ** 0.5 / 2.2 - math.hypot(dx, dy) / 9)
            colour.put(x, y, m.mix((255, 236, 170), (255, 255, 255), level))
            v = int(255 * min(1.0, level * 1.6))
            mask.put(x, y, (v, v, v))
    return m.stacked(colour, mask)


def make(pictures, m):
    base = m.cape_scene(True)
    # Left and up, level, down over the sea, and only the lamp: a slow turn.
    for k, (slope, strength, glare) in enumerate(((-0.16, 0.55, 1.0), (0.04, 0.7, 1.3), (0.2, 0.55, 1.0),
                                                  (0.0, 0.0, 0.6))):
        beam_frame(base, m, slope, strength, glare).save_jpeg(os.path.join(pictures, "bga_yoru%d.jpg" % k))
    sweat_drop(m).save_png(os.path.join(pictures, "manpu_ase.png"))
    star(m).save_png(os.path.join(pictures, "obj_star.png"))


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_assets

    make(make_assets.PICTURES, make_assets)
