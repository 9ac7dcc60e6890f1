// The selection tree: a two-column picture menu of tree entries whose lit
// entry, when clicked, calls its target script.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "graphics/surface.h"
#include "graphics/surface_set.h"
#include "resources/archive_set.h"
#include "screens/selection_tree_definition.h"
#include "screens/selection_tree_host.h"
#include "text/glyph_renderer.h"

namespace tallow {

/// Rows a column holds.
inline constexpr int kTreeRows = 5;

class SelectionTree {
 public:
  SelectionTree(SurfaceSet& surfaces, const ArchiveSet& archives, GlyphRenderer& glyphs, SelectionTreeHost& host);

  /// Start-up: the levels from the "seltree" script's lines; `found` false
  /// when the script is missing (every `seltree` then only warns).
  void Load(std::span<const std::string_view> lines, bool found);
  /// `seltree` n: draws level n over the scene and takes the pointer. False,
  /// with a warning and nothing drawn, when the tree was not loaded or n is
  /// outside 0..11.
  bool Open(int level);
  /// The pointer at (x, y) in window coordinates.
  void Hover(int x, int y);
  /// A click: with a lit target, the row blinks, the scene fades back and the
  /// target is called. Returns whether it was (false: the tree stays up).
  bool Click();
  /// Takes the tree down without a call (the return to the title).
  void Close();

  bool open() const { return open_; }
  bool loaded() const { return loaded_; }
  const TreeLevels& levels() const { return levels_; }
  int level() const { return level_; }
  /// 0 nothing lit, 1..5 a left row, 6..10 a right row.
  int hover_code() const { return hover_code_; }
  const std::string& target() const { return target_; }
  int top_count() const { return top_count_; }
  int child_count() const { return child_count_; }
  /// The entry (index in the level) shown on a row of either column.
  int top_entry(int row) const { return top_[static_cast<size_t>(row)]; }
  int child_entry(int row) const { return children_[static_cast<size_t>(row)]; }

 private:
  const std::vector<TreeEntry>& Entries() const { return levels_[static_cast<size_t>(level_)]; }
  void DrawRow(int column, int row, const TreeEntry& entry);
  void ClearRightColumn();
  void LightLeftRow(int row);
  void LightRightRow(int row);
  void ListChildren(int top_index);
  void ReleasePictures();

  SurfaceSet& surfaces_;
  const ArchiveSet& archives_;
  GlyphRenderer& glyphs_;
  SelectionTreeHost& host_;

  TreeLevels levels_;
  bool loaded_ = false;
  bool open_ = false;
  int level_ = 0;
  std::array<int, kTreeRows> top_{};
  std::array<int, kTreeRows> children_{};
  int top_count_ = 0;
  int child_count_ = 0;
  int hover_code_ = 0;
  std::string target_;
  /// tree1a, tree1b, tree2a, tree2b, tree3a, tree3b: colour above, mask below.
  std::array<Surface, 6> rows_;
};

}  // namespace tallow
