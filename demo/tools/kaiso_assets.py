"""The recollection screen's pictures: the base screen (ss_kaiso), the same
screen with every button lit (ss_kaiso2) and the strip of page tabs
(ss_kaiso_p: the unlit column at x 0, the lit one at x 28, 58 pixels a page).

The engine copies fixed rectangles out of these pictures, so every button
sits exactly where the screen's layout puts it."""

import os

WIDTH, HEIGHT = 800, 600

# (left, top, right, bottom), right and bottom exclusive, as the engine lays them.
CATEGORY_BUTTONS = [(18 + 148 * k, 83, 156 + 148 * k, 143) for k in range(5)]
SLOT_BUTTONS = [(72 + 44 * k, 514, 116 + 44 * k, 557) for k in range(10)]
EXIT_BUTTON = (561, 547, 671, 589)
PLAY_BUTTON = (674, 547, 784, 589)
CLEAR_BUTTON = (674, 504, 777, 534)
RENAME_BUTTON = (418, 559, 520, 587)
# The grid's click area reaches y 575, under the slot buttons; its frame
# stops above them.
GRID_FRAME = (25, 155, 523, 508)
SLOT_PANEL = (568, 155, 768, 505)
NAME_AREA = (84, 562, 400, 583)
TAB_WIDTH, TAB_STEP, TAB_PAGES = 28, 58, 8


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


def mark(img, box, shape, rgb):
    """A small sign in the middle of a button: dots for a number, a triangle
    for play, a cross for clear, a bar for rename, an arrow for exit."""
    left, top, right, bottom = box
    cx, cy = (left + right) // 2, (top + bottom) // 2
    if isinstance(shape, int):
        for i in range(shape):
            x = cx - 3 * (shape - 1) + 6 * i
            fill(img, (x - 1, cy - 1, x + 2, cy + 2), rgb)
    elif shape == "play":
        for dy in range(-8, 9):
            fill(img, (cx - 6, cy + dy, cx - 6 + (8 - abs(dy)) * 2, cy + dy + 1), rgb)
    elif shape == "clear":
        for d in range(-6, 7):
            fill(img, (cx + d - 1, cy + d, cx + d + 2, cy + d + 1), rgb)
            fill(img, (cx - d - 1, cy + d, cx - d + 2, cy + d + 1), rgb)
    elif shape == "rename":
        fill(img, (cx - 20, cy + 4, cx + 20, cy + 6), rgb)
        fill(img, (cx + 12, cy - 6, cx + 15, cy + 4), rgb)
    elif shape == "exit":
        fill(img, (cx - 14, cy - 1, cx + 12, cy + 2), rgb)
        for d in range(0, 7):
            fill(img, (cx - 14 + d, cy - d, cx - 12 + d, cy + d + 1), rgb)


def screen(lit):
    """The whole screen; `lit` draws every button in its lit look."""
    from make_assets import Image  # the generator's own picture class

    img = Image(WIDTH, HEIGHT)
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        img.rows[y] = bytearray(bytes((int(14 + 16 * t), int(20 + 22 * t), int(48 + 40 * t))) * WIDTH)
    fill(img, (0, 0, WIDTH, 64), (20, 30, 70))
    fill(img, (0, 64, WIDTH, 66), (150, 164, 196))
    fill(img, GRID_FRAME, (10, 16, 36))
    frame(img, GRID_FRAME, (90, 104, 150))
    fill(img, SLOT_PANEL, (12, 18, 40))
    frame(img, SLOT_PANEL, (90, 104, 150))
    fill(img, NAME_AREA, (8, 12, 30))
    face, edge, ink = ((176, 104, 56), (255, 232, 184), (255, 248, 232)) if lit else \
        ((26, 38, 70), (150, 164, 196), (214, 226, 246))
    for k, box in enumerate(CATEGORY_BUTTONS):
        button(img, box, face, edge)
        mark(img, box, k + 1, ink)
    for k, box in enumerate(SLOT_BUTTONS):
        button(img, box, face, edge)
        mark(img, box, k + 1 if k < 5 else k - 4, ink)
        if k >= 5:
            fill(img, (box[0] + 8, box[3] - 10, box[2] - 8, box[3] - 8), ink)
    for box, shape in ((EXIT_BUTTON, "exit"), (PLAY_BUTTON, "play"), (CLEAR_BUTTON, "clear"),
                       (RENAME_BUTTON, "rename")):
        button(img, box, face, edge)
        mark(img, box, shape, ink)
    return img


def tabs():
    from make_assets import Image

    img = Image(2 * TAB_WIDTH, TAB_PAGES * TAB_STEP)
    for column, (face, edge, ink) in enumerate((((26, 38, 70), (150, 164, 196), (214, 226, 246)),
                                                ((176, 104, 56), (255, 232, 184), (255, 248, 232)))):
        for page in range(TAB_PAGES):
            box = (column * TAB_WIDTH, page * TAB_STEP, (column + 1) * TAB_WIDTH, (page + 1) * TAB_STEP - 2)
            button(img, box, face, edge)
            for i in range(page + 1):
                y = box[1] + 8 + 5 * i
                fill(img, (box[0] + 12, y, box[0] + 16, y + 3), ink)
    return img


def make_pictures(pictures):
    """Writes the three pictures into the folder `pictures`."""
    screen(False).save_png(os.path.join(pictures, "ss_kaiso.png"))
    screen(True).save_png(os.path.join(pictures, "ss_kaiso2.png"))
    tabs().save_png(os.path.join(pictures, "ss_kaiso_p.png"))
