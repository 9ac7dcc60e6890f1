"""The demo's config screen: its base and highlight pictures and its two knobs.

Called from make_assets.py with that module, whose Image and drawing helpers
it uses. The labels are Japanese, drawn with FreeType (libfreetype6, through
ctypes) from the IPA Gothic face that fontconfig finds, at authoring time only.
The geometry below is the one demo/scripts/_config.txt gives the engine
(the CFG_* lines); change both together.
"""

import ctypes
import ctypes.util
import os
import subprocess

# ---------------------------------------------------------------- geometry (as in _config.txt)

PAIR_ROWS = [  # label, (left option, right option), top; the two buttons at x 130 and 256
    ("画面", ("ウィンドウ", "フルスクリーン"), 60),          # CFG_WM_WIN, CFG_WM_FULL
    ("画面効果", ("通常", "高速"), 96),                      # CFG_GM_NORMAL, CFG_GM_FAST
    ("文字表示", ("一文字ずつ", "一括表示"), 132),            # CFG_TM_NORMAL, CFG_TM_FAST
    ("スキップ", ("未読で止める", "止めない"), 168),          # CFG_MS_STOP, CFG_MS_NONE
    ("ホイール", ("ページ戻し", "履歴を開く"), 204),          # CFG_MW_SCENE, CFG_MW_LOG
]
PAIR_X, PAIR_W, ROW_H = (130, 256), 120, 28

VOLUME_ROWS = [("全体音量", 60), ("ボイス", 96), ("効果音", 132), ("BGM", 168)]  # CFG_VOL1..4
VOLUME_X, VOLUME_LEN, VOLUME_H = 524, 240, 24                                    # CFG_VOL_BAR 240,24
KNOB_W, KNOB_H = 16, 24

PUSH_BUTTONS = {  # rectangles: left, top, right, bottom
    "CFG_VOL_CVTEST": ((524, 204, 640, 232), "ボイス試聴"),
    "CFG_VOL_DEFAULT": ((648, 204, 764, 232), "音量初期化"),
    "CFG_DEFAULT": ((300, 540, 450, 572), "初期設定に戻す"),
    "CFG_DETAIL": ((470, 540, 620, 572), "詳細設定"),
    "CFG_CLOSE": ((640, 540, 780, 572), "閉じる"),
}

BUTTON_ROWS = [  # label, button width, top, button labels; buttons 96 apart from x 130
    ("右クリック", 90, 252, ["メニュー", "窓を消す", "スキップ", "オート", "緊急回避"]),  # CFG_RIGHT_CLICK
    ("効果音の種類", 90, 288, ["効果音１", "効果音２", "効果音３", "効果音４", "効果音５"]),  # CFG_HSE
    ("音の有無", 90, 324, ["BGM", "ボイス", "効果音", "ボイス２"]),                      # CFG_SOUND
]
BUTTON_X0, BUTTON_STEP, BUTTON_H = 130, 96, 28

AUTO_RECT = (130, 366, 490, 390)  # CFG_AUTO; the knob steps (490 - 130) / 9 = 40 a level

PRESET_ROWS = [("選択肢１", 410), ("選択肢２", 446), ("選択肢３", 482)]  # CFG_SHASEL1..3
PRESET_LABELS = ["選んで進む", "結果Ａ", "結果Ｂ"]
PRESET_X0, PRESET_STEP, PRESET_W = 130, 96, 90                           # CFG_SHASEL_SIZE 90,28

NAVY, INK, DIM_INK = (12, 20, 40), (214, 226, 246), (150, 164, 196)
NORMAL = ((26, 38, 70), (120, 136, 172), (214, 226, 246))   # fill, edge, ink
LIT = ((176, 104, 56), (255, 232, 184), (255, 248, 232))

# ---------------------------------------------------------------- FreeType through ctypes


class _Bitmap(ctypes.Structure):
    _fields_ = [("rows", ctypes.c_uint), ("width", ctypes.c_uint), ("pitch", ctypes.c_int),
                ("buffer", ctypes.POINTER(ctypes.c_ubyte)), ("num_grays", ctypes.c_ushort),
                ("pixel_mode", ctypes.c_ubyte), ("palette_mode", ctypes.c_ubyte), ("palette", ctypes.c_void_p)]


class _Generic(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("finalizer", ctypes.c_void_p)]


class _Vector(ctypes.Structure):
    _fields_ = [("x", ctypes.c_long), ("y", ctypes.c_long)]


class _GlyphSlot(ctypes.Structure):
    _fields_ = [("library", ctypes.c_void_p), ("face", ctypes.c_void_p), ("next", ctypes.c_void_p),
                ("glyph_index", ctypes.c_uint), ("generic", _Generic), ("metrics", ctypes.c_long * 8),
                ("linearHoriAdvance", ctypes.c_long), ("linearVertAdvance", ctypes.c_long),
                ("advance", _Vector), ("format", ctypes.c_uint), ("bitmap", _Bitmap),
                ("bitmap_left", ctypes.c_int), ("bitmap_top", ctypes.c_int)]


class _Face(ctypes.Structure):
    _fields_ = [("num_faces", ctypes.c_long), ("face_index", ctypes.c_long), ("face_flags", ctypes.c_long),
                ("style_flags", ctypes.c_long), ("num_glyphs", ctypes.c_long), ("family_name", ctypes.c_char_p),
                ("style_name", ctypes.c_char_p), ("num_fixed_sizes", ctypes.c_int),
                ("available_sizes", ctypes.c_void_p), ("num_charmaps", ctypes.c_int),
                ("charmaps", ctypes.c_void_p), ("generic", _Generic), ("bbox", ctypes.c_long * 4),
                ("units_per_EM", ctypes.c_ushort), ("ascender", ctypes.c_short), ("descender", ctypes.c_short),
                ("height", ctypes.c_short), ("max_advance_width", ctypes.c_short),
                ("max_advance_height", ctypes.c_short), ("underline_position", ctypes.c_short),
                ("underline_thickness", ctypes.c_short), ("glyph", ctypes.POINTER(_GlyphSlot))]


class Glyphs:
    """Grey glyphs of one face at one pixel size, cached by character."""

    FT_LOAD_RENDER = 4

    def __init__(self, size):
        lib = ctypes.util.find_library("freetype")
        if lib is None:
            raise SystemExit("config_assets: FreeType is needed (apt-get install libfreetype6)")
        self.ft = ctypes.CDLL(lib)
        path = subprocess.run(["fc-match", "-f", "%{file}", "IPAGothic:lang=ja"], capture_output=True,
                              text=True, check=True).stdout.strip()
        self.library = ctypes.c_void_p()
        self.face = ctypes.POINTER(_Face)()
        if self.ft.FT_Init_FreeType(ctypes.byref(self.library)) != 0:
            raise SystemExit("config_assets: FreeType does not start")
        if self.ft.FT_New_Face(self.library, path.encode(), 0, ctypes.byref(self.face)) != 0:
            raise SystemExit("config_assets: cannot open the face " + path)
        self.ft.FT_Set_Pixel_Sizes(self.face, 0, size)
        self.size = size
        self.cache = {}

    def glyph(self, ch):
        """(advance, left, top, width, rows, coverage bytes) of a character."""
        if ch not in self.cache:
            if self.ft.FT_Load_Char(self.face, ord(ch), self.FT_LOAD_RENDER) != 0:
                raise SystemExit("config_assets: no glyph for " + ch)
            slot = self.face.contents.glyph.contents
            bm = slot.bitmap
            cover = bytes(bm.buffer[y * bm.pitch + x] for y in range(bm.rows) for x in range(bm.width))
            self.cache[ch] = (slot.advance.x // 64, slot.bitmap_left, slot.bitmap_top, bm.width, bm.rows, cover)
        return self.cache[ch]

    def width(self, text):
        return sum(self.glyph(ch)[0] for ch in text)

    def draw(self, img, text, left, baseline, ink):
        x = left
        for ch in text:
            advance, gl, gt, w, rows, cover = self.glyph(ch)
            for y in range(rows):
                for gx in range(w):
                    a = cover[y * w + gx]
                    if a:
                        img.blend(x + gl + gx, baseline - gt + y, ink, a / 255)
            x += advance

    def centred(self, img, text, rect, ink):
        left, top, right, bottom = rect
        baseline = (top + bottom) // 2 + self.size * 36 // 100
        self.draw(img, text, (left + right - self.width(text)) // 2, baseline, ink)


# ---------------------------------------------------------------- drawing


def _button(img, base, rect, look, text, glyphs):
    fill, edge, ink = look
    left, top, right, bottom = rect
    for y in range(top, bottom):
        for x in range(left, right):
            px, py = x + 0.5, y + 0.5
            outer = base.rounded_rect_coverage(px, py, left, top, right, bottom, 6)
            inner = base.rounded_rect_coverage(px, py, left + 1.5, top + 1.5, right - 1.5, bottom - 1.5, 5)
            shade = base.mix(fill, edge, 0.25 * (1 - (y - top) / (bottom - top)))
            img.blend(x, y, base.mix(edge, shade, inner), outer)
    glyphs.centred(img, text, rect, ink)


def _track(img, base, rect):
    left, top, right, bottom = rect
    mid = (top + bottom) / 2
    for y in range(top, bottom):
        for x in range(left, right):
            cover = base.rounded_rect_coverage(x + 0.5, y + 0.5, left, mid - 3, right, mid + 3, 3)
            img.blend(x, y, base.mix((40, 56, 92), INK, 0.3), cover)


def _buttons():
    """Every button of the screen: (rect, text), in no particular order."""
    out = []
    for _, options, top in PAIR_ROWS:
        for x, text in zip(PAIR_X, options):
            out.append(((x, top, x + PAIR_W, top + ROW_H), text))
    out.extend(PUSH_BUTTONS.values())
    for _, width, top, labels in BUTTON_ROWS:
        for i, text in enumerate(labels):
            x = BUTTON_X0 + BUTTON_STEP * i
            out.append(((x, top, x + width, top + BUTTON_H), text))
    for _, top in PRESET_ROWS:
        for i, text in enumerate(PRESET_LABELS):
            x = PRESET_X0 + PRESET_STEP * i
            out.append(((x, top, x + PRESET_W, top + BUTTON_H), text))
    return out


def config_picture(base, look, glyphs, small):
    """The whole screen with every button in `look` (NORMAL for the base picture, LIT for the highlight)."""
    img = base.Image(800, 600)
    for y in range(600):
        colour = base.mix(NAVY, (28, 44, 80), y / 600)
        for x in range(800):
            img.put(x, y, colour)
    for x in range(20, 780):
        img.put(x, 44, DIM_INK)
    glyphs.draw(img, "環境設定", 24, 34, INK)
    small.draw(img, "クリックで切り替え、つまみはドラッグで動かせます", 180, 32, DIM_INK)
    labels = [(text, top) for text, _, top in PAIR_ROWS] + [(text, top) for text, _, top, _ in BUTTON_ROWS]
    labels += [(text, top) for text, top in PRESET_ROWS] + [("オート速度", AUTO_RECT[1])]
    for text, top in labels:
        small.draw(img, text, 24, top + ROW_H // 2 + small.size * 36 // 100, INK)
    for text, top in VOLUME_ROWS:
        small.draw(img, text, 424, top + VOLUME_H // 2 + small.size * 36 // 100, INK)
        _track(img, base, (VOLUME_X, top, VOLUME_X + VOLUME_LEN, top + VOLUME_H))
    _track(img, base, (AUTO_RECT[0], AUTO_RECT[1], AUTO_RECT[2] + KNOB_W, AUTO_RECT[3]))
    small.draw(img, "遅い", AUTO_RECT[0], AUTO_RECT[3] + 14, DIM_INK)
    small.draw(img, "速い", AUTO_RECT[2] + KNOB_W - small.width("速い"), AUTO_RECT[3] + 14, DIM_INK)
    for rect, text in _buttons():
        _button(img, base, rect, look, text, small)
    return img


def knob(base, fill, edge):
    """A knob 16 x 24, colour left of mask."""
    colour, mask = base.Image(KNOB_W, KNOB_H), base.Image(KNOB_W, KNOB_H)
    for y in range(KNOB_H):
        for x in range(KNOB_W):
            px, py = x + 0.5, y + 0.5
            outer = base.rounded_rect_coverage(px, py, 1, 1, KNOB_W - 1, KNOB_H - 1, 5)
            inner = base.rounded_rect_coverage(px, py, 3, 3, KNOB_W - 3, KNOB_H - 3, 3)
            colour.put(x, y, base.mix(edge, base.mix(fill, edge, 0.3 * (1 - y / KNOB_H)), inner))
            mask.put(x, y, (255 * outer,) * 3)
    return base.side_by_side(colour, mask)


def save_config_screen(base):
    """Writes sys_cfg (base), sys_cfg2 (highlight), sys_cfgk (volume knob) and sys_cfga (auto knob)."""
    glyphs, small = Glyphs(22), Glyphs(14)
    pictures = {
        "sys_cfg": config_picture(base, NORMAL, glyphs, small),
        "sys_cfg2": config_picture(base, LIT, glyphs, small),
        "sys_cfgk": knob(base, (214, 226, 246), (255, 255, 255)),
        "sys_cfga": knob(base, (255, 200, 120), (255, 240, 210)),
    }
    for name, picture in pictures.items():
        picture.save_png(os.path.join(base.PICTURES, name + ".png"))
