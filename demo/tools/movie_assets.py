"""The demo's movie: four seconds of the lighthouse at night, its beam
sweeping over the sea, with the sound of the waves and a far foghorn.

Called from make_assets.py (`movie_assets.make(ROOT)`), or alone:
`python3 demo/tools/movie_assets.py`. The frames and the sound are drawn
here and encoded by the `ffmpeg` command to VP8 and Vorbis in WebM.

A thin bar along the bottom grows by one step a frame (frame i lights
columns 0 .. 4 * i + 3), so the tests can tell which frame is on show.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 480, 270
FPS = 25
FRAMES = 100
RATE = 22050
NAME = "lighthouse.webm"

HORIZON = 170
TOWER_X = 330            # centre of the lamp
LAMP_Y = 74
BAR_TOP = HEIGHT - 6     # the frame counter bar: its rows and step
BAR_STEP = 4
CAPE = (14, 18, 20)


def sky_row(y):
    t = y / HORIZON
    return (int(8 + 22 * t), int(12 + 30 * t), int(40 + 50 * t))


def background():
    """The still picture: sky, stars, sea, the cape and the tower."""
    rnd = random.Random(7)
    rows = []
    for y in range(HEIGHT):
        if y < HORIZON:
            row = [sky_row(y)] * WIDTH
        else:
            d = (y - HORIZON) / (HEIGHT - HORIZON)
            row = [(int(6 + 10 * d), int(16 + 20 * d), int(34 + 24 * d))] * WIDTH
        rows.append(list(row))
    for _ in range(70):
        x, y = rnd.randrange(WIDTH), rnd.randrange(HORIZON - 20)
        b = rnd.randrange(150, 255)
        rows[y][x] = (b, b, min(255, b + 20))
    # The cape: a dark slope under the tower.
    for y in range(120, HEIGHT):
        for x in range(250, WIDTH):
            if y > HORIZON - 6 + (WIDTH - x) * 0.12 - (x - 250) * 0.05 and y > 150:
                rows[y][x] = CAPE
    # The tower, narrowing upwards, with the lamp room on top.
    for y in range(LAMP_Y + 8, 162):
        half = 7 + (y - LAMP_Y) * 0.08
        for x in range(int(TOWER_X - half), int(TOWER_X + half) + 1):
            stripe = ((y - LAMP_Y) // 14) % 2
            rows[y][x] = (200, 196, 186) if stripe else (150, 48, 40)
    for y in range(LAMP_Y - 8, LAMP_Y + 8):
        for x in range(TOWER_X - 8, TOWER_X + 9):
            rows[y][x] = (40, 44, 46)
    return rows


def beam_gain(x, y, angle):
    """How much of the beam reaches (x, y) when it points at `angle`."""
    dx, dy = x - TOWER_X, y - LAMP_Y
    dist = math.hypot(dx, dy)
    if dist < 1:
        return 1.0
    off = math.atan2(dy, dx) - angle
    off = (off + math.pi) % (2 * math.pi) - math.pi
    width = 0.10 + 6.0 / dist
    if abs(off) > width:
        return 0.0
    # The beam seen from the side: strong near the lamp, fading far off; it
    # shows most when it points across the picture.
    side = abs(math.cos(angle))
    return (1 - abs(off) / width) * max(0.0, 1 - dist / 420) * (0.35 + 0.65 * side)


def frame(still, i):
    t = i / FPS
    angle = math.pi + t * (2 * math.pi / 3.2)  # one turn in 3.2 s, from the left
    rows = []
    for y in range(HEIGHT):
        src = still[y]
        out = bytearray(WIDTH * 3)
        sea = y >= HORIZON
        for x in range(WIDTH):
            r, g, b = src[x]
            if sea and src[x] != CAPE:
                w = math.sin(x * 0.09 + y * 0.7 - t * 3.0) * math.sin(y * 0.31 + t * 1.3)
                if w > 0.75:
                    r, g, b = r + 30, g + 38, b + 46
            gain = beam_gain(x, y, angle) if y < 200 else 0.0
            if gain > 0:
                r = r + (255 - r) * gain * 0.8
                g = g + (244 - g) * gain * 0.8
                b = b + (196 - b) * gain * 0.7
            out[3 * x:3 * x + 3] = bytes((min(255, int(r)), min(255, int(g)), min(255, int(b))))
        rows.append(out)
    # The lamp itself, brightest while the beam faces the viewer.
    glow = int(160 + 95 * max(0.0, -math.sin(angle)))
    for y in range(LAMP_Y - 5, LAMP_Y + 5):
        for x in range(TOWER_X - 5, TOWER_X + 6):
            rows[y][3 * x:3 * x + 3] = bytes((255, 250, glow))
    # The frame counter along the bottom.
    lit = BAR_STEP * i + BAR_STEP - 1
    for y in range(BAR_TOP, HEIGHT):
        for x in range(WIDTH):
            rows[y][3 * x:3 * x + 3] = b"\xf0\xf0\xf0" if x <= lit else b"\x00\x00\x00"
    return b"".join(rows)


def sound():
    """Waves (filtered noise that swells and falls) and a foghorn at 1.5 s."""
    rnd = random.Random(11)
    total = RATE * FRAMES // FPS
    samples = []
    low = 0.0
    for n in range(total):
        t = n / RATE
        low = low * 0.985 + rnd.uniform(-1, 1) * 0.015
        swell = 0.5 + 0.5 * math.sin(2 * math.pi * t / 2.6)
        v = low * 9000 * (0.3 + 0.7 * swell)
        if 1.5 <= t < 3.1:
            env = min(1.0, (t - 1.5) / 0.2, (3.1 - t) / 0.4)
            v += env * 2600 * (math.sin(2 * math.pi * 110 * t) + 0.4 * math.sin(2 * math.pi * 220 * t))
        samples.append(max(-32767, min(32767, int(v))))
    return struct.pack("<%dh" % len(samples), *samples)


def make(root):
    if shutil.which("ffmpeg") is None:
        sys.exit("movie_assets: the ffmpeg command is needed (apt-get install ffmpeg)")
    out_dir = os.path.join(root, "movies")
    os.makedirs(out_dir, exist_ok=True)
    still = background()
    with tempfile.TemporaryDirectory() as tmp:
        video = os.path.join(tmp, "frames.rgb")
        audio = os.path.join(tmp, "sound.pcm")
        with open(video, "wb") as f:
            for i in range(FRAMES):
                f.write(frame(still, i))
        with open(audio, "wb") as f:
            f.write(sound())
        subprocess.run(
            ["ffmpeg", "-v", "error", "-y",
             "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "%dx%d" % (WIDTH, HEIGHT), "-r", str(FPS),
             "-i", video,
             "-f", "s16le", "-ar", str(RATE), "-ac", "1", "-i", audio,
             "-c:v", "libvpx", "-b:v", "600k", "-crf", "10", "-g", str(FPS), "-threads", "1",
             "-pix_fmt", "yuv420p",
             "-c:a", "libvorbis", "-q:a", "2",
             "-bitexact", "-map_metadata", "-1",
             os.path.join(out_dir, NAME)],
            check=True)


if __name__ == "__main__":
    make(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
