// The save/load list dialog drawn with ImGui as a modal window over the
// game's picture: the slot table, the thumbnail, the comment field with IME.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/letterbox.h"
#include "platform/sdl/sdl_menu_font.h"
#include "screens/save_load_dialog.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tallow {

class SaveLoadDialogView {
 public:
  /// What drawing one frame found.
  struct FrameResult {
    bool visible = false;      ///< the dialog was on screen this frame (not its hidden first frame)
    bool wants_frame = false;  ///< another frame is needed (new glyphs, a scroll to make)
  };

  SaveLoadDialogView() = default;
  SaveLoadDialogView(const SaveLoadDialogView&) = delete;
  SaveLoadDialogView& operator=(const SaveLoadDialogView&) = delete;

  /// The dialog has just been shown: every text it can show goes into the
  /// font, the field and the scroll position start afresh.
  void Shown(const SaveLoadDialog& dialog, MenuFont& font);
  /// Draws one frame of the dialog centred on `area` and acts on the `keys`
  /// pressed since the last one. `nested` draws a message box on top of it
  /// (inside its modal scope).
  FrameResult Draw(SaveLoadDialog& dialog, SDL_Renderer* renderer, const PictureArea& area, MenuFont& font,
                   const std::function<void()>& nested, std::span<const DialogKey> keys);
  /// Frees the thumbnail texture (before the renderer goes).
  void Release();

 private:
  void DrawTable(SaveLoadDialog& dialog, float width, float height);
  /// Each column's width for its widest text (at least its usual width).
  std::array<float, SaveLoadDialog::kColumns> FittedColumnWidths() const;
  /// The list's width for `area`: its columns' texts and the vertical scroll
  /// bar, at least the usual width and no wider than the picture allows.
  /// Sets column_widths_ to the widths drawn: the fitted ones, with the
  /// chapter and comment columns narrowed (never below their headers) where
  /// the list cannot be wide enough, so every header is seen whole.
  float LayOutColumns(const PictureArea& area);
  void FollowSortClicks(SaveLoadDialog& dialog);
  void DrawThumbnail(const SaveLoadDialog& dialog, SDL_Renderer* renderer);
  /// The comment field; true when its text changed.
  bool DrawCommentField(SaveLoadDialog& dialog, float width);
  void DrawButtons(SaveLoadDialog& dialog);
  /// The yes/no question over the list, while the model asks one.
  void DrawQuestion(SaveLoadDialog& dialog);
  void TakeKeys(SaveLoadDialog& dialog, std::span<const DialogKey> keys);
  /// The rows' texts as UTF-8, converted again only when the rows changed.
  void RefreshRowTexts(const SaveLoadDialog& dialog);

  SDL_Texture* thumbnail_ = nullptr;
  uint32_t thumbnail_serial_ = 0;
  bool thumbnail_current_ = false;
  std::vector<std::array<std::string, SaveLoadDialog::kColumns>> row_texts_;
  uint32_t rows_serial_ = 0;
  bool rows_current_ = false;
  std::array<float, SaveLoadDialog::kColumns> fitted_widths_{};  ///< fitted to the rows' texts
  std::array<float, SaveLoadDialog::kColumns> column_widths_{};  ///< as drawn
  uint32_t widths_serial_ = 0;   ///< the rows' serial the widths were fitted to
  bool widths_current_ = false;
  int table_generation_ = 0;     ///< names a new table whenever the widths change
  bool fresh_table_ = false;     ///< this frame's table is new: its sort shows no click
  bool scroll_sideways_ = false; ///< the columns do not fit even narrowed
  std::array<char, 256> field_{};  ///< the comment as UTF-8 while it is edited
  bool field_active_ = false;
  int scrolled_to_ = -1;           ///< the selected row the list last scrolled to
  bool first_frame_ = true;
};

}  // namespace tallow
