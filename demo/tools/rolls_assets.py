"""The demo's map of the village, its place icons and action mark, and the
day plates of the day indicator.

Called from make_assets.py (`rolls_assets.make(PICTURES)`); it borrows the
picture helpers from there.
"""

import math
import os

# Extra capitals and digits of the 5 x 7 font, beside make_assets.LETTERS.
MORE_LETTERS = {
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}

# The places: icon position (top-left of the 72 x 72 square) and colours.
# Place 1 the post office, 2 the lighthouse (open after the cape route),
# 3 the house with the window.
PLACES = {
    1: ((380, 120), "POST", (196, 72, 56)),
    2: ((600, 250), "LIGHT", (236, 214, 120)),
    3: ((170, 170), "HOME", (120, 170, 110)),
}


def _font(m):
    letters = dict(m.LETTERS)
    letters.update(MORE_LETTERS)
    return letters


def _text(m, img, text, cx, top, ink, scale=1):
    letters = _font(m)
    x0 = cx - (6 * len(text) - 1) * scale // 2
    for i, ch in enumerate(text):
        for dy, bits in enumerate(letters[ch]):
            for dx, bit in enumerate(bits):
                if bit != "#":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        img.put(x0 + (6 * i + dx) * scale + sx, top + dy * scale + sy, ink)


def map_base(m, mood):
    """The village from above: sea to the south-east, the cape with its
    lighthouse, two roads. `mood` 0 day, 1 dusk, 2 night."""
    sky_tint = [(1.0, 1.0, 1.0), (1.0, 0.82, 0.7), (0.45, 0.5, 0.75)][mood]
    img = m.Image(800, 600)
    for y in range(600):
        row = img.rows[y]
        for x in range(800):
            coast = 470 + 90 * math.sin(x / 140.0) - 0.35 * x
            if y > coast + 260 or x > 640 + 40 * math.sin(y / 60.0):
                c = (64, 112, 168)  # sea
            else:
                c = (150, 178, 112)  # fields
                if abs(y - (300 + 0.25 * x)) < 7 or abs(x - (260 + 0.2 * y)) < 6:
                    c = (214, 196, 150)  # the roads
            r, g, b = (c[i] * sky_tint[i] for i in range(3))
            row[3 * x:3 * x + 3] = bytes((m.clamp(r), m.clamp(g), m.clamp(b)))
    # A frame and the title band.
    for y in range(600):
        for x in range(800):
            if x < 6 or x > 793 or y < 6 or y > 593:
                img.put(x, y, (60, 44, 30))
    for y in range(520, 566):
        for x in range(640, 780):
            img.blend(x, y, (250, 240, 220), 0.75 * m.rounded_rect_coverage(x + 0.5, y + 0.5, 640, 520, 780, 566, 8))
    _text(m, img, "MAP", 710, 557, (60, 44, 30), 1)
    return img


def place_icon(m, text, colour, lit):
    """A round badge with the place's name, 72 x 72, mask on the right."""
    colour_img = m.Image(72, 72)
    mask = m.Image(72, 72)
    fill = m.mix(colour, (255, 255, 255), 0.35) if lit else colour
    edge = (255, 250, 200) if lit else (40, 30, 20)
    for y in range(72):
        for x in range(72):
            d = math.hypot(x + 0.5 - 36, y + 0.5 - 36)
            cover = max(0.0, min(1.0, 33.5 - d))
            inner = max(0.0, min(1.0, 30.5 - d))
            colour_img.put(x, y, m.mix(edge, fill, inner))
            mask.put(x, y, (255 * cover,) * 3)
    _text(m, colour_img, text, 36, 32, _label_colour(fill) if lit else (20, 14, 10))
    return m.side_by_side(colour_img, mask)


def _label_colour(fill):
    """A lit badge's name: white on a dark fill, dark brown on a pale one, so
    that it stays readable whatever the place's colour."""
    r, g, b = fill
    return (255, 255, 255) if 0.299 * r + 0.587 * g + 0.114 * b < 170 else (60, 36, 10)


def action_mark(m):
    """One remaining action: a small lamp, 24 x 24, mask on the right."""
    colour_img = m.Image(24, 24)
    mask = m.Image(24, 24)
    for y in range(24):
        for x in range(24):
            d = math.hypot(x + 0.5 - 12, y + 0.5 - 12)
            colour_img.put(x, y, m.mix((255, 236, 150), (214, 140, 40), min(1.0, d / 10)))
            mask.put(x, y, (255 * max(0.0, min(1.0, 10.5 - d)),) * 3)
    return m.side_by_side(colour_img, mask)


def day_plate(m, text):
    """The day indicator: a dark plate with the time of day, 120 x 36, its
    mask below it."""
    colour_img = m.Image(120, 36)
    mask = m.Image(120, 36)
    for y in range(36):
        for x in range(120):
            cover = m.rounded_rect_coverage(x + 0.5, y + 0.5, 0, 0, 120, 36, 10)
            colour_img.put(x, y, m.mix((18, 30, 62), (64, 86, 140), y / 36))
            mask.put(x, y, (210 * cover,) * 3)
    _text(m, colour_img, text, 60, 11, (255, 244, 214), 2)
    return m.stacked(colour_img, mask)


# The plug page: what each note is called and the line that explains it.
# Only the first three notes open in the demo (S119 at the start, S120 on
# the cape route, S121 on the window route); the others show as "NOTE".
NOTES = {1: ("THE LETTER", "A LETTER SENT TEN YEARS AGO"),
         2: ("THE CAPE", "THE PATH TO THE LIGHTHOUSE AT DUSK"),
         3: ("THE WINDOW", "THE HOUSE WAS THE KEEPERS HOUSE"),
         23: ("CLOSE", "CLOSE THE NOTES")}


def plug_rects():
    rects = {}
    for k in range(5):
        rects[1 + k] = (35, 26 + 45 * k, 397, 66 + 45 * k)
        rects[6 + k] = (402, 26 + 45 * k, 764, 66 + 45 * k)
        rects[11 + k] = (35, 258 + 45 * k, 397, 298 + 45 * k)
        rects[16 + k] = (402, 258 + 45 * k, 764, 298 + 45 * k)
    rects[21] = (35, 485, 397, 530)
    rects[22] = (402, 490, 764, 535)
    rects[23] = (653, 552, 790, 580)
    return rects


def plug_pages(m):
    """plug_0 (the empty page), plug_1 (every note), plug_2 (every note lit)."""
    pages = []
    for look in range(3):
        img = m.Image(800, 600)
        for y in range(600):
            c = m.mix((22, 30, 52), (40, 52, 84), y / 600)
            img.rows[y][:] = bytes(m.clamp(v) for v in c) * 800
        for n, (l, t, r, b) in plug_rects().items():
            name = NOTES.get(n, ("NOTE", ""))[0]
            fill = [(30, 40, 66), (214, 200, 160), (255, 240, 190)][look]
            edge = [(60, 74, 110), (120, 96, 60), (255, 255, 255)][look]
            for y in range(t, b):
                for x in range(l, r):
                    inner = m.rounded_rect_coverage(x + 0.5, y + 0.5, l + 1, t + 1, r - 1, b - 1, 6)
                    img.put(x, y, m.mix(edge, fill, inner))
            if look > 0:
                _text(m, img, name, (l + r) // 2, (t + b) // 2 - 7, (60, 40, 20), 2)
        pages.append(img)
    return pages


def plug_strips(m):
    """One 616 x 28 explanation strip per note, note i at rows 28 (i - 1)."""
    img = m.Image(616, 28 * 23)
    for n in range(1, 24):
        top = 28 * (n - 1)
        for y in range(top, top + 28):
            for x in range(616):
                img.put(x, y, (250, 240, 220) if 1 < y - top < 26 else (60, 44, 30))
        _text(m, img, NOTES.get(n, ("", ""))[1], 308, top + 7, (40, 30, 20), 2)
    return img


def make(pictures):
    import make_assets as m

    for n, mood in ((1, 0), (2, 1), (3, 2)):
        map_base(m, mood).save_png(os.path.join(pictures, "map_base%d.png" % n))
    for n, (_, text, colour) in PLACES.items():
        place_icon(m, text, colour, False).save_png(os.path.join(pictures, "mpi%d1.png" % n))
        place_icon(m, text, colour, True).save_png(os.path.join(pictures, "mpi%d2.png" % n))
    action_mark(m).save_png(os.path.join(pictures, "map_act.png"))
    day_plate(m, "DUSK").save_png(os.path.join(pictures, "day01.png"))
    day_plate(m, "NIGHT").save_png(os.path.join(pictures, "day02.png"))
    for n, page in enumerate(plug_pages(m)):
        page.save_png(os.path.join(pictures, "plug_%d.png" % n))
    plug_strips(m).save_png(os.path.join(pictures, "plug_exp.png"))
