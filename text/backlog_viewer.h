// The log viewer: the last lines of message text over the darkened scene,
// with a scroll bar, repeating buttons, wheel and thumb, and voice icons.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "graphics/surface_set.h"
#include "text/input.h"
#include "graphics/picture_output.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "script/variables.h"
#include "text/backlog.h"
#include "text/backlog_host.h"
#include "text/glyph_renderer.h"

namespace tallow {

/// The viewer's pictures, loaded while it is open. The bar, thumb and
/// buttons carry their mask in their right half, the voice icons below.
struct BacklogPictures {
  Surface bar, thumb, up, up_pointed, down, down_pointed, voice, voice_pointed;
};

/// What the mouse holds in the viewer.
enum class BacklogPress { None, ScrollBack, ScrollForward, Thumb };

class BacklogViewer {
 public:
  /// Keeps references. The layout comes from the game definition's LOG_*
  /// keys; `vars` gives S028 (the viewer opens only while it is non-zero).
  BacklogViewer(const GameDefinition& definition, const Variables& vars, const BacklogBuffer& log,
                SurfaceSet& surfaces, const ArchiveSet& archives, PictureOutput& window, GlyphRenderer& glyphs,
                BacklogHost& host);

  /// Opens the viewer on the newest lines: plays "SSE09", keeps the screen
  /// in `BlendSurface`, builds the base picture (the scene at 40/256 with the
  /// bar and buttons), draws, and tells the host. Returns false (nothing
  /// happens) while S028 is 0 or the viewer is already open. A missing
  /// picture is drawn as nothing.
  bool OpenLog();
  /// Puts the screen of before back on the window and in `ScreenSurface`,
  /// frees the pictures and tells the host.
  void CloseLog();
  /// Once a frame-loop pass: a held button scrolls 2 lines on the 12th pass,
  /// then every 5th.
  void LogIdle();
  /// Drags the thumb, or points at a button or a voice icon.
  void LogMouseMove(int x, int y);
  /// Any button but the left closes; the left presses a scroll button,
  /// jumps or grabs in the thumb track, or replays a row's voice.
  void LogMouseDown(MouseButton button, int x, int y);
  void LogMouseUp();
  /// A positive direction scrolls 4 lines back, any other 4 forward.
  void LogWheel(int direction);

  bool open() const { return open_; }
  /// Lines scrolled back from the newest (0 shows the newest at the bottom).
  int scroll() const { return scroll_; }
  BacklogPress press() const { return press_; }
  /// The voice name of each row shown ("" for none), top row first.
  const std::vector<std::string>& row_voices() const { return row_voices_; }
  /// The thumb track's range in pixels (the track's height less the thumb's).
  int track_range() const { return track_range_; }

 private:
  using RectValues = std::array<int32_t, 4>;
  const RectValues& LogRect(int index) const { return definition_.LogRects[static_cast<size_t>(index)]; }
  int Lines() const { return definition_.LogLines; }
  void LoadPictures();
  void Redraw();
  /// Draws one text line of the log at (x, y) (see the definition).
  void DrawLogLine(std::string_view line, GlyphStyle style, Surface& screen, int x, int y);
  void ClampScroll();
  void ScrollBy(int lines);
  bool InButton(int index, int x, int y) const;
  bool InTrack(int x, int y) const;
  int IconRow(int x, int y) const;
  void JumpTo(int y, bool always_redraw);
  void DrawPointed(int button);
  void ShowScreen();

  const GameDefinition& definition_;
  const Variables& vars_;
  const BacklogBuffer& log_;
  SurfaceSet& surfaces_;
  const ArchiveSet& archives_;
  PictureOutput& window_;
  GlyphRenderer& glyphs_;
  BacklogHost& host_;

  bool open_ = false;
  int scroll_ = 0;
  int track_range_ = 0;
  BacklogPress press_ = BacklogPress::None;
  int repeat_ = 0;
  int pointed_button_ = -1;  ///< LOG_BAR_UP or LOG_BAR_DOWN while pointed at, else -1
  int pointed_row_ = -1;
  std::vector<std::string> row_voices_;
  Surface base_;
  BacklogPictures pictures_;
};

}  // namespace tallow
