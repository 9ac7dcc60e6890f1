"""The recollection screen's pictures: the base screen (ss_kaiso), the same
screen with every button lit (ss_kaiso2) and the strip of page tabs
(ss_kaiso_p: the unlit column at x 0, the lit one at x 28, 58 pixels a page),
and the record slots' starting names (kaiso.dat).

The engine copies fixed rectangles out of these pictures, so every button
sits exactly where the screen's layout puts it. The labels are Japanese,
drawn with config_assets.Glyphs (FreeType and the IPA Gothic face, at
authoring time only)."""

import os
import struct

from config_assets import Glyphs

WIDTH, HEIGHT = 800, 600

# (left, top, right, bottom), right and bottom exclusive, as the engine lays them.
CATEGORY_BUTTONS = [(18 + 148 * k, 83, 156 + 148 * k, 143) for k in range(5)]
SLOT_BUTTONS = [(72 + 44 * k, 514, 116 + 44 * k, 557) for k in range(10)]
EXIT_BUTTON = (561, 547, 671, 589)
PLAY_BUTTON = (674, 547, 784, 589)
CLEAR_BUTTON = (674, 504, 777, 534)
RENAME_BUTTON = (418, 559, 520, 587)
NAME_AREA = (84, 562, 400, 583)
TAB_WIDTH, TAB_STEP, TAB_PAGES = 28, 58, 8
# The entries are drawn from x 25, y 155 (the grid) and x 572, y 155 (the
# slot panel); the frames stand a few pixels clear of them. The grid's frame
# takes in the page tabs at x 519 and stops above the slot buttons; the
# panel's stops where the clear button begins.
GRID_FRAME = (15, 147, 555, 509)
SLOT_FRAME = (560, 147, 778, 505)
# The clear button's face stands clear of the panel's frame above it.
CLEAR_FACE = (674, 507, 777, 534)

# The demo's one category (demo/scripts/sys_flashbak.txt): the other four
# buttons have nothing to show and are left out of the picture.
CATEGORY_LABELS = ["灯台守の手紙"]
TITLE = "回想"
HINTS = ["ダブルクリックで再生　右クリックで絵を見る",
         "ドラッグで右の欄（スロット）へ登録、並べ替え、外へ出すと削除"]
BUTTON_LABELS = [(EXIT_BUTTON, "戻る", 18), (PLAY_BUTTON, "スロット再生", 15), (CLEAR_BUTTON, "空にする", 14),
                 (RENAME_BUTTON, "名前を変える", 14)]
NAME_LABEL = "スロット名"

# The record slots' names as the demo ships them (Shift-JIS, at most 12
# full-width characters, as the rename dialog allows).
SLOT_NAMES = ["思い出 %d" % (k + 1) for k in range(10)]
RECORD_SLOTS, RECORD_PLACES, NAME_BYTES = 10, 50, 64

NAVY_TOP, NAVY_BAND, EDGE = (20, 30, 70), (150, 164, 196), (90, 104, 150)
UNLIT = ((26, 38, 70), (150, 164, 196), (214, 226, 246))  # face, edge, ink
LIT = ((176, 104, 56), (255, 232, 184), (255, 248, 232))


def fill(img, box, rgb):
    left, top, right, bottom = box
    for y in range(max(0, top), min(img.height, bottom)):
        img.rows[y][3 * left:3 * right] = bytes(rgb) * (right - left)


def frame(img, box, rgb):
    left, top, right, bottom = box
    fill(img, (left, top, right, top + 1), rgb)
    fill(img, (left, bottom - 1, right, bottom), rgb)
    fill(img, (left, top, left + 1, bottom), rgb)
    fill(img, (right - 1, top, right, bottom), rgb)


def button(img, box, face, edge):
    fill(img, box, face)
    frame(img, box, edge)
    left, top, right, bottom = box
    frame(img, (left + 2, top + 2, right - 2, bottom - 2), tuple(min(255, c + 40) for c in face))


def label(img, glyphs, text, box, ink):
    """`text` centred in `box`, with a one-pixel shadow."""
    glyphs.centred(img, text, tuple(v + 1 for v in box), (0, 0, 0))
    glyphs.centred(img, text, box, ink)


def screen(lit, fonts):
    """The whole screen; `lit` draws every button in its lit look."""
    from make_assets import Image  # the generator's own picture class

    img = Image(WIDTH, HEIGHT)
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        img.rows[y] = bytearray(bytes((int(14 + 16 * t), int(20 + 22 * t), int(48 + 40 * t))) * WIDTH)
    fill(img, (0, 0, WIDTH, 64), NAVY_TOP)
    fill(img, (0, 64, WIDTH, 66), NAVY_BAND)
    fonts[24].draw(img, TITLE, 24, 42, UNLIT[2])
    for row, hint in enumerate(HINTS):
        fonts[14].draw(img, hint, 120, 28 + 20 * row, NAVY_BAND)
    fill(img, GRID_FRAME, (10, 16, 36))
    frame(img, GRID_FRAME, EDGE)
    fill(img, SLOT_FRAME, (12, 18, 40))
    fill(img, NAME_AREA, (8, 12, 30))
    fonts[13].draw(img, NAME_LABEL, 16, 577, UNLIT[2])
    face, edge, ink = LIT if lit else UNLIT
    for box, text in zip(CATEGORY_BUTTONS, CATEGORY_LABELS):
        button(img, box, face, edge)
        label(img, fonts[16], text, box, ink)
    for k, box in enumerate(SLOT_BUTTONS):
        button(img, box, face, edge)
        label(img, fonts[16], str(k + 1), box, ink)
    for box, text, size in BUTTON_LABELS:
        box = CLEAR_FACE if box == CLEAR_BUTTON else box
        button(img, box, face, edge)
        label(img, fonts[size], text, box, ink)
    # Last, so that the clear button's rectangle shows the same line in both pictures.
    frame(img, SLOT_FRAME, EDGE)
    return img


def tabs(fonts):
    """Both columns of page tabs, each page numbered."""
    from make_assets import Image

    img = Image(2 * TAB_WIDTH, TAB_PAGES * TAB_STEP)
    for column, (face, edge, ink) in enumerate((UNLIT, LIT)):
        for page in range(TAB_PAGES):
            box = (column * TAB_WIDTH, page * TAB_STEP, (column + 1) * TAB_WIDTH, (page + 1) * TAB_STEP - 2)
            button(img, box, face, edge)
            label(img, fonts[18], str(page + 1), box, ink)
    return img


def records():
    """kaiso.dat: ten empty record slots of 50 little-endian places, then
    the ten names, NUL-padded to 64 bytes each."""
    out = bytearray(struct.pack("<%di" % (RECORD_SLOTS * RECORD_PLACES), *([0] * RECORD_SLOTS * RECORD_PLACES)))
    for name in SLOT_NAMES:
        encoded = name.encode("shift_jis")
        out += encoded + bytes(NAME_BYTES - len(encoded))
    return bytes(out)


def make_pictures(pictures):
    """Writes the three pictures into the folder `pictures`."""
    fonts = {size: Glyphs(size) for size in (13, 14, 15, 16, 18, 24)}
    screen(False, fonts).save_png(os.path.join(pictures, "ss_kaiso.png"))
    screen(True, fonts).save_png(os.path.join(pictures, "ss_kaiso2.png"))
    tabs(fonts).save_png(os.path.join(pictures, "ss_kaiso_p.png"))


def make_records(path):
    """Writes the demo's starting kaiso.dat to `path`."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(records())


if __name__ == "__main__":
    # Only this screen's files: python3 demo/tools/kaiso_assets.py
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    make_pictures(os.path.join(root, "pictures"))
    make_records(os.path.join(root, "saves", "kaiso.dat"))
