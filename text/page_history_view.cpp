/*
 * Lets the player step back through the recorded page ring and see each page rebuilt. Opening
 * saves the live background, sprite set, sprite points S080..S099 and layout variable, enters game
 * mode 9 and shows a page. Each step writes that page's own values over the live ones and redraws
 * the scene, the backdrop, the text in yellow and the first voice. Closing writes the saved values
 * back, returns to mode 0 and shows the scene again. The page shown is always counter + S039 -
 * steps_, so steps_ is the only position kept between calls.
 */
#include "text/page_history_view.h"

#include <algorithm>
#include <utility>

#include "graphics/surface_copy.h"
#include "text/text_colour.h"

namespace tallow {

namespace {

constexpr int kSavingAllowedVar = 28;
constexpr int kProvisionalPageVar = 39;
constexpr int kSkipIndicatorVar = 60;
constexpr int kFirstPointVar = 80;  // S080..S099
constexpr int kPageViewGameMode = 9;
constexpr int kStoryGameMode = 0;
constexpr int kYellowIndex = 4;
constexpr int kMaxSteps = kPageHistorySize;

}  // namespace

PageHistoryView::PageHistoryView(PageHistory& history, Variables& vars, Scene& scene, MessageWindow& window,
                                 GlyphRenderer& glyphs, SurfaceSet& surfaces, PictureOutput& output,
                                 int32_t& game_mode, BacklogHost& host)
    : history_(history),
      vars_(vars),
      scene_(scene),
      window_(window),
      glyphs_(glyphs),
      surfaces_(surfaces),
      output_(output),
      game_mode_(game_mode),
      host_(host) {}

int64_t PageHistoryView::PageNumber() const {
  // Example: counter 10, S039 0 and steps_ 2 give page 8, which is slot 8.
  return int64_t{history_.counter} + vars_.S[kProvisionalPageVar] - steps_;
}

bool PageHistoryView::OpenPageView() {
  if (open_ || vars_.S[kSavingAllowedVar] == 0) return false;
  // The first page shown lies two behind the counter.
  steps_ = 2;
  // Before the first recorded page there is nothing to show.
  if (PageNumber() < 0) return false;
  background_ = scene_.BackgroundName;
  sprites_ = scene_.sprites.text;
  // Saved here because ShowPage overwrites these variables with each shown page's values.
  std::copy_n(vars_.S.begin() + kFirstPointVar, points_.size(), points_.begin());
  layout_ = vars_.S[kFullScreenLayoutVar];
  open_ = true;
  host_.PageViewShown(true);
  game_mode_ = kPageViewGameMode;
  ShowPage(PageNumber());
  return true;
}

void PageHistoryView::PageViewStep(bool back) {
  if (!open_) return;
  if (back) {
    // Fifty steps cover the whole ring; with counter 3 and S039 0, stepping back from page 1
    // reaches page 0 and stops there.
    if (steps_ >= kMaxSteps || PageNumber() <= 0) return;
    ++steps_;
    ShowPage(PageNumber());
    return;
  }
  --steps_;
  // Reaching 1 means stepping past the first page shown, so the view closes rather than showing
  // it.
  if (steps_ <= 1) {
    ClosePageView();
    return;
  }
  ShowPage(PageNumber());
}

void PageHistoryView::ShowPage(int64_t n) {
  const PageRecord& page = history_.Page(n);
  std::copy(page.x.begin(), page.x.end(), vars_.S.begin() + kFirstPointVar);
  std::copy(page.y.begin(), page.y.end(), vars_.S.begin() + kFirstPointVar + kSpritePointCount);
  const std::string_view scene = page.Scene();
  const size_t comma = scene.find(',');
  scene_.SetBackground(scene.substr(0, comma));
  // A scene text without a comma gives an empty sprite set.
  scene_.SetSpriteSet(comma == std::string_view::npos ? std::string_view() : scene.substr(comma + 1));
  scene_.ComposeScene();
  vars_.S[kFullScreenLayoutVar] = page.layout;

  // The backdrop must be rebuilt from the newly composed scene, or the window would show the
  // previous page's scene.
  window_.InvalidateBackdrop();
  window_.BuildWindowBackdrop();
  // A non-zero layout shows the text over the dimmed scene with no window backdrop; layout 0
  // pastes the window backdrop over the scene.
  if (page.layout != 0) {
    CopySurface(surfaces_.DimSurface, surfaces_.ScreenSurface);
  } else {
    CopySurface(surfaces_.SceneSurface, surfaces_.ScreenSurface);
    window_.PasteWindowBackdrop();
  }
  DrawPageText(page);
  if (const std::string_view voice = page.FirstVoice(); !voice.empty()) host_.PlayVoiceByName(voice);
  // Only after the text is drawn is the whole screen surface copied out to the window.
  output_.CopyToWindow(surfaces_.ScreenSurface, surfaces_.ScreenSurface.Bounds(), 0, 0);
}

// The page's text goes through the window's own redraw, with every character
// in yellow; the live page is put back afterwards.
void PageHistoryView::DrawPageText(const PageRecord& page) {
  TextGrid shown;
  shown.text = page.grid;
  for (size_t i = 0; i < shown.text.size(); ++i) {
    // Every non-NUL byte, second bytes included, gets the yellow index byte; empty cells get 0.
    shown.colour[i] = shown.text[i] != '\0' ? ColourIndexByte(kYellowIndex) : 0;
  }
  shown.NothingToDraw = false;
  // The recorded grid is swapped in so that the window's own redraw draws it; the second swap puts
  // the live grid back, so the two must stay paired.
  std::swap(window_.state.grid, shown);
  window_.RedrawMessageText();
  std::swap(window_.state.grid, shown);
  // Leaves the glyph colour at 0 after the yellow redraw.
  glyphs_.SetTextColour(0);
}

void PageHistoryView::ClosePageView() {
  if (!open_) return;
  vars_.S[kDefaultColourVar] = static_cast<int32_t>(kWhiteColour);
  glyphs_.SetTextColour(0);
  vars_.S[kSkipIndicatorVar] = 0;
  std::copy(points_.begin(), points_.end(), vars_.S.begin() + kFirstPointVar);
  scene_.BackgroundName = background_;
  scene_.sprites.text = sprites_;
  vars_.S[kFullScreenLayoutVar] = layout_;
  game_mode_ = kStoryGameMode;
  open_ = false;
  // The stage is rebuilt from the restored names before the backdrop is invalidated and the scene
  // shown.
  scene_.RebuildStage();
  window_.InvalidateBackdrop();
  scene_.ShowScene(1);
  host_.PageViewShown(false);
}

}  // namespace tallow
