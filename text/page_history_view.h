// The page-rewind view (`GameMode` 9): earlier pages rebuilt with their
// scene and their text in yellow, one step at a time, with their voice.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/scene.h"
#include "graphics/surface_set.h"
#include "graphics/picture_output.h"
#include "script/variables.h"
#include "text/backlog_host.h"
#include "text/glyph_renderer.h"
#include "text/message_window.h"
#include "text/page_history.h"

namespace tallow {

class PageHistoryView {
 public:
  /// Keeps references; `game_mode` is the engine's `GameMode`.
  PageHistoryView(PageHistory& history, Variables& vars, Scene& scene, MessageWindow& window,
                  GlyphRenderer& glyphs, SurfaceSet& surfaces, PictureOutput& output, int32_t& game_mode,
                  BacklogHost& host);

  /// Shows the page before the newest (counter + S039 - 2) and enters
  /// `GameMode` 9. Nothing while S028 is 0, while the view is open, or when
  /// no earlier page has been recorded. Remembers the stage as it is, so
  /// that closing returns to exactly that.
  bool OpenPageView();
  /// `back` true: one page further back, while fewer than 50 steps are taken
  /// and the page lies after the first one recorded. `back` false: one page
  /// forward; stepping forward from the newest shown page closes the view.
  void PageViewStep(bool back);
  /// Leaves the view: white text, S060 0, the stage and layout of before,
  /// `GameMode` 0, the scene shown again (effect 1).
  void ClosePageView();

  bool open() const { return open_; }
  /// Pages back from the page counter (2 = the page before the newest).
  int steps() const { return steps_; }

 private:
  int64_t PageNumber() const;
  void ShowPage(int64_t n);
  void DrawPageText(const PageRecord& page);

  PageHistory& history_;
  Variables& vars_;
  Scene& scene_;
  MessageWindow& window_;
  GlyphRenderer& glyphs_;
  SurfaceSet& surfaces_;
  PictureOutput& output_;
  int32_t& game_mode_;
  BacklogHost& host_;

  bool open_ = false;
  int steps_ = 0;
  // The stage when the view opened.
  std::string background_;
  std::string sprites_;
  std::array<int32_t, 2 * kSpritePointCount> points_{};
  int32_t layout_ = 0;
};

}  // namespace tallow
