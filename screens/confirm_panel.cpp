// The yes/no panel: opening, pointer highlighting and the answer.
#include "screens/confirm_panel.h"

#include <cstdio>

#include "graphics/picture_loader.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/surface_copy.h"
#include "text/proportional_text.h"
#include "text/text_colour.h"

namespace tallow {

namespace {

// The built-in band's texts: the question at 24 points, centred, white; the
// two answers below it, the lit one yellow and the other grey.
constexpr int kBandTextPoints = 24;
constexpr int kQuestionY = 12;
constexpr int kAnswerY = 44;
constexpr int kYesX = 300;
constexpr int kNoX = 390;
constexpr uint32_t kGreyColour = 0x808080;
constexpr std::string_view kYesText = "\x82\xcd\x82\xa2";          // "はい"
constexpr std::string_view kNoText = "\x82\xa2\x82\xa2\x82\xa6";  // "いいえ"

// The picture panel's question: the message glyphs at a pitch of 13,
// centred a little left of the panel's middle, in the default colour.
constexpr int kQuestionPitch = 13;
constexpr int kQuestionLeftShift = 10;
constexpr int kPictureQuestionY = 30;

void LoadPanelPicture(const ArchiveSet& archives, const char* name, Surface& into) {
  if (LoadPicture(archives, name, into)) return;
  into = Surface();
  std::fprintf(stderr, "tallow: confirmation panel: picture \"%s\" is missing; it is drawn as nothing\n", name);
}

// A surface the size of a stacked picture's colour half.
void SizeToUpperHalf(const Surface& picture, Surface& s) { s.Resize(picture.width, picture.height / 2); }

}  // namespace

ConfirmPanel::ConfirmPanel(const GameDefinition& definition, SurfaceSet& surfaces, GlyphRenderer& glyphs,
                           int32_t& kind, ConfirmPanelHost& host)
    : definition_(definition), surfaces_(surfaces), glyphs_(glyphs), kind_(kind), host_(host) {}

void ConfirmPanel::LoadPictures(const ArchiveSet& archives) {
  if (definition_.PanelUse == 0) return;
  LoadPanelPicture(archives, "sys_panel", pictures_.panel);
  LoadPanelPicture(archives, "sys_panel_y1", pictures_.yes);
  LoadPanelPicture(archives, "sys_panel_y2", pictures_.yes_lit);
  LoadPanelPicture(archives, "sys_panel_n1", pictures_.no);
  LoadPanelPicture(archives, "sys_panel_n2", pictures_.no_lit);
  SizeToUpperHalf(pictures_.yes_lit, yes_lit_);
  SizeToUpperHalf(pictures_.no_lit, no_lit_);
  picture_panel_ = pictures_.panel.width > 0 && pictures_.panel.height > 1;
}

int ConfirmPanel::Left() const { return picture_panel() ? definition_.PanelBase[0] : 0; }
int ConfirmPanel::Top() const { return picture_panel() ? definition_.PanelBase[1] : kBandTop; }

Rect ConfirmPanel::YesArea() const {
  const int x = Left() + definition_.PanelYes[0];
  const int y = Top() + definition_.PanelYes[1];
  return Rect{x, y, x + yes_lit_.width, y + yes_lit_.height};
}

Rect ConfirmPanel::NoArea() const {
  const int x = Left() + definition_.PanelNo[0];
  const int y = Top() + definition_.PanelNo[1];
  return Rect{x, y, x + no_lit_.width, y + no_lit_.height};
}

void ConfirmPanel::Present() {
  CopyRect(panel_, panel_.Bounds(), surfaces_.ScreenSurface, Left(), Top());
  host_.CopyToWindow(panel_, panel_.Bounds(), Left(), Top());
}

void ConfirmPanel::Show(std::string_view question, int32_t kind) {
  // A second panel would keep the first one as the picture to restore.
  if (open()) return;
  host_.LockMenus(true);
  if (picture_panel()) {
    ShowPicture(question);
  } else {
    ShowBand(question);
  }
  choice_ = kNoChoice;
  kind_ = kind;
}

// The panel surface is the picture's colour half only: a copy of the screen
// below it would be stale by the time a hover puts the panel back, and would
// undo whatever the story drew there meanwhile.
void ConfirmPanel::ShowPicture(std::string_view question) {
  const Surface& screen = surfaces_.ScreenSurface;
  const int w = pictures_.panel.width;
  const int h = pictures_.panel.height / 2;
  const Rect area{Left(), Top(), Left() + w, Top() + h};
  panel_.Resize(w, h);
  CopyRect(screen, area, panel_, 0, 0);
  backup_ = panel_;
  DrawMaskedStacked(panel_, 0, 0, pictures_.panel);
  glyphs_.DrawTextCentredPitch(question, w / 2 - kQuestionLeftShift, kQuestionPitch, 0, panel_, kPictureQuestionY);

  const auto& yes = definition_.PanelYes;
  const auto& no = definition_.PanelNo;
  CopyRect(panel_, Rect{yes[0], yes[1], yes[0] + yes_lit_.width, yes[1] + yes_lit_.height}, yes_lit_, 0, 0);
  CopyRect(panel_, Rect{no[0], no[1], no[0] + no_lit_.width, no[1] + no_lit_.height}, no_lit_, 0, 0);
  DrawMaskedStacked(yes_lit_, 0, 0, pictures_.yes_lit);
  DrawMaskedStacked(no_lit_, 0, 0, pictures_.no_lit);
  DrawMaskedStacked(panel_, yes[0], yes[1], pictures_.yes);
  DrawMaskedStacked(panel_, no[0], no[1], pictures_.no);
  Present();
}

void ConfirmPanel::ShowBand(std::string_view question) {
  const Rect band{0, kBandTop, kScreenWidth, kBandTop + kBandHeight};
  band_plain_.Resize(kScreenWidth, kBandHeight);
  CopyRect(surfaces_.ScreenSurface, band, band_plain_, 0, 0);
  backup_ = band_plain_;
  DarkenBand(band_plain_);
  GlyphStyle style = glyphs_.MessageStyle();
  style.size = FontSize::Points(kBandTextPoints);
  const int width = MeasureProportionalText(glyphs_.source(), question, style);
  DrawProportionalText(glyphs_.source(), question, style, kWhiteColour, band_plain_, (kScreenWidth - width) / 2,
                       kQuestionY);
  panel_ = band_plain_;
  DrawBandAnswers(panel_, kAnswerY, false);
  Present();
}

void ConfirmPanel::DrawBandAnswers(Surface& band, int y, bool yes_lit) {
  GlyphStyle style = glyphs_.MessageStyle();
  style.size = FontSize::Points(kBandTextPoints);
  DrawProportionalText(glyphs_.source(), kYesText, style, yes_lit ? kYellowColour : kGreyColour, band, kYesX, y);
  DrawProportionalText(glyphs_.source(), kNoText, style, yes_lit ? kGreyColour : kYellowColour, band, kNoX, y);
}

void ConfirmPanel::Hover(int x, int y) {
  if (!open()) return;
  const int choice = picture_panel() ? PicturePanelChoice(x, y, YesArea(), NoArea()) : BuiltInPanelChoice(x, y);
  if (choice == choice_) return;
  choice_ = choice;
  if (picture_panel()) {
    HoverPicture(choice);
  } else {
    HoverBand(choice);
  }
}

// The answers are drawn afresh over the plain band each time, so that moving
// off "はい" shows exactly the band the panel opened with. Only the window
// changes; `ScreenSurface` keeps the opening colours.
void ConfirmPanel::HoverBand(int choice) {
  Surface band = band_plain_;
  DrawBandAnswers(band, kAnswerY, choice == kYesChoice);
  host_.CopyToWindow(band, band.Bounds(), 0, kBandTop);
}

void ConfirmPanel::HoverPicture(int choice) {
  host_.CopyToWindow(panel_, panel_.Bounds(), Left(), Top());
  if (choice == kYesChoice) {
    const Rect area = YesArea();
    host_.CopyToWindow(yes_lit_, yes_lit_.Bounds(), area.left, area.top);
  } else if (choice == kNoButtonChoice) {
    const Rect area = NoArea();
    host_.CopyToWindow(no_lit_, no_lit_.Bounds(), area.left, area.top);
  }
}

void ConfirmPanel::Answer(PanelClick click, bool keep_screen) {
  if (!open()) return;
  if (!keep_screen) {
    CopyRect(backup_, backup_.Bounds(), surfaces_.ScreenSurface, Left(), Top());
    host_.CopyToWindow(backup_, backup_.Bounds(), Left(), Top());
  }
  panel_ = Surface();
  backup_ = Surface();
  band_plain_ = Surface();
  host_.LockMenus(false);
  host_.RedrawQuickButtons();
  if (click != PanelClick::Right && choice_ == kYesChoice) {
    if (kind_ == kConfirmQuickLoad) {
      kind_ = 0;
      host_.LoadQuickSave();
    } else if (kind_ == kConfirmTitle) {
      host_.ReturnToTitle();
    }
  }
  kind_ = 0;
}

void ConfirmPanel::Dismiss() {
  if (!open()) return;
  choice_ = kClosedWithoutAnswer;
  kind_ = kConfirmTitle;
  Answer(PanelClick::Left, true);
}

}  // namespace tallow
