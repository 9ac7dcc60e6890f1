// The engine-free half of choices, click maps and switch: reading options and
// cases from the script bytes, the click-map definition, geometry and hit tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "script/expression.h"
#include "script/script_lines.h"

namespace tallow {

/// Options of a choice list, spots of a click map, cases of either.
inline constexpr int kMaxChoices = 32;
/// An option's text: 64 bytes and a NUL.
inline constexpr int kChoiceTextBytes = 65;
/// A click map's timeout case counts t x 20 ticks of the 55 ms timer.
inline constexpr int kTicksPerTimeoutUnit = 20;

enum class SpotKind : uint8_t {
  None,       ///< no definition line (a case without a spot)
  Rectangle,  ///< "text,x1,y1,x2,y2[,K,L,M,N[,P,Q]]"
  ColourKey,  ///< "$rgb,c"
};

/// One hot spot of a click map.
struct ClickSpot {
  SpotKind kind = SpotKind::None;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  ///< rectangle, ordered so x1 <= x2, y1 <= y2
  uint8_t r = 0, g = 0, b = 0;          ///< colour key: the high nibbles 0..15
  int cursor = 0;                       ///< colour key: the cursor is 29 + cursor
  int k = 0, l = 0, m = 0, n = 0;       ///< "#": the extra source rectangle (K, L)-(M, N)
  int p = 0, q = 0;                     ///< "#": where it goes
  bool enabled = true;
};

/// The full-screen layout rectangle of an option: x0 < x < x1, y0 < y < y1 hit.
struct ChoiceRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool present = false;  ///< "$" options have none
};

struct ChoiceOption {
  std::array<char, kChoiceTextBytes> text{};  ///< Shift-JIS, NUL-terminated
  int32_t target = 0;                         ///< where the case begins
  ChoiceRect rect;                            ///< full-screen layout only
  ClickSpot spot;                             ///< click maps only

  std::string_view Text() const { return std::string_view(text.data()); }
  /// Replaces the text, cut to 64 bytes.
  void SetText(std::string_view bytes);
};

/// Entry 0's target is `ChoiceEnd`, the construct's "}" line; options are 1..count.
struct ChoiceTable {
  std::array<ChoiceOption, kMaxChoices + 1> options{};
  int count = 0;

  int32_t ChoiceEnd() const { return options[0].target; }
  /// The target of option k; `ChoiceEnd` for a k outside 1..32.
  int32_t Target(int k) const;
};

/// The click map's countdown: `ticks` 55 ms ticks left, then case `option` (0 = none).
struct ClickMapTimeoutState {
  int32_t ticks = 0;
  int32_t option = 0;
};

/// What the full-screen layout (S160 non-zero) needs to place options.
struct FullScreenChoiceLayout {
  int start_row = 0;       ///< `TextRow` when the list opens
  int pitch_y = 0;         ///< TX2_PITCH_Y
  int ofs_y = 0;           ///< TX2_OFS_Y
  int picture_width = 0;   ///< width of "sys_sww"
  int picture_height = 0;  ///< height of "sys_sww" (colour above mask)
};

/// How many text rows one full-screen option takes: one, or as many as its
/// picture covers, so that a picture taller than the row pitch never lies
/// over the next option.
int RowsPerOption(const FullScreenChoiceLayout& layout);

/// Reads a choice list's options from `script` at `read_pos` (the line after
/// `select`) into `table`: up to 32 "{" lines before the "}" line. A "("
/// condition that fails drops its option (later ones move up a number); one
/// that holds is removed from the text. "$d" takes string variable d (a d that
/// is not a digit counts as 0) and the case starts right after the digit. With
/// `full_screen`, each option ending at its line end gets its rectangle on the
/// next free row (RowsPerOption). `ChoiceEnd` is the "}" line (kNoScriptLine when there is none);
/// after 32 options it is the next "}" line from there. Entries past the count
/// target `ChoiceEnd`.
void ReadChoiceOptions(std::span<const uint8_t> script, int32_t read_pos, ExpressionContext& ctx,
                       const FullScreenChoiceLayout* full_screen, ChoiceTable& table);

/// Reads a click map's cases at `read_pos` into the spots already in `table`
/// (its count unchanged): case i belongs to spot i and starts after its "{"
/// line; a failing "(" condition disables spot i; "@t" makes case i the timeout
/// case (t x 20 ticks, t clamped to 0..100000) and disables its spot; other text
/// replaces the spot's text. Options without a case go to `ChoiceEnd`.
void ReadClickMapCases(std::span<const uint8_t> script, int32_t read_pos, ExpressionContext& ctx,
                       ChoiceTable& table, ClickMapTimeoutState& timeout);

/// Parses one spot line of the "map" definition into `option` (spot and text).
/// Missing numbers read as 0; hex digits that are not hex read as 0.
void ParseClickSpot(std::string_view line, ChoiceOption& option);

/// Finds the label ":" + `name` (compared without case over the name's length)
/// at the start of a line of `definition`, reads the spot count from the next
/// line (clamped to 0..32) and that many spot lines into `table` (count set
/// to the spot lines the definition really has, targets untouched). Returns false and leaves `table` alone when there is no
/// such label or `name` is empty.
bool ReadClickMapDefinition(std::span<const uint8_t> definition, std::string_view name, ChoiceTable& table);

/// The window layout of a choice list.
struct ChoiceListGeometry {
  int top = 0;    ///< ChoiceTop = SELECT_Y_POS - (SELECT_Y_PITCH / 2) x count
  int width = 0;  ///< ChoiceWidth
  int pitch = 0;  ///< SELECT_Y_PITCH
  int count = 0;

  int Left() const;
  /// Top of option k's band (k from 1).
  int BandY(int k) const;
  /// The band copied on hover and blink: 2 x (width / 2) wide from 400 - width / 2.
  int BandLeft() const;
  int BandWidth() const;
};

ChoiceListGeometry WindowListGeometry(int select_y_pos, int select_y_pitch, int count, int width);

/// Whether the wide pictures serve: SELECT_EXPAND is non-zero and the longest
/// option text has at least 2 x SELECT_EXPAND bytes.
bool UseWideChoices(const ChoiceTable& table, int select_expand);

/// The option under (x, y) in the window layout, 1-based, 0 for none (strict
/// bounds; a pitch of 0 or less hits nothing).
int WindowChoiceAt(const ChoiceListGeometry& geometry, int x, int y);

/// The first option whose full-screen rectangle holds (x, y) strictly, 0 for none.
int FullScreenChoiceAt(const ChoiceTable& table, int x, int y);

/// The first spot that matches at (x, y): a colour key by `rgb` (the parts
/// picture's pixel there, R, G, B; none when the mouse is off that picture),
/// enabled or not; a rectangle when enabled and x1 < x < x2, y1 < y < y2.
/// 0 for none.
int ClickSpotAt(const ChoiceTable& table, int x, int y, std::optional<std::array<uint8_t, 3>> rgb);

/// The option the Up or Down key moves to from `hover` (0 none): Up from the
/// first or none gives 1, Down from none or the last gives `count`. 0 when
/// there are no options.
int CursorKeyTarget(int hover, int count, bool up);

/// The `switch` command: the start of the line after the selected case, or
/// the end line when none is selected. Without `name`, "{" lines before the
/// next "}" line: "{(" with a holding condition or a bare "{" selects. With
/// `name`, "{:" name lines up to the "}:" name line, the condition or nothing
/// following the name. kNoScriptLine when the end line is missing.
int32_t FindSwitchCase(std::span<const uint8_t> script, int32_t read_pos, std::string_view name,
                       ExpressionContext& ctx);

}  // namespace tallow
