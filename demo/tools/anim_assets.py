"""The demo's movie: the sun sinking into the sea at the cape, as JPEG key
frames and partial frames of the sun's box, with a sound track of the sea
and a bell. The cape chapter plays it (`anim SUNSET`).

Called from make_assets.py (`anim_assets.make(sys.modules[__name__])`); it
borrows the picture and sound helpers from there and writes the movie folder
demo/movies/SUNSET.anim, which the build packs into qz_anim.tlw.
Run alone with `python3 demo/tools/anim_assets.py`.
"""

import math
import os
import random
import shutil
import sys

WIDTH, HEIGHT = 320, 240
FRAMES = 40
PERIOD = 15          # 66,666 us a frame: 15 frames a second
KEY_FRAMES = (0, 20)
RESYNC_FRAMES = (10, 30)
HORIZON = 140
# The partial frames redraw the sun and its path on the sea: this box.
BOX = (96, 56, 128, 144)   # x, y, width, height
SUN_X, SUN_R = 160, 22


def _sky(m, y):
    return m.gradient([(0.0, (70, 60, 120)), (0.55, (226, 120, 80)), (1.0, (252, 196, 120))], y / HORIZON)


def _frame(m, f):
    """The sea at sunset, the sun at frame f sinking into the horizon, its
    light a glittering path on the water."""
    rng = random.Random(100 + f)
    t = f / (FRAMES - 1)
    sun_y = 96 + 56 * t
    img = m.Image(WIDTH, HEIGHT)
    for y in range(HEIGHT):
        if y < HORIZON:
            colour = _sky(m, y)
        else:
            colour = m.gradient([(0.0, (120, 70, 80)), (1.0, (30, 30, 70))], (y - HORIZON) / (HEIGHT - HORIZON))
        img.rows[y][:] = bytes(int(c) for c in colour) * WIDTH
    bx, by, bw, bh = BOX
    for y in range(by, min(HORIZON, by + bh)):
        for x in range(bx, bx + bw):
            d = math.hypot(x - SUN_X, y - sun_y)
            if d < SUN_R:
                img.put(x, y, (255, 236, 170))
            elif d < SUN_R + 14:
                img.blend(x, y, (255, 220, 150), 0.5 * (1 - (d - SUN_R) / 14))
    glow = max(0.0, 1.0 - t * 0.8)
    for y in range(HORIZON + 2, by + bh, 3):
        spread = 6 + (y - HORIZON) // 2
        for _ in range(6):
            x = SUN_X + rng.randint(-spread, spread)
            for k in range(rng.randint(2, 7)):
                img.blend(x + k, y, (255, 214, 150), 0.8 * glow)
    for x in range(WIDTH):
        top = HORIZON + 40 - int(60 * max(0.0, (x - 230) / 90.0) ** 0.7)
        if x > 230:
            for y in range(top, HEIGHT):
                img.put(x, y, (40, 24, 36))
    return img


def _box(m, img):
    bx, by, bw, bh = BOX
    out = m.Image(bw, bh)
    out.rows = [bytearray(r[3 * bx:3 * (bx + bw)]) for r in img.rows[by:by + bh]]
    return out


def _sound(m):
    seconds = FRAMES / 15.0 + 0.1
    sea = m.lowpass(m.noise(seconds, 31), 0.04)
    swell = [s * (0.5 + 0.5 * math.sin(2 * math.pi * i / m.RATE / 2.2)) for i, s in enumerate(sea)]
    out = m.normalise(swell, 0.25)
    bell = m.tone(523.25, 1.6, 0.6, harmonics=((1, 1.0), (2.76, 0.35), (5.4, 0.12)))
    m.add(out, bell, 0.3, 0.4)
    return m.normalise(out, 0.8)


def make(m):
    folder = os.path.join(m.ROOT, "movies", "SUNSET.anim")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    lines = ["# The sun sinking into the sea at the cape.",
             "period %d" % PERIOD]
    for f in range(FRAMES):
        if f in RESYNC_FRAMES:
            lines.append("resync")
            continue
        img = _frame(m, f)
        name = "f%02d.jpg" % f
        if f in KEY_FRAMES:
            img.save_jpeg(os.path.join(folder, name), quality=80)
            lines.append("key " + name)
        else:
            _box(m, img).save_jpeg(os.path.join(folder, name), quality=75)
            lines.append("partial %d %d %s" % (BOX[0], BOX[1], name))
    with open(os.path.join(folder, "frames.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    m.save_wav(os.path.join(folder, "sound.wav"), _sound(m), bits=8)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_assets
    make(make_assets)
