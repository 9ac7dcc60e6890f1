#!/usr/bin/env python3
"""Makes the demo game's pictures and sounds from nothing but code.

Everything the demo shows or plays is drawn or synthesised here, with the
Python 3 standard library only, and the results are committed so that the
build needs none of this. Run it again after changing a drawing or a sound:

    python3 demo/tools/make_assets.py

Two finishing steps use outside encoders at authoring time only: `cjpeg`
(Debian package libjpeg-turbo-progs) turns the two JPEG backgrounds into
baseline JPEG, and `oggenc` (vorbis-tools) turns the voices into Ogg Vorbis.
Random choices come from fixed seeds, so a second run gives the same pixels
and samples.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

import config_assets
import rolls_assets
import kaiso_assets
import layerfx_assets
import viewer_assets
import blockfx_assets
import movie_assets
import anim_assets

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURES = os.path.join(ROOT, "pictures")
SOUNDS = os.path.join(ROOT, "sounds")
RATE = 22050

# ---------------------------------------------------------------- files


def png_bytes(width, height, rows):
    """A 24-bit RGB PNG; `rows` is a list of bytearrays of width * 3 (R, G, B)."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    prev = bytearray(width * 3)
    for row in rows:
        # Per row, the cheaper of the "none", "sub" and "up" filters.
        sub = bytearray((row[i] - (row[i - 3] if i >= 3 else 0)) & 255 for i in range(len(row)))
        up = bytearray((row[i] - prev[i]) & 255 for i in range(len(row)))
        cost = lambda data: sum(b if b < 128 else 256 - b for b in data)
        best = min(((0, row), (1, sub), (2, up)), key=lambda c: cost(c[1]))
        raw.append(best[0])
        raw += best[1]
        prev = row
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


class Image:
    """RGB pixels, rows from the top."""

    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width, self.height = width, height
        self.rows = [bytearray(bytes(colour) * width) for _ in range(height)]

    def put(self, x, y, rgb):
        if 0 <= x < self.width and 0 <= y < self.height:
            r, g, b = rgb
            self.rows[y][3 * x:3 * x + 3] = bytes((clamp(r), clamp(g), clamp(b)))

    def get(self, x, y):
        p = self.rows[y]
        return p[3 * x], p[3 * x + 1], p[3 * x + 2]

    def blend(self, x, y, rgb, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            old = self.get(x, y)
            a = min(1.0, alpha)
            self.put(x, y, tuple(o + (n - o) * a for o, n in zip(old, rgb)))

    def paste(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                self.put(ox + x, oy + y, other.get(x, y))

    def save_png(self, path):
        with open(path, "wb") as f:
            f.write(png_bytes(self.width, self.height, self.rows))

    def save_jpeg(self, path, quality=88):
        """Baseline JPEG through cjpeg (authoring time only)."""
        with tempfile.TemporaryDirectory() as tmp:
            ppm = os.path.join(tmp, "picture.ppm")
            with open(ppm, "wb") as f:
                f.write(b"P6 %d %d 255\n" % (self.width, self.height))
                for row in self.rows:
                    f.write(row)
            with open(path, "wb") as out:
                subprocess.run(["cjpeg", "-quality", str(quality), "-baseline", "-optimize", ppm],
                               stdout=out, check=True)


def stacked(colour, mask):
    """Colour picture over its mask picture, as the window pictures keep them."""
    out = Image(colour.width, colour.height * 2)
    out.rows = [bytearray(r) for r in colour.rows] + [bytearray(r) for r in mask.rows]
    return out


def wav_bytes(samples, channels=1, rate=RATE, bits=16, loop_start=None):
    """A PCM WAV; samples are floats in -1..1, interleaved for stereo. With
    `loop_start` a "smpl" chunk holds one forward loop from that frame."""
    if bits == 16:
        data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples)
    else:
        data = bytes(int(round(max(-1.0, min(1.0, s)) * 127)) + 128 for s in samples)
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if loop_start is not None:
        frames = len(samples) // channels
        smpl = struct.pack("<9I", 0, 0, 1000000000 // rate, 60, 0, 0, 0, 1, 0)
        smpl += struct.pack("<6I", 0, 0, loop_start, frames - 1, 0, 0)
        chunks += b"smpl" + struct.pack("<I", len(smpl)) + smpl
    chunks += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def save_wav(path, samples, **options):
    with open(path, "wb") as f:
        f.write(wav_bytes(samples, **options))


def save_ogg(path, samples, serial):
    """Ogg Vorbis through oggenc (authoring time only)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "voice.wav")
        save_wav(wav, samples)
        subprocess.run(["oggenc", "-Q", "-q", "2", "--serial", str(serial), "-o", path, wav], check=True)


# ---------------------------------------------------------------- drawing helpers


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def gradient(stops, t):
    """Colour at t (0..1) along [(position, colour), ...]."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0))
    return stops[-1][1]


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


class ValueNoise:
    """Smooth 2-D noise in 0..1 from a grid of random values."""

    def __init__(self, seed, cell):
        self.rng = random.Random(seed)
        self.cell = cell
        self.grid = {}

    def _at(self, i, j):
        key = (i, j)
        if key not in self.grid:
            self.grid[key] = self.rng.random()
        return self.grid[key]

    def __call__(self, x, y):
        fx, fy = x / self.cell, y / self.cell
        i, j = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - i, fy - j
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = self._at(i, j) + (self._at(i + 1, j) - self._at(i, j)) * tx
        bottom = self._at(i, j + 1) + (self._at(i + 1, j + 1) - self._at(i, j + 1)) * tx
        return top + (bottom - top) * ty


def in_polygon(x, y, points):
    inside = False
    n = len(points)
    for k in range(n):
        x0, y0 = points[k]
        x1, y1 = points[(k + 1) % n]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def in_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rounded_rect_coverage(x, y, left, top, right, bottom, radius):
    """About 1 inside the rounded rectangle, 0 outside, soft over one pixel."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    d = math.hypot(x - cx, y - cy) - radius
    return max(0.0, min(1.0, 0.5 - d))


# ---------------------------------------------------------------- the cape scenes

HORIZON = 372
CLIFF = [(452, 600), (470, 540), (488, 500), (512, 448), (528, 410), (550, 372), (570, 340), (596, 320),
         (626, 302), (668, 296), (704, 304), (742, 292), (782, 298), (800, 296), (800, 600)]
TOWER = [(636, 302), (642, 176), (672, 176), (678, 302)]


def lighthouse_parts(x, y):
    """Which part of the lighthouse silhouette a point is in, or None."""
    if in_polygon(x, y, TOWER):
        return "tower"
    if 634 <= x <= 680 and 170 <= y < 177:
        return "gallery"
    if 644 <= x <= 670 and 146 <= y < 170:
        return "lantern"
    if in_polygon(x, y, [(640, 147), (657, 128), (674, 147)]):
        return "roof"
    return None


def cape_scene(night):
    img = Image(800, 600)
    clouds = ValueNoise(11, 90)
    fine = ValueNoise(12, 23)
    waves = ValueNoise(13, 40)
    stars = random.Random(14)
    sun = (300, HORIZON + 4) if not night else (170, 110)
    sky_stops = ([(0.0, (24, 30, 78)), (0.45, (112, 66, 124)), (0.78, (236, 124, 84)), (1.0, (255, 196, 128))]
                 if not night else [(0.0, (4, 8, 26)), (0.7, (14, 28, 62)), (1.0, (34, 52, 92))])
    sea_stops = ([(0.0, (206, 118, 96)), (0.25, (104, 72, 108)), (1.0, (22, 30, 66))]
                 if not night else [(0.0, (24, 38, 70)), (1.0, (4, 10, 24))])
    for y in range(600):
        row_sea = y >= HORIZON
        for x in range(800):
            if not row_sea:
                c = gradient(sky_stops, y / HORIZON)
                d = math.hypot(x - sun[0], y - sun[1])
                if night:
                    c = mix(c, (250, 248, 226), 1.0 if d < 26 else 0.35 * math.exp(-(d - 26) / 40))
                else:
                    band = smoothstep(0.58, 0.72, clouds(x, y * 3.2) * 0.8 + fine(x, y * 2) * 0.3)
                    lit = mix((150, 70, 110), (255, 150, 120), y / HORIZON)
                    c = mix(c, lit, band * 0.75 * smoothstep(60, 200, y) * smoothstep(60, 160, d))
                    c = mix(c, (255, 226, 160), 1.0 if d < 44 else 0.55 * math.exp(-(d - 44) / 70))
            else:
                t = (y - HORIZON) / (600 - HORIZON)
                c = gradient(sea_stops, t)
                spread = 18 + 170 * t
                path = math.exp(-((x - sun[0]) / spread) ** 2)
                ripple = math.sin(y * 1.3 + waves(x, y * 6) * 9)
                glint = (255, 210, 150) if not night else (200, 210, 230)
                c = mix(c, glint, max(0.0, ripple) * path * (0.75 if not night else 0.5))
                c = mix(c, (0, 0, 0), 0.12 * max(0.0, math.sin(y * 0.9 + fine(x, y) * 6)))
            img.put(x, y, c)
    if night:
        for _ in range(260):
            x, y = stars.randrange(800), stars.randrange(HORIZON - 40)
            level = stars.random()
            img.blend(x, y, (255, 255, 240), 0.3 + 0.7 * level)
    draw_cape(img, night)
    return img


def draw_cape(img, night):
    rock = (30, 22, 40) if not night else (8, 10, 20)
    grain = ValueNoise(21, 5)
    ledges = ValueNoise(22, 30)
    for y in range(120, 600):
        for x in range(440, 800):
            part = lighthouse_parts(x, y)
            if in_polygon(x, y, CLIFF):
                shade = 0.25 * grain(x, y) + 0.2 * smoothstep(0.55, 0.7, ledges(x * 0.6, y * 1.8))
                c = mix(rock, (0, 0, 0), shade)
                if not night:
                    rim = max(0.0, 1.0 - (x - 452 - (600 - y) * 0.55) / 18.0) if x < 640 else 0.0
                    c = mix(c, (120, 64, 70), 0.5 * min(1.0, rim))
                img.put(x, y, c)
            elif part:
                shade = {"tower": 1.0, "gallery": 0.8, "lantern": 0.7, "roof": 0.9}[part]
                base = (44, 34, 52) if not night else (18, 20, 34)
                if part == "tower" and not night and x < 652:
                    base = (70, 50, 66)  # the sunward side
                if part == "lantern" and night:
                    base = (255, 236, 150)
                img.put(x, y, tuple(v * shade if part != "lantern" or not night else v for v in base))
    if night:
        # The lamp's glow and a beam swept out over the sea.
        for y in range(0, HORIZON):
            for x in range(0, 800):
                d = math.hypot(x - 657, y - 158)
                glow = 0.8 * math.exp(-d / 26)
                if x < 657:
                    spread = abs(y - 158 - (x - 657) * 0.05) / max(1.0, (657 - x) * 0.07)
                    glow += 0.3 * math.exp(-spread * spread) * math.exp(-(657 - x) / 700)
                if glow > 0.01 and lighthouse_parts(x, y) != "lantern":
                    img.blend(x, y, (255, 236, 170), glow)


# ---------------------------------------------------------------- the room


def room_scene():
    img = Image(800, 600)
    floor_noise = ValueNoise(31, 9)
    window = (90, 96, 330, 336)
    sea_view = cape_scene(False)
    for y in range(600):
        for x in range(800):
            if y < 430:
                c = (206, 186, 160) if (x // 24) % 2 == 0 else (200, 180, 154)
                c = mix(c, (120, 100, 110), 0.35 * (1 - y / 430))
            elif y < 440:
                c = (96, 64, 44)
            else:
                plank = (y - 440) // 34
                c = mix((150, 100, 64), (128, 84, 52), ((plank * 7) % 5) / 5)
                c = mix(c, (100, 66, 40), floor_noise(x * 0.25, y * 3) * 0.4)
                if (y - 440) % 34 == 0 or (x + plank * 131) % 260 == 0:
                    c = (84, 54, 34)
            img.put(x, y, c)
    # The window with the evening sea in it, its frame and its curtains.
    left, top, right, bottom = window
    for y in range(top, bottom):
        for x in range(left, right):
            sx = 150 + (x - left) * 2
            sy = 200 + (y - top) * 3 // 4
            img.put(x, y, sea_view.get(min(799, sx), min(599, sy)))
    for y in range(top - 10, bottom + 10):
        for x in range(left - 10, right + 10):
            in_glass = left <= x < right and top <= y < bottom
            cross = abs(x - (left + right) // 2) < 4 or abs(y - (top + bottom) // 2) < 4
            if not in_glass or cross:
                img.put(x, y, (112, 76, 50) if not in_glass else (124, 86, 58))
    for y in range(70, 372):
        for x in list(range(40, 110)) + list(range(312, 382)):
            fold = 0.5 + 0.5 * math.sin((x % 70) * 0.28)
            img.put(x, y, mix((120, 44, 48), (176, 76, 70), fold))
    # The desk and the letter on it.
    for y in range(396, 600):
        for x in range(470, 780):
            if y < 416:
                img.put(x, y, (118, 78, 48) if y > 398 else (150, 104, 66))
            elif 484 <= x < 504 or 746 <= x < 766:
                img.put(x, y, (96, 62, 38))
    for y in range(366, 398):
        for x in range(560, 650):
            paper = (242, 236, 220)
            flap = abs((x - 605) * 0.36) + 366 >= y - 1 and abs((x - 605) * 0.36) + 366 <= y + 1
            c = (196, 184, 166) if flap else paper
            if 626 <= x < 642 and 370 <= y < 388:
                c = (196, 52, 58) if (x + y) % 5 else (230, 120, 120)
            img.put(x, y, c)
    # A lamp's warm light over everything.
    for y in range(600):
        for x in range(800):
            d = math.hypot(x - 700, y - 300)
            img.blend(x, y, (255, 200, 140), 0.22 * math.exp(-d / 260))
    return img


# ---------------------------------------------------------------- characters


class Figure:
    """A character drawn from shapes; `at(x, y)` gives a colour or None."""

    def __init__(self, width, height, parts):
        self.width, self.height, self.parts = width, height, parts

    def at(self, x, y):
        colour = None
        for test, paint in self.parts:  # later parts lie on top
            if test(x, y):
                colour = paint(x, y) if callable(paint) else paint
        return colour

    def pictures(self):
        """Colour picture (black outside) and grey mask, edges from 3 x 3 samples."""
        colour = Image(self.width, self.height)
        mask = Image(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                c = self.at(x + 0.5, y + 0.5)
                if c is not None:
                    colour.put(x, y, c)
                near_edge = any(self.at(x + dx, y + dy) is None for dx in (0, 1) for dy in (0, 1))
                if c is not None and not near_edge:
                    mask.put(x, y, (255, 255, 255))
                    continue
                samples = [self.at(x + (i + 0.5) / 3, y + (j + 0.5) / 3) for i in range(3) for j in range(3)]
                inside = [s for s in samples if s is not None]
                if inside and c is None:
                    colour.put(x, y, inside[0])
                level = len(inside) * 255 // 9
                mask.put(x, y, (level, level, level))
        return colour, mask


def toko(smile):
    cx = 150
    skin, hair = (250, 226, 208), (46, 34, 48)
    hair_light = lambda x, y: mix(hair, (84, 64, 90), 0.2 + 0.2 * math.sin(x * 0.12))
    cardigan, collar, ribbon = (52, 62, 104), (238, 238, 244), (196, 54, 66)

    def body(x, y):
        half = 58 + (y - 250) * 0.22
        shoulder = y >= 250 + max(0.0, (abs(x - cx) - 40)) * 0.45
        return shoulder and abs(x - cx) <= half and y < 600

    def eye(ex):
        if smile:
            return lambda x, y: abs(y - (186 - 0.05 * (x - ex) ** 2)) < 1.6 and abs(x - ex) < 8
        return lambda x, y: in_ellipse(x, y, ex, 184, 6.5, 9)

    parts = [
        (lambda x, y: in_ellipse(x, y, cx, 168, 68, 78) or (abs(x - cx) < 64 - (y - 170) * 0.08 and 168 <= y < 380),
         hair_light),
        (lambda x, y: abs(x - cx) < 14 and 222 <= y < 262, skin),
        (body, lambda x, y: cardigan if abs(x - cx) < 40 + (y - 250) * 0.12 else mix(cardigan, (0, 0, 0), 0.18)),
        (lambda x, y: in_polygon(x, y, [(cx - 46, 252), (cx + 46, 252), (cx, 330)]), collar),
        (lambda x, y: in_polygon(x, y, [(cx - 16, 300), (cx + 16, 300), (cx + 24, 336), (cx, 318), (cx - 24, 336)]),
         ribbon),
        (lambda x, y: in_ellipse(x, y, cx, 176, 52, 60), skin),
        (lambda x, y: in_ellipse(x, y, cx, 162, 58, 56) and y < 150 + 11 * abs(math.sin((x - cx) * 0.16)), hair),
        (eye(cx - 22), (58, 64, 116)),
        (eye(cx + 22), (58, 64, 116)),
        (lambda x, y: not smile and in_ellipse(x, y, cx - 24, 181, 2.2, 2.6), (255, 255, 255)),
        (lambda x, y: not smile and in_ellipse(x, y, cx + 20, 181, 2.2, 2.6), (255, 255, 255)),
        (lambda x, y: in_ellipse(x, y, cx - 30, 202, 9, 4) or in_ellipse(x, y, cx + 30, 202, 9, 4),
         (246, 186, 184)),
        (lambda x, y: abs(y - (212 + (0.03 if smile else 0.012) * (x - cx) ** 2 * -1 + (4 if smile else 0)))
         < 1.3 and abs(x - cx) < (9 if smile else 6), (170, 80, 86)),
    ]
    return Figure(300, 600, parts)


def postman():
    cx = 150
    skin, hair = (236, 204, 176), (84, 60, 44)
    uniform, cap, bag = (40, 56, 96), (30, 44, 80), (140, 96, 54)

    def body(x, y):
        half = 70 + (y - 262) * 0.16
        return y >= 262 + max(0.0, abs(x - cx) - 46) * 0.5 and abs(x - cx) <= half and y < 600

    parts = [
        (lambda x, y: in_ellipse(x, y, cx, 184, 50, 58), hair),
        (lambda x, y: abs(x - cx) < 16 and 228 <= y < 272, skin),
        (body, uniform),
        (lambda x, y: abs((y - 262) - (x - (cx - 60)) * 1.2) < 9 and body(x, y) and y < 440, bag),
        (lambda x, y: in_polygon(x, y, [(cx + 20, 430), (cx + 96, 430), (cx + 92, 520), (cx + 24, 520)]), bag),
        (lambda x, y: in_polygon(x, y, [(cx + 36, 444), (cx + 80, 444), (cx + 58, 470)]), (120, 80, 44)),
        (lambda x, y: in_ellipse(x, y, cx, 196, 46, 54), skin),
        (lambda x, y: in_ellipse(x, y, cx, 150, 56, 30) and y < 158, cap),
        (lambda x, y: in_ellipse(x, y, cx + 10, 160, 56, 9), (22, 30, 56)),
        (lambda x, y: abs(x - cx) < 9 and 136 <= y < 148, (210, 60, 60)),
        (lambda x, y: in_ellipse(x, y, cx - 18, 198, 4.5, 5.5) or in_ellipse(x, y, cx + 18, 198, 4.5, 5.5),
         (40, 36, 44)),
        (lambda x, y: abs(y - (226 - 0.02 * (x - cx) ** 2)) < 1.4 and abs(x - cx) < 11, (150, 80, 70)),
        (lambda x, y: in_ellipse(x, y, cx + 4, 212, 4, 6), (220, 184, 156)),
    ]
    return Figure(300, 600, parts)


# ---------------------------------------------------------------- system pictures


def side_by_side(colour, mask):
    """Colour picture left of its mask picture, as the log viewer keeps them."""
    out = Image(colour.width * 2, colour.height)
    out.rows = [bytearray(c) + bytearray(m) for c, m in zip(colour.rows, mask.rows)]
    return out


def log_bar_pictures():
    """The log viewer's scroll bar: its track, thumb and the two buttons."""
    def piece(w, h, fill, edge, radius, arrow=0):
        colour, mask = Image(w, h), Image(w, h)
        for y in range(h):
            for x in range(w):
                outer = rounded_rect_coverage(x + 0.5, y + 0.5, 1, 1, w - 1, h - 1, radius)
                inner = rounded_rect_coverage(x + 0.5, y + 0.5, 3, 3, w - 3, h - 3, max(1, radius - 2))
                c = mix(fill, edge, outer - inner)
                if arrow:
                    # A triangle pointing up (1) or down (-1).
                    ty = (y - h / 2) * arrow
                    if abs(x + 0.5 - w / 2) < (ty + 6) * 0.8 and -6 < ty < 5:
                        c = edge
                colour.put(x, y, c)
                mask.put(x, y, ((200 * inner + 250 * (outer - inner)),) * 3)
        return side_by_side(colour, mask)
    dark, light = (22, 34, 64), (200, 212, 234)
    warm, warm_edge = (176, 104, 56), (255, 232, 184)
    return {
        "sys_bl_bar": piece(32, 420, (12, 20, 40), (90, 104, 140), 12),
        "sys_bl_cur": piece(32, 48, (70, 96, 150), light, 10),
        "sys_bl_up1": piece(32, 30, dark, light, 8, 1),
        "sys_bl_up2": piece(32, 30, warm, warm_edge, 8, 1),
        "sys_bl_down1": piece(32, 30, dark, light, 8, -1),
        "sys_bl_down2": piece(32, 30, warm, warm_edge, 8, -1),
    }


def voice_icon(lit):
    """The log viewer's replay mark: a small speaker, colour over mask."""
    colour, mask = Image(24, 24), Image(24, 24)
    ink = (255, 226, 150) if lit else (200, 212, 234)
    for y in range(24):
        for x in range(24):
            px, py = x + 0.5, y + 0.5
            body = 4 <= px < 9 and 9 <= py < 15
            cone = 9 <= px < 14 and abs(py - 12) < (px - 9) * 0.9 + 3
            d = math.hypot(px - 12, py - 12)
            wave = 15 <= px and (abs(d - 6) < 0.9 or abs(d - 9.5) < 0.9) and abs(py - 12) < 6
            if body or cone or wave:
                colour.put(x, y, ink)
                mask.put(x, y, (255, 255, 255))
    return stacked(colour, mask)


def room_highlight():
    """The room with a warm glow: the click map's highlighted spots come from it."""
    img = room_scene()
    for y in range(img.height):
        for x in range(img.width):
            img.put(x, y, mix(img.get(x, y), (255, 236, 190), 0.3))
    return img


def message_window():
    """sys_tw (colour over opacity) and sys_tw1 (which bytes follow the tint)."""
    w, h = 800, 160
    colour, alpha, tint = Image(w, h), Image(w, h), Image(w, h)
    for y in range(h):
        for x in range(w):
            outer = rounded_rect_coverage(x + 0.5, y + 0.5, 8, 6, 792, 156, 14)
            inner = rounded_rect_coverage(x + 0.5, y + 0.5, 12, 10, 788, 152, 11)
            border = outer - inner
            body = mix((16, 32, 64), (30, 52, 92), y / h)
            c = mix(body, (214, 226, 246), border)
            colour.put(x, y, c)
            level = 150 * inner + 235 * border
            alpha.put(x, y, (level, level, level))
            tint.put(x, y, (255 * inner,) * 3)
    return stacked(colour, alpha), stacked(tint, tint)


def framed(w, h, fill, edge, body_alpha, radius):
    colour, mask = Image(w, h), Image(w, h)
    for y in range(h):
        for x in range(w):
            outer = rounded_rect_coverage(x + 0.5, y + 0.5, 1, 1, w - 1, h - 1, radius)
            inner = rounded_rect_coverage(x + 0.5, y + 0.5, 3, 3, w - 3, h - 3, radius - 2)
            colour.put(x, y, mix(mix(fill, edge, 0.25 * (1 - y / h)), edge, outer - inner))
            level = body_alpha * inner + 250 * (outer - inner)
            mask.put(x, y, (level,) * 3)
    return stacked(colour, mask)


def click_wait_icon():
    """Eight 24 x 24 frames of a pulsing light, masks below."""
    colour, mask = Image(192, 24), Image(192, 24)
    for f in range(8):
        radius = 4.5 + 3.0 * math.sin(math.pi * f / 8)
        for y in range(24):
            for x in range(24):
                d = math.hypot(x + 0.5 - 12, y + 0.5 - 12)
                core = max(0.0, min(1.0, radius - d + 0.5))
                halo = 0.6 * math.exp(-max(0.0, d - radius) / 2.5)
                colour.put(f * 24 + x, y, mix((255, 190, 90), (255, 246, 210), core))
                level = 255 * min(1.0, core + halo * (1 - core))
                mask.put(f * 24 + x, y, (level,) * 3)
    return stacked(colour, mask)


def gaiji():
    """A small lighthouse sign for the private character, white on black."""
    img = Image(24, 24)
    shapes = [
        lambda x, y: in_polygon(x, y, [(9, 22), (10, 10), (14, 10), (15, 22)]),
        lambda x, y: 8 <= x <= 16 and 8.5 <= y <= 10,
        lambda x, y: 10 <= x <= 14 and 5 <= y <= 8.5,
        lambda x, y: in_polygon(x, y, [(9.5, 5.2), (12, 2), (14.5, 5.2)]),
        lambda x, y: abs((y - 6.5) + (x - 9) * 0.3) < 0.7 and 2 <= x <= 9,
        lambda x, y: abs((y - 6.5) - (x - 15) * 0.3) < 0.7 and 15 <= x <= 22,
    ]
    for y in range(24):
        for x in range(24):
            hits = sum(any(s(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for s in shapes) for i in range(4) for j in range(4))
            img.put(x, y, (hits * 255 // 16,) * 3)
    return img


# ---------------------------------------------------------------- quick buttons and panel

LETTERS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "G": [".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
}


def label(img, text, cx, top, ink):
    """Capitals of a 5 x 7 pixel font, centred on cx, one pixel apart."""
    x = cx - (6 * len(text) - 1) // 2
    for ch in text:
        for dy, bits in enumerate(LETTERS[ch]):
            for dx, bit in enumerate(bits):
                if bit == "#":
                    img.put(x + dx, top + dy, ink)
        x += 6


# The quick buttons from the top of the 80 x 119 panel down, 17 rows each.
QUICK_LABELS = ["HIDE", "QSAVE", "QLOAD", "VOICE", "AUTO", "SKIP", "LOG"]
QUICK_LOOKS = [
    ((26, 38, 70), (150, 164, 196), (214, 226, 246)),   # normal: fill, edge, ink
    ((58, 84, 140), (214, 226, 246), (255, 255, 255)),  # hovered
    ((176, 104, 56), (255, 232, 184), (255, 248, 232)),  # pressed or on
]


def quick_button_looks():
    """sys_qbtn (the panel) and sys_qbtn2 (normal, hovered and pressed looks
    119 rows apart, each with its mask 78 pixels to the right)."""
    panel = Image(80, 119)
    for y in range(119):
        for x in range(80):
            card = rounded_rect_coverage(x + 0.5, y + 0.5, 0, 0, 80, 119, 6)
            inner = rounded_rect_coverage(x + 0.5, y + 0.5, 1, 1, 79, 118, 5)
            panel.put(x, y, mix(mix((40, 52, 80), (214, 226, 246), card - inner), (12, 20, 40), inner))
    looks = Image(158, 3 * 119)
    for look, (fill, edge, ink) in enumerate(QUICK_LOOKS):
        face = Image(80, 119)
        cover = [[0.0] * 80 for _ in range(119)]
        for b, text in enumerate(QUICK_LABELS):
            top = 17 * b
            for y in range(top, top + 17):
                for x in range(80):
                    outer = rounded_rect_coverage(x + 0.5, y + 0.5, 3, top + 1, 77, top + 16, 4)
                    inner = rounded_rect_coverage(x + 0.5, y + 0.5, 4, top + 2, 76, top + 15, 3)
                    face.put(x, y, mix(edge, mix(fill, edge, 0.2 * (1 - (y - top) / 17)), inner))
                    cover[y][x] = outer
            label(face, text, 40, top + 5, ink)
        # The mask of column x lies at x + 78, so columns 78 and 79 serve as the
        # colour of the last two columns and the mask of the first two: both
        # stay black, which keeps the button's edges clear of the overlap.
        for y in range(119):
            for x in range(80):
                if x < 78:
                    looks.put(x, 119 * look + y, face.get(x, y))
            for x in range(2, 78):
                looks.put(x + 78, 119 * look + y, (255 * cover[y][x],) * 3)
            for x in range(2):
                looks.put(x + 78, 119 * look + y, (0, 0, 0))
    for b, text in enumerate(QUICK_LABELS):
        label(panel, text, 40, 17 * b + 5, QUICK_LOOKS[0][2])
    return panel, looks


def auto_gauge():
    """sys_autobar (the gauge's track and arrows) and sys_auto (the fill whose
    mask block the engine cuts to the auto level), each colour left of mask."""
    w, h = 24, 125
    bar_colour, bar_mask = Image(w, h), Image(w, h)
    fill_colour, fill_mask = Image(w, h), Image(w, h)
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            track = rounded_rect_coverage(px, py, 3, 8, 21, 118, 4)
            inside = rounded_rect_coverage(px, py, 5, 10, 19, 116, 3)
            slower = in_polygon(px, py, [(6, 7), (12, 1), (18, 7)])
            faster = in_polygon(px, py, [(6, 118), (12, 124), (18, 118)])
            c = mix(mix((200, 212, 234), (12, 20, 40), inside), (255, 232, 184), 1.0 if slower or faster else 0.0)
            bar_colour.put(x, y, c)
            level = 255 * max(track, 1.0 if slower or faster else 0.0)
            bar_mask.put(x, y, (level,) * 3)
            fill_colour.put(x, y, gradient([(0.0, (255, 236, 170)), (1.0, (214, 120, 52))], (y - 8) / 110))
            fill_mask.put(x, y, (255 * inside,) * 3)
    return side_by_side(bar_colour, bar_mask), side_by_side(fill_colour, fill_mask)


def confirm_panel():
    """sys_panel and its yes (a circle) and no (a cross) buttons, plain and lit,
    each colour over mask."""
    w, h = 400, 160
    colour, mask = Image(w, h), Image(w, h)
    for y in range(h):
        for x in range(w):
            outer = rounded_rect_coverage(x + 0.5, y + 0.5, 1, 1, w - 1, h - 1, 16)
            inner = rounded_rect_coverage(x + 0.5, y + 0.5, 4, 4, w - 4, h - 4, 13)
            colour.put(x, y, mix((214, 226, 246), mix((30, 52, 92), (16, 32, 64), y / h), inner))
            mask.put(x, y, ((230 * inner + 250 * (outer - inner)),) * 3)
    panel = stacked(colour, mask)

    def button(mark, lit):
        bw, bh = 120, 44
        fill, edge = ((176, 104, 56), (255, 232, 184)) if lit else ((26, 38, 70), (200, 212, 234))
        c, m = Image(bw, bh), Image(bw, bh)
        for y in range(bh):
            for x in range(bw):
                px, py = x + 0.5, y + 0.5
                outer = rounded_rect_coverage(px, py, 1, 1, bw - 1, bh - 1, 10)
                inner = rounded_rect_coverage(px, py, 3, 3, bw - 3, bh - 3, 8)
                d = math.hypot(px - bw / 2, py - bh / 2)
                if mark == "yes":
                    ink = 1.0 if abs(d - 12) < 2.2 else 0.0
                else:
                    u, v = px - bw / 2, py - bh / 2
                    ink = 1.0 if (abs(u - v) < 2.6 or abs(u + v) < 2.6) and abs(u) < 11 and abs(v) < 11 else 0.0
                c.put(x, y, mix(mix(edge, fill, inner), edge, ink))
                m.put(x, y, ((235 * inner + 250 * (outer - inner)),) * 3)
        return stacked(c, m)

    return {
        "sys_panel": panel,
        "sys_panel_y1": button("yes", False),
        "sys_panel_y2": button("yes", True),
        "sys_panel_n1": button("no", False),
        "sys_panel_n2": button("no", True),
    }


def save_system_controls():
    """The quick buttons, the auto gauge and the yes/no panel."""
    panel, looks = quick_button_looks()
    panel.save_png(os.path.join(PICTURES, "sys_qbtn.png"))
    looks.save_png(os.path.join(PICTURES, "sys_qbtn2.png"))
    bar, marker = auto_gauge()
    bar.save_png(os.path.join(PICTURES, "sys_autobar.png"))
    marker.save_png(os.path.join(PICTURES, "sys_auto.png"))
    for name, picture in confirm_panel().items():
        picture.save_png(os.path.join(PICTURES, name + ".png"))


# ---------------------------------------------------------------- sounds


def tone(freq, seconds, decay, harmonics=((1, 1.0),), attack=0.005):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(env * sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics))
    return out


def add(into, sound, at, gain=1.0):
    start = int(at * RATE)
    if len(into) < start + len(sound):
        into.extend([0.0] * (start + len(sound) - len(into)))
    for i, s in enumerate(sound):
        into[start + i] += s * gain
    return into


def lowpass(samples, k):
    out, y = [], 0.0
    for s in samples:
        y += k * (s - y)
        out.append(y)
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def normalise(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def effects():
    bell = ((1, 1.0), (2.76, 0.5), (5.4, 0.25))
    sounds = {
        "SSE01": add(add([], tone(1319, 0.2, 0.06, bell), 0), tone(1760, 0.3, 0.09, bell), 0.07),
        "SSE02": tone(880, 0.45, 0.14, ((1, 1.0), (2, 0.3), (3, 0.1))),
        "SSE05": tone(660, 0.14, 0.04, ((1, 1.0), (2, 0.4))),
        "SSE06": tone(520, 0.14, 0.04, ((1, 1.0), (2, 0.4))),
        "SSE07": tone(990, 0.12, 0.03, ((1, 1.0), (3, 0.2))),
        "SSE09": tone(440, 0.16, 0.05, ((1, 1.0), (2, 0.2))),
    }
    knock = []
    for k, at in enumerate((0.0, 0.22, 0.44)):
        thump = [a + 0.4 * b for a, b in zip(tone(110 + 8 * k, 0.2, 0.035), lowpass(noise(0.2, 40 + k), 0.15))]
        add(knock, thump, at)
    sounds["SE_KNOCK"] = knock
    rustle = lowpass(noise(0.7, 50), 0.35)
    sounds["SE_PAPER"] = [s * (0.5 + 0.5 * math.sin(i / RATE * 37)) ** 2 * math.sin(math.pi * i / len(rustle))
                          for i, s in enumerate(rustle)]
    ring = ((1, 1.0), (1.47, 0.6), (2.09, 0.35), (2.56, 0.2))
    sounds["SE_BELL"] = add(add([], tone(2100, 0.5, 0.18, ring), 0), tone(2100, 0.6, 0.22, ring), 0.16)
    return {name: normalise(s, 0.8) for name, s in sounds.items()}


def waves_loop(seconds=3.0, fade=0.5):
    """Surf that loops without a seam: the tail is faded into the head."""
    n, f = int(seconds * RATE), int(fade * RATE)
    raw = lowpass(lowpass(noise(seconds + fade, 60), 0.08), 0.3)
    swell = [0.25 + 0.75 * math.sin(math.pi * i / n) ** 2 for i in range(n + f)]
    x = [s * w for s, w in zip(raw, swell)]
    out = x[:n]
    for i in range(f):
        w = i / f
        out[i] = x[i] * w + x[n + i] * (1 - w)
    return normalise(out, 0.6)


def note_freq(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def theme():
    """M01: two seconds of pad, then four bars of a music-box arpeggio that
    loop; tails that pass the end wrap round to the loop start."""
    intro, bar = 2.0, 2.0
    loop_len = 4 * bar
    total = int((intro + loop_len) * RATE)
    out = [0.0] * total
    chords = [(-9, -5, -2, 3), (-12, -9, -5, 0), (-16, -12, -9, -4), (-14, -10, -7, -2)]  # C Am F G (A4 = 0)
    for i in range(int(intro * RATE)):
        t = i / RATE
        env = math.sin(math.pi * t / intro) ** 2
        out[i] = 0.18 * env * sum(math.sin(2 * math.pi * note_freq(n - 12) * t) for n in chords[0])
    loop_start = int(intro * RATE)
    melody = [3, 7, 8, 7, 3, 0, 2, 3, 5, 3, 0, -2, 0, 2, 3, 2]
    for b, chord in enumerate(chords):
        events = [(b * bar + k * bar / 8, chord[k % 4] + (12 if k >= 4 else 0), 0.22) for k in range(8)]
        events += [(b * bar, chord[0] - 12, 0.35)]
        events += [(b * bar + m * bar / 4, melody[b * 4 + m] + 12, 0.2) for m in range(4)]
        for at, n, gain in events:
            sound = tone(note_freq(n), 1.6, 0.45, ((1, 1.0), (2, 0.25), (4, 0.06)))
            start = loop_start + int(at * RATE)
            for i, s in enumerate(sound):
                j = start + i
                if j >= total:
                    j = loop_start + (j - total) % int(loop_len * RATE)
                out[j] += s * gain
    return normalise(out, 0.7), loop_start


def night_theme():
    """M02, stereo: slow chords with high notes from either side; loops at 1 s."""
    seconds = 8.0
    n = int(seconds * RATE)
    left, right = [0.0] * n, [0.0] * n
    chords = [(-12, -9, -5), (-16, -12, -9), (-9, -5, -2), (-14, -10, -7)]  # Am F C G
    for i in range(n):
        t = i / RATE
        chord = chords[int(t // 2) % 4]
        env = 0.6 + 0.4 * math.sin(math.pi * (t % 2) / 2)
        v = 0.2 * env * sum(math.sin(2 * math.pi * note_freq(k) * t) for k in chord)
        left[i] += v
        right[i] += v
    rng = random.Random(70)
    for k in range(12):
        at = 0.3 + k * 0.64
        chord = chords[int(at // 2) % 4]
        sound = tone(note_freq(rng.choice(chord) + 24), 1.2, 0.35, ((1, 1.0), (2, 0.2)))
        pan = 0.2 if k % 2 else 0.8
        for i, s in enumerate(sound):
            j = int(at * RATE) + i
            if j >= n:
                j = int(1.0 * RATE) + (j - n) % (n - int(1.0 * RATE))
            left[j] += s * 0.3 * (1 - pan)
            right[j] += s * 0.3 * pan
    peak = max(max(abs(s) for s in left), max(abs(s) for s in right))
    frames = []
    for a, b in zip(left, right):
        frames += [a * 0.9 / peak, b * 0.9 / peak]
    return frames, int(1.0 * RATE)


def voice(syllables, pitch, seed):
    """A soft made-up voice: a pulse train through two vowel resonances."""
    vowels = {"a": (800, 1200), "i": (300, 2300), "u": (350, 1300), "e": (500, 1900), "o": (500, 900)}
    rng = random.Random(seed)
    out = []
    for k, v in enumerate(syllables):
        f1, f2 = vowels[v]
        length = int(RATE * (0.16 + 0.06 * rng.random()))
        phase = 0.0
        states = [[0.0, 0.0], [0.0, 0.0]]
        for i in range(length):
            t = i / length
            f0 = pitch * (1.0 + 0.08 * math.sin(math.pi * t) - 0.03 * k)
            phase += f0 / RATE
            source = 1.0 if phase % 1.0 < 0.08 else 0.0
            y = 0.0
            for state, (f, bw) in zip(states, ((f1, 90), (f2, 120))):
                r = math.exp(-math.pi * bw / RATE)
                c = 2 * r * math.cos(2 * math.pi * f / RATE)
                value = source + c * state[0] - r * r * state[1]
                state[1], state[0] = state[0], value
                y += value
            out.append(y * math.sin(math.pi * t) ** 0.5)
        out.extend([0.0] * int(RATE * 0.03))
    return normalise(out, 0.8)


# ---------------------------------------------------------------- main


def main():
    for tool in ("cjpeg", "oggenc"):
        if shutil.which(tool) is None:
            sys.exit("make_assets: %s is needed (apt-get install %s)" %
                     (tool, "libjpeg-turbo-progs" if tool == "cjpeg" else "vorbis-tools"))
    for folder in ("pictures", "sounds/se", "sounds/loop", "sounds/bgm", "sounds/voice"):
        os.makedirs(os.path.join(ROOT, folder), exist_ok=True)

    cape_scene(False).save_jpeg(os.path.join(PICTURES, "a_misaki.jpg"))
    cape_scene(True).save_jpeg(os.path.join(PICTURES, "a_yoru.jpg"))
    room_scene().save_png(os.path.join(PICTURES, "a_heya.png"))
    for name, figure in (("toko1", toko(False)), ("toko2", toko(True)), ("yubin1", postman())):
        colour, mask = figure.pictures()
        colour.save_png(os.path.join(PICTURES, "b" + name + ".png"))
        mask.save_png(os.path.join(PICTURES, "m" + name + ".png"))
    window, tint = message_window()
    window.save_png(os.path.join(PICTURES, "sys_tw.png"))
    tint.save_png(os.path.join(PICTURES, "sys_tw1.png"))
    framed(160, 38, (18, 30, 62), (214, 226, 246), 215, 10).save_png(os.path.join(PICTURES, "sys_np.png"))
    framed(480, 48, (26, 38, 70), (200, 212, 234), 205, 14).save_png(os.path.join(PICTURES, "sys_sw.png"))
    framed(480, 48, (176, 104, 56), (255, 232, 184), 225, 14).save_png(os.path.join(PICTURES, "sys_sw2.png"))
    framed(640, 48, (26, 38, 70), (200, 212, 234), 205, 14).save_png(os.path.join(PICTURES, "sys_sww.png"))
    framed(640, 48, (176, 104, 56), (255, 232, 184), 225, 14).save_png(os.path.join(PICTURES, "sys_sww2.png"))
    for name, picture in log_bar_pictures().items():
        picture.save_png(os.path.join(PICTURES, name + ".png"))
    voice_icon(False).save_png(os.path.join(PICTURES, "sys_bl_vr1.png"))
    voice_icon(True).save_png(os.path.join(PICTURES, "sys_bl_vr2.png"))
    room_highlight().save_png(os.path.join(PICTURES, "p_heya.png"))
    click_wait_icon().save_png(os.path.join(PICTURES, "sys_clickw.png"))
    gaiji().save_png(os.path.join(PICTURES, "sys_gaiji.png"))
    save_system_controls()
    rolls_assets.make(PICTURES)
    config_assets.save_config_screen(sys.modules[__name__])
    kaiso_assets.make_pictures(PICTURES)
    kaiso_assets.make_records(os.path.join(ROOT, "saves", "kaiso.dat"))
    viewer_assets.make(PICTURES, sys.modules[__name__])
    layerfx_assets.make(PICTURES, sys.modules[__name__])
    blockfx_assets.make(PICTURES, sys.modules[__name__])
    movie_assets.make(ROOT)
    anim_assets.make(sys.modules[__name__])

    for name, samples in effects().items():
        save_wav(os.path.join(SOUNDS, "se", name.lower() + ".wav"), samples)
    save_wav(os.path.join(SOUNDS, "loop", "se_nami.wav"), waves_loop())
    samples, loop = theme()
    save_wav(os.path.join(SOUNDS, "bgm", "m01.wav"), samples, loop_start=loop)
    samples, loop = night_theme()
    save_wav(os.path.join(SOUNDS, "bgm", "m02.wav"), samples, channels=2, bits=8, loop_start=loop)
    lines = {"t0001": "aoiea", "t0002": "iuaeo", "t0003": "oaiu", "t0004": "eaoiaue", "samplecv": "aiueo"}
    for serial, (name, syllables) in enumerate(sorted(lines.items()), start=1):
        save_ogg(os.path.join(SOUNDS, "voice", name + ".ogg"), voice(syllables, 250, serial), serial)

    total = 0
    for folder, _, files in os.walk(ROOT):
        for f in files:
            if f.endswith((".png", ".jpg", ".wav", ".ogg")):
                total += os.path.getsize(os.path.join(folder, f))
    print("make_assets: %d bytes of pictures and sounds" % total)


if __name__ == "__main__":
    main()
