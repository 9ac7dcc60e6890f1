"""The demo's movie: the lighthouse lit at nightfall, its beam sweeping the
sky, as JPEG key frames and partial frames of the sky band, with a sound
track of the sea and a bell. The last chapter plays it (`anim BEAM`).

Called from make_assets.py (`anim_assets.make(sys.modules[__name__])`); it
borrows the picture and sound helpers from there and writes the movie folder
demo/movies/BEAM.anim, which the build packs into qz_anim.tlw.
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
BAND = 112           # the partial frames redraw the sky above this row
LAMP = (236, 104)


def _backdrop(m):
    """Sky, stars, sea and the cape with its lighthouse."""
    rng = random.Random(11)
    img = m.Image(WIDTH, HEIGHT)
    for y in range(HEIGHT):
        if y < 150:
            colour = m.gradient([(0.0, (8, 12, 34)), (1.0, (30, 44, 86))], y / 150.0)
        else:
            colour = m.gradient([(0.0, (16, 30, 58)), (1.0, (6, 12, 26))], (y - 150) / 90.0)
        img.rows[y][:] = bytes(int(c) for c in colour) * WIDTH
    for _ in range(60):
        x, y = rng.randrange(WIDTH), rng.randrange(140)
        level = rng.randrange(150, 255)
        img.put(x, y, (level, level, min(255, level + 20)))
    for y in range(150, HEIGHT, 6):
        for x in range(rng.randrange(8), WIDTH, 23):
            img.blend(x, y, (90, 120, 170), 0.5)
    for x in range(150, WIDTH):
        top = 150 - int(26 * math.sin((x - 150) / 170.0 * math.pi / 1.2))
        for y in range(top, HEIGHT):
            img.put(x, y, (14, 16, 22))
    for y in range(LAMP[1] - 2, 142):
        half = 5 + (y - LAMP[1]) // 8
        for x in range(LAMP[0] - half, LAMP[0] + half + 1):
            img.put(x, y, (200, 196, 186) if (y // 9) % 2 else (150, 40, 40))
    return img


def _frame(m, backdrop, f):
    """The backdrop with the beam at frame f: a soft wedge from the lamp
    turning from the left horizon over the top to the right."""
    img = m.Image(WIDTH, HEIGHT)
    img.rows = [bytearray(r) for r in backdrop.rows]
    angle = math.pi + math.pi * (f + 0.5) / FRAMES
    lx, ly = LAMP
    for y in range(BAND):
        for x in range(WIDTH):
            dx, dy = x - lx, y - ly
            if dx == 0 and dy == 0:
                continue
            off = abs((math.atan2(dy, dx) - angle + math.pi) % (2 * math.pi) - math.pi)
            if off < 0.12:
                img.blend(x, y, (255, 240, 190), 0.55 * (1 - off / 0.12))
    for y in range(ly - 4, ly + 4):
        for x in range(lx - 4, lx + 5):
            img.blend(x, y, (255, 250, 220), 0.9)
    return img


def _band(m, img):
    out = m.Image(WIDTH, BAND)
    out.rows = [bytearray(r) for r in img.rows[:BAND]]
    return out


def _sound(m):
    seconds = FRAMES / 15.0 + 0.1
    sea = m.lowpass(m.noise(seconds, 31), 0.04)
    swell = [s * (0.5 + 0.5 * math.sin(2 * math.pi * i / m.RATE / 2.2)) for i, s in enumerate(sea)]
    out = m.normalise(swell, 0.25)
    bell = m.tone(523.25, 1.6, 0.6, harmonics=((1, 1.0), (2.76, 0.35), (5.4, 0.12)))
    m.add(out, bell, 0.3, 0.5)
    m.add(out, bell, 1.5, 0.35)
    return m.normalise(out, 0.8)


def make(m):
    folder = os.path.join(m.ROOT, "movies", "BEAM.anim")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    backdrop = _backdrop(m)
    lines = ["# The lighthouse's beam sweeping the night sky.",
             "period %d" % PERIOD]
    for f in range(FRAMES):
        if f in RESYNC_FRAMES:
            lines.append("resync")
            continue
        img = _frame(m, backdrop, f)
        name = "f%02d.jpg" % f
        if f in KEY_FRAMES:
            img.save_jpeg(os.path.join(folder, name), quality=80)
            lines.append("key " + name)
        else:
            _band(m, img).save_jpeg(os.path.join(folder, name), quality=72)
            lines.append("partial 0 0 " + name)
    with open(os.path.join(folder, "frames.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    m.save_wav(os.path.join(folder, "sound.wav"), _sound(m), bits=8)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_assets
    make(make_assets)
