"""The pictures of the demo's timed effects: the lighthouse seen from its
foot, tall enough to be scrolled up, and the frames of the lamp's glint
that play over the night cape.

Called from make_assets.py (`blockfx_assets.make(PICTURES, sys.modules[__name__])`);
it borrows the picture helpers from there.
"""

import math
import os

TOWER_HEIGHT = 1100   # the tall picture; the screen shows 600 rows of it
LAMP = (657, 158)     # where the lamp stands in the night cape (a_yoru)
GLINT_FRAMES = 6


def tower_picture(m):
    """The lighthouse from its door to its lantern against the evening sky."""
    img = m.Image(800, TOWER_HEIGHT)
    clouds = m.ValueNoise(31, 120)
    grain = m.ValueNoise(32, 6)
    sky = [(0.0, (30, 34, 86)), (0.5, (120, 70, 128)), (0.85, (240, 132, 88)), (1.0, (255, 200, 136))]
    for y in range(TOWER_HEIGHT):
        t = y / TOWER_HEIGHT
        # The tower narrows towards the top; its lantern sits at y 120..220.
        half = 70 + 120 * t
        for x in range(800):
            c = m.gradient(sky, t)
            band = m.smoothstep(0.6, 0.75, clouds(x, y * 2.5))
            c = m.mix(c, (250, 170, 150), 0.4 * band)
            dx = x - 400
            if y >= 1000:
                c = m.mix((52, 40, 48), (24, 20, 30), grain(x, y))  # the rock at its foot
            elif 220 <= y and abs(dx) < half:
                stripe = (y // 140) % 2 == 0
                base = (236, 228, 214) if stripe else (178, 58, 52)
                shade = 0.55 + 0.45 * math.cos(dx / half * 1.3)
                c = tuple(v * shade for v in base)
                if 860 <= y and abs(dx) < 34:
                    c = (54, 38, 30)  # the door, a little open
                    if dx > 24:
                        c = (250, 214, 140)
            elif 200 <= y < 220 and abs(dx) < half + 26:
                c = (40, 36, 44)  # the gallery
            elif 120 <= y < 200 and abs(dx) < 52:
                c = (255, 236, 170) if abs(dx) < 40 else (40, 36, 44)  # the lantern
            elif 80 <= y < 120 and abs(dx) < 56 * (y - 80) / 40:
                c = (60, 40, 50)  # the roof
            img.put(x, y, c)
    return img


def glint_frame(m, k):
    """Frame k of the lamp's glint: warm light on the left, its mask on the
    right; the beam turns a little each frame and the glow swells."""
    img = m.Image(1600, 600)
    angle = math.pi * (0.92 + 0.03 * k)
    swell = 0.6 + 0.4 * math.sin(math.pi * k / (GLINT_FRAMES - 1))
    light = bytes((255, 244, 200))
    for y in range(600):
        row = img.rows[y]
        for x in range(800):
            dx, dy = x - LAMP[0], y - LAMP[1]
            d = math.hypot(dx, dy)
            glow = swell * math.exp(-d / 40.0)
            if d > 1:
                off = math.atan2(dy, dx) - angle
                off = (off + math.pi) % (2 * math.pi) - math.pi
                glow += 0.6 * swell * math.exp(-(off / 0.05) ** 2) * math.exp(-d / 500.0)
            level = int(255 * min(1.0, glow))
            if level < 4:
                continue
            row[3 * x:3 * x + 3] = light
            row[3 * (800 + x):3 * (800 + x) + 3] = bytes((level, level, level))
    return img


def make(pictures, m):
    tower_picture(m).save_jpeg(os.path.join(pictures, "a_toudai.jpg"))
    for k in range(GLINT_FRAMES):
        glint_frame(m, k).save_png(os.path.join(pictures, "ef_hikari_%03d.png" % k))
