#!/usr/bin/env python3
"""Draws the pictures of the demo's gallery views and selection tree.

make_assets.py calls `make(PICTURES, make_assets_module)`; this file can also
be run alone to redraw only these pictures:

    python3 demo/tools/viewer_assets.py

Views (see demo/scripts/view.txt): the picture gallery v_cg / v_cg_l with
thumbnails of the three backgrounds, the scene gallery v_scene / v_scene_l,
the music room v_music / v_music_l, the plate v_plate and the percentage
digits v_digits. The tree: tree_base, treelv1 and the row pictures
tree1a/b, tree2a/b, tree3a/b (colour above mask).
"""

import os
import sys

# A 5 x 7 font for the few words these screens print, drawn twice as large.
FONT = {
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    "%": ["##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "G": [".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}

NAVY = (14, 22, 44)
PANEL = (30, 44, 78)
EDGE = (150, 164, 196)
INK = (214, 226, 246)
LIT_FILL = (176, 104, 56)
LIT_EDGE = (255, 232, 184)
LIT_INK = (255, 248, 232)

# Where things are; view.txt uses the same numbers.
CG_CELLS = [(60, 150), (300, 150), (540, 150)]
THUMB = (200, 150)
VIEW_BUTTONS = [("CG", (40, 530, 160, 570)), ("SCENE", (180, 530, 300, 570)), ("MUSIC", (320, 530, 440, 570))]
EXIT = (660, 530, 780, 570)
SCENE_CELL = (300, 150)
CAPTION = (200, 330, 600, 370)
MUSIC_CELLS = [(200, 180), (440, 180)]
MUSIC_CELL = (160, 100)
PLAY = (260, 330, 380, 370)
STOP = (420, 330, 540, 370)
DIGIT = (16, 24)


def text(img, words, cx, top, ink, scale=2):
    """Centred on cx, each font pixel a scale x scale block."""
    x = cx - (6 * scale * len(words) - scale) // 2
    for ch in words:
        for dy, bits in enumerate(FONT[ch]):
            for dx, bit in enumerate(bits):
                if bit == "#":
                    for sy in range(scale):
                        for sx in range(scale):
                            img.put(x + dx * scale + sx, top + dy * scale + sy, ink)
        x += 6 * scale


def box(img, rect, fill, edge):
    left, top, right, bottom = rect
    for y in range(top, bottom):
        for x in range(left, right):
            border = x in (left, right - 1) or y in (top, bottom - 1)
            img.put(x, y, edge if border else fill)


def button(img, rect, words, lit):
    box(img, rect, LIT_FILL if lit else PANEL, LIT_EDGE if lit else EDGE)
    left, top, right, bottom = rect
    text(img, words, (left + right) // 2, (top + bottom) // 2 - 7, LIT_INK if lit else INK)


def backdrop(m, title):
    img = m.Image(800, 600, NAVY)
    for y in range(600):
        shade = y / 600
        for x in range(800):
            img.put(x, y, m.mix(NAVY, (6, 10, 24), shade))
    text(img, title, 400, 40, INK, 3)
    return img


def thumbnail(picture, w, h):
    """Box-filtered to w x h."""
    fx, fy = picture.width // w, picture.height // h
    out = []
    for ty in range(h):
        row = []
        for tx in range(w):
            r = g = b = 0
            for y in range(ty * fy, ty * fy + fy, 2):
                for x in range(tx * fx, tx * fx + fx, 2):
                    pr, pg, pb = picture.get(x, y)
                    r, g, b = r + pr, g + pg, b + pb
            n = ((fy + 1) // 2) * ((fx + 1) // 2)
            row.append((r // n, g // n, b // n))
        out.append(row)
    return out


def put_thumb(img, thumb, at, lit):
    ox, oy = at
    for y, row in enumerate(thumb):
        for x, (r, g, b) in enumerate(row):
            if lit:
                r, g, b = r + (255 - r) // 3, g + (255 - g) // 3, b + (255 - b) // 3
            img.put(ox + x, oy + y, (r, g, b))
    edge = LIT_EDGE if lit else EDGE
    w, h = len(thumb[0]), len(thumb)
    for x in range(-2, w + 2):
        for d in (-2, -1, h, h + 1):
            img.put(ox + x, oy + d, edge)
    for y in range(-2, h + 2):
        for d in (-2, -1, w, w + 1):
            img.put(ox + d, oy + y, edge)


def view_buttons(img, lit):
    for words, rect in VIEW_BUTTONS:
        button(img, rect, words, False)  # view buttons have no lit look
    button(img, EXIT, "EXIT", lit)


def picture_gallery(m, thumbs):
    pair = []
    for lit in (False, True):
        img = backdrop(m, "CG")
        for thumb, at in zip(thumbs, CG_CELLS):
            put_thumb(img, thumb, at, lit)
        text(img, "%", 748, 44, INK)
        view_buttons(img, lit)
        pair.append(img)
    return pair


def scene_gallery(m, thumb):
    pair = []
    for lit in (False, True):
        img = backdrop(m, "SCENE")
        put_thumb(img, thumb, SCENE_CELL, lit)
        box(img, CAPTION, PANEL, EDGE)
        view_buttons(img, lit)
        pair.append(img)
    return pair


def music_room(m):
    pair = []
    for lit in (False, True):
        img = backdrop(m, "MUSIC")
        for n, (x, y) in enumerate(MUSIC_CELLS, start=1):
            button(img, (x, y, x + MUSIC_CELL[0], y + MUSIC_CELL[1]), str(n), lit)
        button(img, PLAY, "PLAY", lit)
        button(img, STOP, "STOP", lit)
        view_buttons(img, lit)
        pair.append(img)
    return pair


def plate(m):
    """The cover of an unseen entry: colour left, an opaque mask right."""
    w, h = THUMB
    img = m.Image(2 * w, h)
    for y in range(h):
        for x in range(w):
            img.put(x, y, m.mix((40, 46, 60), (22, 26, 36), y / h))
            img.put(w + x, y, (255, 255, 255))
    text(img, "?", w // 2, h // 2 - 14, (120, 130, 150), 4)
    return img


def digits(m):
    """0 to 9 stacked, each 16 x 24: light ink left, its shape as the mask right."""
    w, h = DIGIT
    img = m.Image(2 * w, 10 * h)
    for d in range(10):
        colour = m.Image(w, h, LIT_INK)
        mask = m.Image(w, h)
        text(mask, str(d), w // 2, 3, (255, 255, 255))
        img.paste(colour, 0, d * h)
        img.paste(mask, w, d * h)
    return img


def tree_row(m, w, fill, edge, ink_line):
    """One row picture: a rounded band over its mask."""
    h = 46
    colour = m.Image(w, h)
    mask = m.Image(w, h)
    for y in range(h):
        for x in range(w):
            cover = m.rounded_rect_coverage(x + 0.5, y + 0.5, 2, 3, w - 2, h - 3, 8)
            inner = m.rounded_rect_coverage(x + 0.5, y + 0.5, 3, 4, w - 3, h - 4, 7)
            colour.put(x, y, m.mix(edge, fill, inner))
            mask.put(x, y, (int(225 * cover),) * 3)
    for x in range(12, w - 12):
        colour.put(x, h - 8, ink_line)
    return m.stacked(colour, mask)


def tree_pictures(m):
    out = {}
    base_colour = m.Image(800, 296)
    base_mask = m.Image(800, 296)
    for y in range(296):
        for x in range(800):
            base_colour.put(x, y, m.mix((10, 16, 34), (24, 36, 66), y / 296))
            base_mask.put(x, y, (int(200 * min(1.0, y / 40)),) * 3)
    out["tree_base"] = m.stacked(base_colour, base_mask)
    lv_colour = m.Image(300, 40, PANEL)
    lv_mask = m.Image(300, 40, (230, 230, 230))
    text(lv_colour, "SCENE", 150, 12, INK)
    out["treelv1"] = m.stacked(lv_colour, lv_mask)
    looks = {"1": 280, "2": 330, "3": 330}
    for n, w in looks.items():
        out["tree%sa" % n] = tree_row(m, w, PANEL, EDGE, (60, 80, 120))
        out["tree%sb" % n] = tree_row(m, w, LIT_FILL, LIT_EDGE, (255, 220, 160))
    return out


def make(pictures_dir, m):
    """Writes every picture of the views and the tree into `pictures_dir`."""
    scenes = [m.cape_scene(False), m.room_scene(), m.cape_scene(True)]
    thumbs = [thumbnail(p, *THUMB) for p in scenes]
    saved = {}
    saved["v_cg"], saved["v_cg_l"] = picture_gallery(m, thumbs)
    saved["v_scene"], saved["v_scene_l"] = scene_gallery(m, thumbs[0])
    saved["v_music"], saved["v_music_l"] = music_room(m)
    saved["v_plate"] = plate(m)
    saved["v_digits"] = digits(m)
    saved.update(tree_pictures(m))
    for name, img in saved.items():
        img.save_png(os.path.join(pictures_dir, name + ".png"))


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_assets

    make(make_assets.PICTURES, make_assets)
