// The message window on the headless platform with fixed block glyphs:
// placement (rows, wrapping, kinsoku, indentation, wide advance), the grid and
// its colour plane, overflow, new pages, the fades, the backdrop, the name
// plate, the redraw, ruby and the click-wait icon.
#include "text/message_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/surface_copy.h"
#include "platform/headless/headless_platform.h"
#include "tests/text/text_test_support.h"

namespace tallow {
namespace {

using test::FilledSurface;
using test::PixelAt;

constexpr std::string_view kA = "\x82\xA0";       // あ
constexpr std::string_view kI = "\x82\xA2";       // い
constexpr std::string_view kMaru = "\x81\x42";    // 。 (hangs)
constexpr std::string_view kOpen = "\x81\x75";    // 「
constexpr std::string_view kSpace = "\x81\x40";   // 　 (hangs, no ink)
constexpr uint32_t kProbeColour = 0x123456;

// Stands in for the engine around the window: each callback only counts its calls or records what
// it was given, so tests can check how often MessageWindow asked for a backlog commit, a compose,
// a fade or a repaint.
class RecordingHost final : public MessageWindowHost {
 public:
  int GameMode() const override { return game_mode; }
  void CommitBacklogLine() override { ++commits; }
  void ClearSpeakerName() override { ++name_clears; }
  // Rebuilds the screen the way the tests expect a compose to look, the scene with the window
  // backdrop pasted over it; surfaces and window must be set first, which the fixture does at the
  // end of its constructor.
  void ComposeScreen() override {
    ++composes;
    CopySurface(surfaces->SceneSurface, surfaces->ScreenSurface);
    window->BuildWindowBackdrop();
    window->PasteWindowBackdrop();
  }
  void DrawQuickButtons() override { ++quick_buttons; }
  void BeginFade() override { ++fades_begun; }
  // Keeps only the probe pixel of each fade frame and its delay; returning 0 once abort_after
  // frames have been seen tells the window to stop the fade, and OpenFadesIn expects the final
  // picture to appear at once after that.
  int PresentFadeFrame(const Surface& frame, int delay_ms) override {
    frames.push_back(PixelAt(frame, probe_x, probe_y));
    delays.push_back(delay_ms);
    if (abort_after >= 0 && static_cast<int>(frames.size()) >= abort_after) return 0;
    return 1;
  }
  void EndFade() override { ++fades_ended; }
  void Repaint() override { ++repaints; }
  // The effect-frame accessors index with at(), so the window asking for a frame the test did not
  // supply throws rather than reading past the vector.
  int EffectFrameCount() const override { return static_cast<int>(effect_frames.size()); }
  Surface* EffectFrame(int i) override { return &effect_frames.at(i); }
  Surface* EffectFrameWindowArea(int i) override { return &effect_areas.at(i); }
  int ShownEffectFrame() const override { return shown_effect_frame; }
  void Warn(std::string_view message) override { warnings.emplace_back(message); }

  SurfaceSet* surfaces = nullptr;
  MessageWindow* window = nullptr;
  int game_mode = 0;
  int commits = 0, name_clears = 0, composes = 0, quick_buttons = 0, fades_begun = 0, fades_ended = 0,
      repaints = 0;
  int probe_x = 400, probe_y = 300;
  // A negative value never aborts, so by default every fade runs to its last frame.
  int abort_after = -1;
  std::vector<uint32_t> frames;
  std::vector<int> delays;
  std::vector<Surface> effect_frames, effect_areas;
  // Index of the effect frame the window should show; GlyphsGoIntoEveryEffectFrame sets it to 1
  // and compares Shown() with that frame.
  int shown_effect_frame = 0;
  std::vector<std::string> warnings;
};

class MessageWindowTest : public ::testing::Test {
 protected:
  // Order matters here: the pictures are assigned before CreateSurfaces and TintWindowPicture, and
  // the host pointers are set last, once the surfaces and window they point to are complete.
  MessageWindowTest() {
    // The demo game's layout, with a narrow wrap so that tables stay short.
    layout[TXW_OFS_X] = 0, layout[TXW_OFS_Y] = 440, layout[TXW_SIZE_X] = 800, layout[TXW_SIZE_Y] = 160;
    // Window-layout cells start at (0 + 48, 440 + 22) with a 13 x 30 pitch, so row 1, column 2
    // sits at x 74, y 492, the spot several tests compute by hand.
    layout[TX_OFS_X] = 48, layout[TX_OFS_Y] = 22, layout[TX_PITCH_X] = 13, layout[TX_PITCH_Y] = 30;
    // With a limit of 10 columns, an indent of 2 leaves room for four two-byte characters (columns
    // 2, 4, 6, 8); the fifth wraps unless it is a hanging character.
    layout[MOJI_MAX_X] = 10, layout[MOJI_MAX_Y] = 4;
    // Full-screen cells start at (60, 60) with a 13 x 32 pitch, so column 4, row 2 lies at x 112,
    // y 124.
    layout[TX2_OFS_X] = 60, layout[TX2_OFS_Y] = 60, layout[TX2_PITCH_X] = 13, layout[TX2_PITCH_Y] = 32;
    layout[MOJI_MAX2_X] = 10, layout[MOJI_MAX2_Y] = 15;
    layout[NP_SZ_X] = 160, layout[NP_SZ_Y] = 32, layout[NP_OFS_X] = 24, layout[NP_OFS_Y] = 404;
    // The click-wait icon is a 24 x 24 cell at (752, 560) with 8 frames; a timing of 2 means the
    // frame is the counter shifted right by 2.
    layout[CLICK_WAIT_OFS_X] = 752, layout[CLICK_WAIT_OFS_Y] = 560;
    layout[CLICK_WAIT_SIZE_X] = 24, layout[CLICK_WAIT_SIZE_Y] = 24;
    layout[CLICK_WAIT_PAT] = 8, layout[CLICK_WAIT_TIMING] = 2;
    layout[TXW_COLOR_R] = 16, layout[TXW_COLOR_G] = 32, layout[TXW_COLOR_B] = 64;
    layout[TXW_ALPHA] = 160, layout[TXW_ALPHA2] = 96;
    settings.FontName = "IPAGothic";
    settings.FONTSIZE = 22;
    // The player settings equal the layout's colour and alphas here; PlayerTintReachesTheBackdrop
    // changes them to show that the settings, not the layout, drive the tint.
    settings.TXBG_R = 16, settings.TXBG_G = 32, settings.TXBG_B = 64, settings.TXBG_A = 160, settings.TXBG_A2 = 96;
    definition.SpeakerNames[0] = {"Zero", true, 0x0000FF};
    definition.SpeakerNames[1] = {"Hana", true, 0x00FF00};
    definition.SpeakerNames[2] = {"Hana", true, 0xFF0000};  // the first match wins

    surfaces.Create();
    // Each scene byte follows x, y or x ^ y (wrapping at 256), so a copy taken from the wrong
    // place or a pixel left unrestored shows up as a differing pixel.
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        uint8_t* p = surfaces.SceneSurface.Row(y) + x * 3;
        p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x ^ y);
      }
    }
    CopySurface(surfaces.SceneSurface, surfaces.ScreenSurface);
    // Grey 30 reads back as 0x1E1E1E, the value the redraw check expects when nothing is drawn
    // over the darkened scene.
    surfaces.DimSurface = FilledSurface(kScreenWidth, kScreenHeight, 30);

    window.pictures.window_loaded = WindowPicture();
    window.pictures.tint_mask = FilledSurface(800, 160, 255);
    window.pictures.click_wait = ClickWaitPicture();
    window.pictures.name_plate = NamePlatePicture();
    window.CreateSurfaces();
    window.TintWindowPicture();
    glyphs.CreateGlyphRenderer(Surface{});
    host.surfaces = &surfaces;
    host.window = &window;
  }

  // "sys_tw": colour (B 40, G 60, R 80) over a mask of 128.
  static Surface WindowPicture() {
    // The picture is twice the window height: the top 160 rows carry the colour and the lower 160
    // rows the mask of 128, which leaves the scene a weight of 255 - 128 = 127.
    Surface pic(800, 320);
    for (int y = 0; y < 160; ++y) {
      for (int x = 0; x < 800; ++x) {
        uint8_t* p = pic.Row(y) + x * 3;
        p[0] = 40, p[1] = 60, p[2] = 80;
      }
    }
    for (int y = 160; y < 320; ++y) std::fill(pic.Row(y), pic.Row(y) + pic.Stride(), 128);
    return pic;
  }
  // "sys_clickw": 8 frames of 24 x 24, frame k blue 20k + 10, mask 255.
  static Surface ClickWaitPicture() {
    // The frames sit side by side, so x / 24 gives the frame number and frame 1 has blue 30; drawn
    // through the full mask it becomes 30 * 255 >> 8 = 29.
    Surface pic(8 * 24, 48);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 8 * 24; ++x) pic.Row(y)[x * 3] = static_cast<uint8_t>(20 * (x / 24) + 10);
    }
    for (int y = 24; y < 48; ++y) std::fill(pic.Row(y), pic.Row(y) + pic.Stride(), 255);
    return pic;
  }
  // "sys_np": 160 x 32 of grey 77 over a full mask.
  static Surface NamePlatePicture() {
    // Grey 77 through a full mask gives 77 * 255 >> 8 = 76, the 0x4C4C4C that NamePlateColours
    // expects.
    Surface pic = FilledSurface(160, 64, 77);
    for (int y = 32; y < 64; ++y) std::fill(pic.Row(y), pic.Row(y) + pic.Stride(), 255);
    return pic;
  }

  // The byte length is passed as the character's size, so a one-byte string advances one column
  // and a two-byte string two.
  void Put(std::string_view ch) { window.PutChar(ch, static_cast<int>(ch.size())); }
  void PutAll(const std::vector<std::string_view>& chars) {
    for (std::string_view ch : chars) Put(ch);
  }
  void FullScreenLayout() { vars.S[kFullScreenLayoutVar] = 1; }
  // Reads n bytes of the text plane from the cell's offset; the callers pass the character's own
  // length, so a stored two-byte character compares equal only if both bytes landed there.
  std::string_view GridAt(int row, int column, size_t n) const {
    return std::string_view(window.state.grid.text.data() + TextGrid::Offset(row, column), n);
  }
  // Walks every row, counting a lead byte of 0x80 or more as one character that covers two columns
  // and skipping empty cells one at a time; あ at column 2 and い at column 4 count as 2.
  int StoredCharacters() const {
    int n = 0;
    for (int row = 0; row < kGridRows; ++row) {
      for (int col = 0; col < kGridColumns;) {
        const char c = window.state.grid.text[TextGrid::Offset(row, col)];
        if (c == '\0') {
          ++col;
          continue;
        }
        ++n;
        col += static_cast<uint8_t>(c) >= 0x80 ? 2 : 1;
      }
    }
    return n;
  }
  // What the headless platform presents, which may differ from ScreenSurface when an effect frame
  // is shown or the click-wait icon is drawn.
  const Surface& Shown() const { return platform.window(); }

  LayoutParams layout;
  GameDefinition definition;
  Settings settings;
  Variables vars;
  InterpreterState interpreter;
  SurfaceSet surfaces;
  HeadlessPlatform platform{HeadlessConfig{}};
  test::FakeGlyphSource source;
  GlyphRenderer glyphs{source, settings, layout, vars, interpreter};
  RecordingHost host;
  MessageWindow window{layout, definition, settings, vars, interpreter, surfaces, platform, glyphs, host};
};

TEST_F(MessageWindowTest, Placement) {
  struct Placed {
    // A dropped character is expected to leave no cell and not to count toward the page.
    int row, column;  // -1: dropped
  };
  struct Case {
    const char* what;
    bool full_screen;
    bool wide;
    std::vector<std::string_view> chars;
    std::vector<Placed> where;
  } cases[] = {
      {"narration starts indented on row 1", false, false, {kA, kI}, {{1, 2}, {1, 4}}},
      {"a bracket starts at the margin", false, false, {kOpen, kA}, {{1, 0}, {1, 2}}},
      {"full screen starts at row 0, column 0", true, false, {kA, kI}, {{0, 0}, {0, 2}}},
      {"one-byte characters are 1 wide", false, false, {"A", "B", kA}, {{1, 2}, {1, 3}, {1, 4}}},
      {"a wrap indents the continuation row", false, false, {kA, kA, kA, kA, kI}, {{1, 2}, {1, 4}, {1, 6}, {1, 8}, {2, 2}}},
      {"。 hangs past the margin", false, false, {kA, kA, kA, kA, kMaru}, {{1, 2}, {1, 4}, {1, 6}, {1, 8}, {1, 10}}},
      {"a second hanging character wraps", false, false, {kA, kA, kA, kA, kMaru, kMaru},
       {{1, 2}, {1, 4}, {1, 6}, {1, 8}, {1, 10}, {2, 2}}},
      {"a bracket after a wrap starts at the margin", false, false, {kA, kA, kA, kA, kOpen},
       {{1, 2}, {1, 4}, {1, 6}, {1, 8}, {2, 0}}},
      {"a space opening a continuation row is dropped", false, false, {kA, kA, kA, kA, kMaru, kSpace, kI},
       {{1, 2}, {1, 4}, {1, 6}, {1, 8}, {1, 10}, {-1, -1}, {2, 2}}},
      {"a space opening the first row is kept", false, false, {kSpace, kA}, {{1, 2}, {1, 4}}},
      {"full screen wraps without an indent", true, false, {kA, kA, kA, kA, kA, kI},
       {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {0, 8}, {1, 0}}},
      {"wide advance: 3 columns in the window", false, true, {kA, kI}, {{1, 2}, {1, 5}}},
      {"wide advance has no effect in full screen", true, true, {kA, kI}, {{0, 0}, {0, 2}}},
  };
  // Each case forces the hidden path through StartNewPage, so every case starts from an empty page
  // with the cursor at the layout's first cell.
  for (const Case& c : cases) {
    vars.S[kFullScreenLayoutVar] = c.full_screen ? 1 : 0;
    window.state.MessageWindowShown = false;
    window.StartNewPage();
    // Set after StartNewPage because starting a page clears WideAdvance.
    window.state.WideAdvance = c.wide;
    const int commits_before = host.commits;
    PutAll(c.chars);
    // Wraps are counted as changes of row between kept characters; for "a wrap indents the
    // continuation row" the rows 1, 1, 1, 1, 2 give one wrap, so one backlog commit and the
    // continuation flag set to 1.
    int expected_count = 0, expected_wraps = 0, last_row = c.where[0].row;
    for (size_t i = 0; i < c.chars.size(); ++i) {
      const Placed p = c.where[i];
      if (p.row < 0) continue;
      ++expected_count;
      expected_wraps += p.row != last_row ? 1 : 0;
      last_row = p.row;
      EXPECT_EQ(GridAt(p.row, p.column, c.chars[i].size()), c.chars[i]) << c.what << ", character " << i;
    }
    EXPECT_EQ(StoredCharacters(), expected_count) << c.what;
    EXPECT_EQ(window.state.PageCharCount, expected_count) << c.what;
    EXPECT_EQ(host.commits - commits_before, expected_wraps) << c.what;
    EXPECT_EQ(vars.S[kContinuationRowVar], expected_wraps > 0 ? 1 : 0) << c.what;
  }
}

// Colour 8 is the white used for full-coverage blocks here; the character at row 1, column 2 lands
// at x 48 + 26, y 492, offset by the fake glyph's block.
TEST_F(MessageWindowTest, CharactersReachTheScreenAndTheWindowAtTheirCell) {
  glyphs.SetTextColour(8);
  Put(kA);
  // Row 1, column 2 of the window layout; the block is white at full coverage.
  const int x = 48 + 2 * 13 + test::kBlockLeft, y = 440 + 22 + 30 + test::kBlockTop;
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, x, y), 0xFEFEFEu);
  // The drawn character must reach the presented window as well as ScreenSurface, with no pixel
  // left out.
  EXPECT_EQ(test::DifferingPixels(Shown(), surfaces.ScreenSurface), 0);
  EXPECT_FALSE(window.state.grid.NothingToDraw);
}

// Each cell keeps the colour index active when it was written: 0, then 2, then 16 stored as 8, and
// 9 stored as 1; a new page resets the index and clears the plane.
TEST_F(MessageWindowTest, ColourIndexIsKeptInTheColourPlane) {
  Put(kA);
  window.ColourTag(2);
  Put(kI);
  window.ColourTag(16);  // a multiple of 8: white, kept as 8, never as "default"
  Put("A");
  window.ColourTag(9);
  Put(kA);
  const auto colour = [&](int col) { return window.state.grid.colour[TextGrid::Offset(1, col)]; };
  EXPECT_EQ(colour(2), 0);
  EXPECT_EQ(colour(4), 2);
  EXPECT_EQ(colour(6), 8);
  EXPECT_EQ(colour(7), 1);
  window.StartNewPage();
  EXPECT_EQ(window.state.ColourIndex, 0);
  EXPECT_EQ(colour(4), 0);
}

// For each layout, a page holding a name plate, a bracket, a colour change, two hanging characters
// and a one-byte character is snapshotted, its base restored, and the redraw must rebuild it pixel
// for pixel.
TEST_F(MessageWindowTest, RedrawRebuildsThePageExactly) {
  for (bool full_screen : {false, true}) {
    vars.S[kFullScreenLayoutVar] = full_screen ? 1 : 0;
    window.state.MessageWindowShown = false;
    window.StartNewPage();
    if (!full_screen) {
      window.state.grid.SetName("Hana");
      window.DrawNamePlate("Hana");
    }
    PutAll({kOpen, kA, kI});
    window.ColourTag(2);
    PutAll({kA, kA, kMaru, kMaru, "X"});
    window.ColourTag(0);
    PutAll({kA, kI});
    const Surface page = surfaces.ScreenSurface;

    // The window is repainted from its base, then the text comes back from the grid.
    if (full_screen) {
      CopySurface(surfaces.DimSurface, surfaces.ScreenSurface);
    } else {
      CopySurface(surfaces.SceneSurface, surfaces.ScreenSurface);
      window.PasteWindowBackdrop();
    }
    // The redraw must take each cell's colour from the colour plane; if it used the current text
    // colour, the snapshot would differ.
    glyphs.SetTextColour(5);  // whatever was set last must not leak into the redraw
    window.RedrawMessageText();
    EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, page), 0) << (full_screen ? "full screen" : "window");
  }
  // With NothingToDraw set, the redraw leaves the darkened scene alone, so grey 30 remains at
  // (100, 100).
  window.state.grid.NothingToDraw = true;
  const Surface before = surfaces.ScreenSurface;
  CopySurface(surfaces.DimSurface, surfaces.ScreenSurface);
  window.RedrawMessageText();
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 100, 100), 0x1E1E1Eu);
}

TEST_F(MessageWindowTest, GridOverflowDrawsButNeverStores) {
  FullScreenLayout();
  // A wrap of 120 and the reduced pitches keep far rows on screen; row 25 lands at y = 60 + 25 *
  // 10 = 310.
  layout[MOJI_MAX2_X] = 120;  // no wrap before the grid's last column
  layout[TX2_PITCH_Y] = 10;
  layout[TX2_PITCH_X] = 2;
  glyphs.SetTextColour(8);
  Put(kA);
  const TextGrid before = window.state.grid;
  struct Case {
    int row, column;
  } cases[] = {{25, 0}, {19, 99}, {-3, 4}, {2, -8}, {20, 0}};
  for (const Case& c : cases) {
    window.state.TextRow = c.row;
    window.state.TextColumn = c.column;
    Put(kA);
  }
  EXPECT_EQ(window.state.grid.text, before.text);
  EXPECT_EQ(window.state.grid.colour, before.colour);
  // Five out-of-grid writes give a single warning, and it names the first offending row.
  ASSERT_EQ(host.warnings.size(), 1u);  // once a page
  EXPECT_NE(host.warnings[0].find("row 25"), std::string::npos);
  // Drawn all the same: row 25 lies at y = 60 + 250.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 60 + test::kBlockLeft, 60 + 250 + test::kBlockTop), 0xFEFEFEu);
  // A one-byte character still fits column 99; a two-byte one does not.
  window.StartNewPage();
  // Column 99 is the last column of the grid: one byte fits there, but a two-byte character would
  // need column 100, so it warns again on the new page.
  window.state.TextRow = 3, window.state.TextColumn = 99;
  Put("Z");
  EXPECT_EQ(window.state.grid.text[TextGrid::Offset(3, 99)], 'Z');
  window.state.TextRow = 3, window.state.TextColumn = 99;
  Put(kA);
  EXPECT_EQ(host.warnings.size(), 2u);
}

TEST_F(MessageWindowTest, NewPageInTheWindowLayout) {
  // Hidden: shown at once, no fade.
  window.BuildWindowBackdrop();
  window.StartNewPage();
  EXPECT_TRUE(window.state.MessageWindowShown);
  EXPECT_TRUE(host.frames.empty());
  // The window's top is at y 440, so screen row 450 matches backdrop row 10.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 5, 450), PixelAt(window.backdrop, 5, 10));
  EXPECT_EQ(test::DifferingPixels(Shown(), surfaces.ScreenSurface), 0);
  EXPECT_EQ(vars.S[kDefaultColourVar], 0xFFFFFF);

  // Shown: the name plate goes, the text goes, the backdrop comes back.
  window.DrawNamePlate("Hana");
  Put(kA);
  window.state.WideAdvance = true;
  window.StartNewPage();
  EXPECT_EQ(host.name_clears, 1);
  EXPECT_FALSE(window.state.WideAdvance);
  EXPECT_EQ(StoredCharacters(), 0);
  EXPECT_TRUE(window.state.grid.NothingToDraw);
  EXPECT_EQ(window.state.PageCharCount, 0);
  // (30, 410) lies inside the name plate (24..183, 404..435) and above the window, so it must be
  // back to the scene once the plate is cleared.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 30, 410), PixelAt(surfaces.SceneSurface, 30, 410));
  EXPECT_EQ(vars.S[kDefaultColourVar], 0xFFFFFF);
  EXPECT_EQ(test::DifferingPixels(Shown(), surfaces.ScreenSurface), 0);
}

TEST_F(MessageWindowTest, NewPageInTheFullScreenLayout) {
  FullScreenLayout();
  const Surface scene_before = surfaces.ScreenSurface;
  // The fade starts from the scene and ends on the darkened scene, with PrevSurface keeping the
  // scene it started from.
  window.StartNewPage();  // hidden: fades from the scene to the darkened scene
  EXPECT_TRUE(window.state.MessageWindowShown);
  EXPECT_EQ(host.fades_begun, 1);
  EXPECT_EQ(host.fades_ended, 1);
  // Steps of 24 from 0 to 240 give 11 frames, each shown with a 40 ms delay.
  ASSERT_EQ(host.frames.size(), 11u);  // w = 0, 24, ..., 240 every 40 ms
  EXPECT_EQ(host.delays[0], 40);
  EXPECT_EQ(host.frames.front(), PixelAt(scene_before, 400, 300));
  EXPECT_EQ(test::DifferingPixels(surfaces.PrevSurface, scene_before), 0);
  EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, surfaces.DimSurface), 0);
  EXPECT_EQ(host.quick_buttons, 1);

  Put(kA);
  window.StartNewPage();  // shown: the darkened scene again, no fade
  EXPECT_EQ(host.frames.size(), 11u);
  EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, surfaces.DimSurface), 0);
  EXPECT_EQ(test::DifferingPixels(Shown(), surfaces.DimSurface), 0);
  EXPECT_EQ(host.quick_buttons, 2);

  window.state.MessageWindowShown = false;
  // A skip state of 1 shows the layout without any fade frames.
  interpreter.SkipState = 1;  // skipping: no fade
  window.StartNewPage();
  EXPECT_EQ(host.frames.size(), 11u);
  EXPECT_TRUE(window.state.MessageWindowShown);
}

TEST_F(MessageWindowTest, NewPageWhileSkipStateTwoOnlyResets) {
  // In this skip state the page is reset and the default colour restored, but nothing is drawn and
  // the window stays hidden.
  interpreter.SkipState = kSkipDrawsNothing;
  window.state.TextRow = 3;
  vars.S[kDefaultColourVar] = 0x00FF00;
  const Surface before = surfaces.ScreenSurface;
  window.StartNewPage();
  EXPECT_FALSE(window.state.MessageWindowShown);
  EXPECT_EQ(window.state.TextRow, 0);
  EXPECT_EQ(vars.S[kDefaultColourVar], 0xFFFFFF);
  EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, before), 0);
}

TEST_F(MessageWindowTest, OpenFadesInOnceAndCanBeCutShort) {
  const uint32_t old_pixel = PixelAt(surfaces.ScreenSurface, 400, 500);
  host.probe_y = 500;
  window.OpenMessageWindow();
  EXPECT_TRUE(window.state.MessageWindowShown);
  EXPECT_EQ(host.composes, 1);
  // Steps of 8 from 0 to 248 give 32 frames at 10 ms; the probe at (400, 500) lies inside the
  // window, so the last shown pixel equals backdrop (400, 60).
  ASSERT_EQ(host.frames.size(), 32u);  // w = 0, 8, ..., 248 every 10 ms
  EXPECT_EQ(host.delays[0], 10);
  EXPECT_EQ(host.frames.front(), old_pixel);
  EXPECT_EQ(host.fades_begun, 1);
  EXPECT_EQ(host.fades_ended, 1);
  EXPECT_TRUE(window.state.grid.NothingToDraw);
  EXPECT_EQ(PixelAt(Shown(), 400, 500), PixelAt(window.backdrop, 400, 60));

  window.OpenMessageWindow();  // already shown: nothing
  EXPECT_EQ(host.composes, 1);
  EXPECT_EQ(host.frames.size(), 32u);

  window.state.MessageWindowShown = false;
  host.frames.clear();
  // After three frames the host reports the fade cut short; the fade is still ended and the
  // presented window jumps to the finished screen.
  host.abort_after = 3;
  window.OpenMessageWindow();
  EXPECT_EQ(host.frames.size(), 3u);
  EXPECT_EQ(host.fades_ended, 2);
  EXPECT_EQ(test::DifferingPixels(Shown(), surfaces.ScreenSurface), 0);  // the final picture at once

  window.state.MessageWindowShown = false;
  host.frames.clear();
  // While skipping, the screen is still composed (the third compose) but no fade frames are shown.
  interpreter.SkipState = 1;
  window.OpenMessageWindow();
  EXPECT_TRUE(host.frames.empty());
  EXPECT_EQ(host.composes, 3);
}

TEST_F(MessageWindowTest, CloseFadesToTheSceneOnlyInTheWindowLayout) {
  window.OpenMessageWindow();
  Put(kA);
  host.frames.clear();

  // In the full-screen layout closing does nothing: the window stays shown and the cursor stays at
  // column 4, after あ at column 2.
  FullScreenLayout();
  window.CloseMessageWindow();
  EXPECT_TRUE(window.state.MessageWindowShown);
  EXPECT_EQ(window.state.TextColumn, 4);
  EXPECT_TRUE(host.frames.empty());

  vars.S[kFullScreenLayoutVar] = 0;
  window.state.WideAdvance = true;
  window.ColourTag(3);
  // In the window layout closing fades 32 frames back to the scene and resets the cursor, the wide
  // advance and the colour index, yet the grid keeps its one character.
  window.CloseMessageWindow();
  EXPECT_FALSE(window.state.MessageWindowShown);
  EXPECT_EQ(host.frames.size(), 32u);
  EXPECT_EQ(window.state.TextColumn, 0);
  EXPECT_EQ(window.state.TextRow, 0);
  EXPECT_FALSE(window.state.WideAdvance);
  EXPECT_EQ(window.state.ColourIndex, 0);
  EXPECT_EQ(StoredCharacters(), 1);  // the grid is kept
  EXPECT_TRUE(window.state.grid.NothingToDraw);
  EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, surfaces.SceneSurface), 0);
  EXPECT_EQ(test::DifferingPixels(Shown(), surfaces.SceneSurface), 0);

  window.state.TextColumn = 6;
  window.CloseMessageWindow();  // hidden: the cursor resets, nothing is drawn
  EXPECT_EQ(window.state.TextColumn, 0);
  EXPECT_EQ(host.frames.size(), 32u);
}

// Each backdrop byte is (scene * 127 + colour * 128) >> 8, computed once and cached until
// InvalidateBackdrop.
TEST_F(MessageWindowTest, BackdropIsBlendedOnceAScene) {
  window.BuildWindowBackdrop();
  const uint8_t* scene = surfaces.SceneSurface.Row(440 + 7) + 9 * 3;
  const uint8_t* got = window.backdrop.Row(7) + 9 * 3;
  const int colour[3] = {40, 60, 80};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], (scene[k] * 127 + colour[k] * 128) >> 8);
  EXPECT_TRUE(window.state.WindowBackdropValid);

  const Surface first = window.backdrop;
  std::fill(surfaces.SceneSurface.pixels.begin(), surfaces.SceneSurface.pixels.end(), 0);
  // Still valid, so the zeroed scene is not used and the cached backdrop survives unchanged.
  window.BuildWindowBackdrop();  // still valid: the cached copy
  EXPECT_EQ(test::DifferingPixels(window.backdrop, first), 0);
  window.InvalidateBackdrop();
  window.BuildWindowBackdrop();
  // Over a black scene: blue 40 * 128 >> 8 = 20, green 60 gives 30 and red 80 gives 40, packed as
  // 0x141E28 with red in the low byte.
  EXPECT_EQ(PixelAt(window.backdrop, 9, 7), 0x141E28u);  // black x 127 + colour x 128

  // Full screen (the mode command marks the backdrop stale): the darkened
  // scene, (255 - TXBG_A2) / 256.
  FullScreenLayout();
  window.InvalidateBackdrop();
  CopySurface(surfaces.ScreenSurface, surfaces.SceneSurface);
  window.BuildWindowBackdrop();
  const uint8_t* s = surfaces.SceneSurface.Row(300) + 200 * 3;
  const uint8_t* d = surfaces.DimSurface.Row(300) + 200 * 3;
  // Darkening keeps a share of 255 - 96 = 159 of 256, so a scene byte of 200 becomes 124.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(d[k], s[k] * (255 - 96) >> 8);
}

TEST_F(MessageWindowTest, PlayerTintReachesTheBackdrop) {
  settings.TXBG_R = 255, settings.TXBG_G = 0, settings.TXBG_B = 0;  // differs from TXW_COLOR_*
  settings.TXBG_A = 255;                                            // differs from TXW_ALPHA
  // Tinting must mark the cached backdrop stale so that the next build uses the new colour.
  window.TintWindowPicture();
  EXPECT_FALSE(window.state.WindowBackdropValid);
  window.BuildWindowBackdrop();
  // The tint mask is full: the colour becomes red x 255 >> 8 and the mask 254.
  const uint8_t* scene = surfaces.SceneSurface.Row(450) + 3 * 3;
  const uint8_t* got = window.backdrop.Row(10) + 3 * 3;
  const int colour[3] = {0, 0, 254};
  // With alpha 255 over the full tint mask, the mask becomes 254 and the scene keeps a weight of
  // 1, while red becomes 255 * 255 >> 8 = 254.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], (scene[k] * 1 + colour[k] * 254) >> 8);
  // A fresh copy each time: tinting twice does not compound.
  window.TintWindowPicture();
  // Each tint starts again from the loaded picture; tinting the already tinted 254 would give 253
  // instead.
  EXPECT_EQ(PixelAt(window.pictures.window, 0, 0), 0x0000FEu);
}

TEST_F(MessageWindowTest, NamePlateColours) {
  struct Case {
    const char* name;
    int game_mode;
    int32_t colour;
  } cases[] = {
      {"Hana", 0, 0x00FF00},   // entry 1, not the later entry 2
      {"Zero", 0, 0xFFFFFF},   // entry 0 is never a speaker
      {"Nobody", 0, 0xFFFFFF},
      {"Hana", 9, 0x00FFFF},   // the page-rewind view: yellow
  };
  for (const Case& c : cases) {
    host.game_mode = c.game_mode;
    window.DrawNamePlate(c.name);
    EXPECT_EQ(vars.S[kDefaultColourVar], c.colour) << c.name;
  }
  // The plate is the picture over the scene, copied to the screen and the window.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 24 + 2, 404 + 2), PixelAt(window.name_plate, 2, 2));
  // The plate sits at (24, 404), so plate pixel (150, 30) appears at (174, 434) on the presented
  // window.
  EXPECT_EQ(PixelAt(Shown(), 24 + 150, 404 + 30), PixelAt(window.name_plate, 150, 30));
  EXPECT_EQ(PixelAt(window.name_plate, 150, 30), 0x4C4C4Cu);  // grey 77 x 255 >> 8
}

TEST_F(MessageWindowTest, ClickWaitIconAnimatesOnTheWindowOnly) {
  window.StartNewPage();
  const Surface screen = surfaces.ScreenSurface;
  // Four calls leave the counter at 4, and 4 >> 2 picks frame 1, blue 30, drawn as 29.
  for (int i = 0; i < 4; ++i) window.AnimateClickWait();  // counter 4 >> 2 = frame 1
  EXPECT_EQ(PixelAt(Shown(), 752 + 5, 560 + 5), uint32_t{30 * 255 >> 8} << 16);
  // The icon is drawn only on the presented window, so ScreenSurface is untouched and erasing just
  // presents it again.
  EXPECT_EQ(test::DifferingPixels(surfaces.ScreenSurface, screen), 0);
  window.EraseClickWait();
  EXPECT_EQ(test::DifferingPixels(Shown(), surfaces.ScreenSurface), 0);

  interpreter.SkipState = 1;
  window.AnimateClickWait();
  EXPECT_EQ(test::DifferingPixels(Shown(), surfaces.ScreenSurface), 0);
  interpreter.SkipState = 0;

  // Full screen: at the cursor.
  FullScreenLayout();
  window.state.TextColumn = 4, window.state.TextRow = 2;
  window.AnimateClickWait();
  // In full screen the icon follows the text cursor, one pixel inside cell (4, 2) at x 113, y 125.
  EXPECT_EQ(PixelAt(Shown(), 60 + 4 * 13 + 1, 60 + 2 * 32 + 1), uint32_t{30 * 255 >> 8} << 16);
  window.EraseClickWait();
  EXPECT_EQ(test::DifferingPixels(Shown(), surfaces.ScreenSurface), 0);
}

TEST_F(MessageWindowTest, AutoWaitUsesTheCharactersOfThePage) {
  vars.S[26] = 4;
  for (int i = 0; i < 30; ++i) {
    // Reset the cursor before each put so that thirty characters are counted on the page while
    // only one cell is ever stored.
    window.state.TextColumn = 2, window.state.TextRow = 1;  // stay on one spot
    Put(kA);
  }
  window.ComputeAutoWait();
  // The countdown comes from the page's count of 30 characters, not from the one stored cell;
  // after a new page the count is 0.
  EXPECT_EQ(interpreter.AutoWaitCountdown, 11);
  window.StartNewPage();
  vars.S[26] = 1;
  window.ComputeAutoWait();
  EXPECT_EQ(interpreter.AutoWaitCountdown, 4);
}

TEST_F(MessageWindowTest, RubySitsAboveTheNextCharacter) {
  window.StartNewPage();
  window.DrawRuby("ab");
  // Column 0 counts as 2 and row 0 as row 1: x = 48 + 26 + 3, y = 462 + 30 - 7.
  EXPECT_EQ(PixelAt(surfaces.ScreenSurface, 77, 485), 0xFFFFFFu);
  EXPECT_NE(PixelAt(surfaces.ScreenSurface, 76, 485), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(Shown(), 77 + 9, 485 + 8), 0xFFFFFFu);
  // Ruby is drawn to the screen only and never enters the text grid.
  EXPECT_EQ(StoredCharacters(), 0);
}

TEST_F(MessageWindowTest, GlyphsGoIntoEveryEffectFrame) {
  // Frame 1 is grey 50 so that it differs from ScreenSurface, which shows whether the window
  // presents the effect frame or the screen.
  host.effect_frames = {FilledSurface(kScreenWidth, kScreenHeight, 0), FilledSurface(kScreenWidth, kScreenHeight, 50)};
  host.effect_areas.assign(2, FilledSurface(800, 160, 0));
  host.shown_effect_frame = 1;
  window.state.MessageWindowShown = true;
  glyphs.SetTextColour(8);
  Put(kA);
  const int x = 48 + 26 + test::kBlockLeft, y = 462 + 30 + test::kBlockTop;
  EXPECT_EQ(PixelAt(host.effect_frames[0], x, y), 0xFEFEFEu);
  EXPECT_EQ(PixelAt(host.effect_frames[1], x, y), 0xFEFEFEu);
  // The window shows the frame on screen, not ScreenSurface.
  EXPECT_EQ(PixelAt(Shown(), x - 2, y), PixelAt(host.effect_frames[1], x - 2, y));
  EXPECT_NE(PixelAt(Shown(), x - 2, y), PixelAt(surfaces.ScreenSurface, x - 2, y));
  // Redrawing the page (the screen composed again) writes into the frames too.
  host.effect_frames = {FilledSurface(kScreenWidth, kScreenHeight, 0), FilledSurface(kScreenWidth, kScreenHeight, 50)};
  window.RedrawMessageText();
  EXPECT_NE(PixelAt(host.effect_frames[0], x, y), 0u);
  EXPECT_EQ(PixelAt(host.effect_frames[1], x, y), PixelAt(host.effect_frames[0], x, y));
  EXPECT_EQ(PixelAt(Shown(), x, y), PixelAt(host.effect_frames[1], x, y));
}

}  // namespace
}  // namespace tallow
