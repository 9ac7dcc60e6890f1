/*
 * Reads the option and case lines of choice lists, click maps and `switch` out of NUL-ended script
 * bytes into a `ChoiceTable`, then answers hit tests and cursor-key moves on that table.
 * `ReadChoiceOptions` fills a fresh table from "{" lines. For click maps, `ReadClickMapDefinition`
 * resets the table and fills its spots, and `ReadClickMapCases` then attaches cases to those spots
 * without resetting, so the definition must be read first. Options sit at entries 1..count. Entry
 * 0's target is the construct's "}" line, and `CloseCases` also gives that line to every unread
 * entry.
 */
#include "script/choice_table.h"

#include <algorithm>
#include <string>

#include "resources/name_case.h"
#include "script/inline_tags.h"

namespace tallow {

namespace {

// The start of the line after the one at `pos`.
int32_t NextLine(std::span<const uint8_t> script, int32_t pos) {
  if (pos < 0 || static_cast<size_t>(pos) >= script.size()) return kNoScriptLine;
  // The +1 steps over the NUL that ends the line: a 2-byte line at 10 gives 13.
  return static_cast<int32_t>(pos + ScriptLineAt(script, static_cast<size_t>(pos)).size() + 1);
}

// The next "{" line from `pos` when it comes before the construct's "}"
// line; kNoScriptLine when the construct ends first.
int32_t NextCaseLine(std::span<const uint8_t> script, int32_t pos) {
  const int32_t open = FindLineStartingWith(script, pos, '{');
  // A "{" found only after the "}" belongs to a later construct, so it does not count as a case
  // here.
  return open < FindLineStartingWith(script, pos, '}') ? open : kNoScriptLine;
}

// `ChoiceEnd` = the "}" line from `pos` (a 33rd "{" is not read; the
// construct still ends there), and every entry after the `count` read
// leads there too.
void CloseCases(std::span<const uint8_t> script, int32_t pos, int count, ChoiceTable& table) {
  // `pos` is where reading stopped, so after 32 cases this finds the next "}" from there rather
  // than an earlier one.
  table.options[0].target = FindLineStartingWith(script, pos, '}');
  for (int k = count + 1; k <= kMaxChoices; ++k) table.options[static_cast<size_t>(k)].target = table.ChoiceEnd();
}

bool StartsWithName(std::string_view text, std::string_view name) {
  // Only the name's length is compared, so the name "ab" also matches text "abc".
  return text.size() >= name.size() && NamesEqualIgnoreCase(text.substr(0, name.size()), name);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The bytes of one "{" line after its brace: text, a condition, "$d" or "@t".
struct CaseLine {
  std::string text;
  bool dropped = false;           // a "(" condition failed
  int32_t target = 0;             // where the case starts
  bool string_variable = false;   // "$d": the text is string variable `digit`
  int digit = 0;
  bool timeout = false;           // "@t" (click maps only)
  int32_t timeout_units = 0;
};

// Reads the "{" line at `open`. `click_map` reads "@t"; a choice list reads "$d".
CaseLine ReadCaseLine(std::span<const uint8_t> script, int32_t open, ExpressionContext& ctx, bool click_map) {
  CaseLine out;
  const std::string_view line = ScriptLineAt(script, static_cast<size_t>(open));
  const int32_t line_end = open + static_cast<int32_t>(line.size());
  // By default the case body starts on the line after the "{" line, past its NUL.
  out.target = line_end + 1;
  size_t i = 1;
  while (i < line.size()) {
    const char b = line[i];
    if (b == '(') {
      const std::string_view condition = line.substr(i + 1);
      // The condition text runs from just after "(" to the line end; on success, scanning resumes
      // after ")", so the condition is left out of the option text.
      if (!EvaluateCondition(condition, ctx)) {
        out.dropped = true;
        return out;
      }
      const size_t close = line.find(')', i + 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
      continue;
    }
    if (!click_map && b == '$') {
      out.string_variable = true;
      const char d = i + 1 < line.size() ? line[i + 1] : '\0';
      out.digit = d >= '0' && d <= '9' ? d - '0' : 0;
      // The case starts after the digit: the rest of this line is its first line.
      out.target = open + static_cast<int32_t>(i) + (d == '\0' ? 1 : 2);
      return out;
    }
    // "@" only marks a timeout before any text is gathered, so in "x@5" the "@" stays text.
    if (click_map && b == '@' && out.text.empty()) {
      out.timeout = true;
      // Clamping keeps the later multiplication by 20 within 2,000,000 ticks.
      out.timeout_units = std::clamp(ParseLeadingInt(line.substr(i + 1)), 0, 100000);
      return out;
    }
    // Bytes past 64 are dropped while the scan goes on, so a later "(" is still evaluated.
    if (out.text.size() < kChoiceTextBytes - 1) out.text += b;
    ++i;
  }
  return out;
}

}  // namespace

void ChoiceOption::SetText(std::string_view bytes) {
  // Filling with NUL first clears the tail of a longer earlier text; copying at most 64 bytes
  // keeps the final NUL.
  text.fill('\0');
  const size_t n = std::min(bytes.size(), static_cast<size_t>(kChoiceTextBytes - 1));
  std::copy_n(bytes.begin(), n, text.begin());
}

int32_t ChoiceTable::Target(int k) const {
  if (k < 1 || k > kMaxChoices) return ChoiceEnd();
  return options[static_cast<size_t>(k)].target;
}

int RowsPerOption(const FullScreenChoiceLayout& layout) {
  // For a picture 100 high (50 per half) and a pitch of 24, this gives (50 + 23) / 24 = 3 rows;
  // with a pitch of 60 it gives 1.
  const int height = layout.picture_height / 2;
  if (layout.pitch_y <= 0 || height <= layout.pitch_y) return 1;
  return (height + layout.pitch_y - 1) / layout.pitch_y;
}

void ReadChoiceOptions(std::span<const uint8_t> script, int32_t read_pos, ExpressionContext& ctx,
                       const FullScreenChoiceLayout* full_screen, ChoiceTable& table) {
  // Resetting the table keeps options and rectangles of an earlier list from carrying over.
  table = ChoiceTable{};
  int32_t pos = read_pos;
  int row = full_screen ? full_screen->start_row : 0;
  while (table.count < kMaxChoices) {
    const int32_t open = NextCaseLine(script, pos);
    if (open == kNoScriptLine) break;
    const CaseLine line = ReadCaseLine(script, open, ctx, false);
    if (line.dropped) {
      // A dropped option takes no number; the search resumes after its "{" line.
      pos = NextLine(script, open);
      continue;
    }
    ChoiceOption& option = table.options[static_cast<size_t>(++table.count)];
    option.target = line.target;
    if (line.string_variable) {
      option.SetText(ctx.vars.String(line.digit));
    } else {
      option.SetText(line.text);
      if (full_screen) {
        const int w = full_screen->picture_width;
        // A picture 300 wide is centred on the 800-pixel screen at 250..550; row 2 with pitch 24
        // and offset 10 gives y0 = 58.
        option.rect.x0 = (800 - w) / 2;
        option.rect.x1 = option.rect.x0 + w;
        option.rect.y0 = row * full_screen->pitch_y + full_screen->ofs_y;
        option.rect.y1 = option.rect.y0 + full_screen->picture_height / 2;
        option.rect.present = true;
        row += RowsPerOption(*full_screen);
      }
    }
    // The next "{" search starts at this case's body, so its lines are passed over.
    pos = line.target;
  }
  CloseCases(script, pos, table.count, table);
}

void ReadClickMapCases(std::span<const uint8_t> script, int32_t read_pos, ExpressionContext& ctx,
                       ChoiceTable& table, ClickMapTimeoutState& timeout) {
  int32_t pos = read_pos;
  int cases = 0;
  while (cases < kMaxChoices) {
    const int32_t open = NextCaseLine(script, pos);
    if (open == kNoScriptLine) break;
    // Each "{" line takes the next number even when its condition fails, so case i always stays
    // with spot i.
    ChoiceOption& option = table.options[static_cast<size_t>(++cases)];
    const CaseLine line = ReadCaseLine(script, open, ctx, true);
    option.target = NextLine(script, open);
    if (line.dropped) {
      option.spot.enabled = false;
    } else if (line.timeout) {
      // For t = 50 the countdown is 1000 ticks, with `cases` as the timeout case number.
      timeout = ClickMapTimeoutState{line.timeout_units * kTicksPerTimeoutUnit, cases};
      option.spot.enabled = false;
    } else if (!line.text.empty()) {
      option.SetText(line.text);
    }
    pos = option.target;
  }
  CloseCases(script, pos, cases, table);
}

void ParseClickSpot(std::string_view line, ChoiceOption& option) {
  ClickSpot& spot = option.spot;
  spot = ClickSpot{};
  // The fields between commas; missing ones read as 0.
  std::array<std::string_view, 11> fields{};
  size_t field_count = 0;
  size_t start = 0;
  // Up to 11 fields are split. Setting `start` past the line's size ends the loop after the last
  // field, and a trailing comma yields a final empty field.
  for (size_t f = 0; f < fields.size() && start <= line.size(); ++f) {
    const size_t comma = line.find(',', start);
    const size_t end = comma == std::string_view::npos ? line.size() : comma;
    fields[f] = line.substr(start, end - start);
    field_count = f + 1;
    if (comma == std::string_view::npos) {
      start = line.size() + 1;
    } else {
      start = comma + 1;
    }
  }
  auto number = [&](size_t f) { return ParseLeadingInt(fields[f]); };

  if (!line.empty() && line[0] == '$') {
    spot.kind = SpotKind::ColourKey;
    const std::string_view hex = fields[0].substr(1);
    // One hex digit per channel; "$f80" gives r 15, g 8, b 0, which are compared later with the
    // high nibbles of a pixel.
    spot.r = static_cast<uint8_t>(HexDigit(hex.size() > 0 ? hex[0] : '0'));
    spot.g = static_cast<uint8_t>(HexDigit(hex.size() > 1 ? hex[1] : '0'));
    spot.b = static_cast<uint8_t>(HexDigit(hex.size() > 2 ? hex[2] : '0'));
    spot.cursor = number(1);
    option.SetText(fields[0]);
    return;
  }
  spot.kind = SpotKind::Rectangle;
  option.SetText(fields[0]);
  // Corners are ordered, so "a,300,10,100,50" gives x1 100, x2 300, y1 10, y2 50.
  spot.x1 = std::min(number(1), number(3));
  spot.x2 = std::max(number(1), number(3));
  spot.y1 = std::min(number(2), number(4));
  spot.y2 = std::max(number(2), number(4));
  // Only text starting with "#" reads the extra rectangle fields.
  if (fields[0].empty() || fields[0][0] != '#') return;
  spot.k = number(5);
  spot.l = number(6);
  spot.m = number(7);
  spot.n = number(8);
  // A tenth field (index 9) means P is present; without it, P and Q repeat K and L.
  const bool has_destination = field_count > 9;
  spot.p = has_destination ? number(9) : spot.k;
  spot.q = has_destination ? number(10) : spot.l;
}

bool ReadClickMapDefinition(std::span<const uint8_t> definition, std::string_view name, ChoiceTable& table) {
  if (name.empty()) return false;
  size_t pos = 0;
  while (pos < definition.size()) {
    const std::string_view line = ScriptLineAt(definition, pos);
    pos += line.size() + 1;
    if (line.empty() || line[0] != ':' || !StartsWithName(line.substr(1), name)) continue;
    // A negative count becomes 0 and a count of 40 becomes 32.
    const int count = std::clamp(ParseLeadingInt(ScriptLineAt(definition, pos)), 0, kMaxChoices);
    pos += ScriptLineAt(definition, pos).size() + 1;
    // The table is reset only on a matching label, so a miss leaves it untouched.
    table = ChoiceTable{};
    // A count larger than the lines that follow gets only the spots that are there.
    int spots = 0;
    while (spots < count && pos < definition.size()) {
      const std::string_view spot_line = ScriptLineAt(definition, pos);
      pos += spot_line.size() + 1;
      ParseClickSpot(spot_line, table.options[static_cast<size_t>(++spots)]);
    }
    table.count = spots;
    return true;
  }
  return false;
}

int ChoiceListGeometry::Left() const { return (800 - width) / 2; }
int ChoiceListGeometry::BandY(int k) const { return top + (k - 1) * pitch; }
// For width 301, `BandLeft` is 250 and `BandWidth` is 300, while `Left` gives 249.
int ChoiceListGeometry::BandLeft() const { return 400 - width / 2; }
int ChoiceListGeometry::BandWidth() const { return 2 * (width / 2); }

ChoiceListGeometry WindowListGeometry(int select_y_pos, int select_y_pitch, int count, int width) {
  ChoiceListGeometry g;
  // With pos 300, pitch 40 and 3 options, top is 240 and the bands span 240..360, centred on 300.
  g.top = select_y_pos - (select_y_pitch / 2) * count;
  g.width = width;
  g.pitch = select_y_pitch;
  g.count = count;
  return g;
}

bool UseWideChoices(const ChoiceTable& table, int select_expand) {
  if (select_expand == 0) return false;
  size_t longest = 0;
  for (int k = 1; k <= table.count; ++k) longest = std::max(longest, table.options[static_cast<size_t>(k)].Text().size());
  // The comparison is done in 64 bits so that doubling `select_expand` cannot overflow; expand 10
  // with a 20-byte text selects wide pictures.
  return static_cast<int64_t>(longest) >= 2 * static_cast<int64_t>(select_expand);
}

int WindowChoiceAt(const ChoiceListGeometry& g, int x, int y) {
  // This guard also keeps the later division from dividing by zero.
  if (g.pitch <= 0 || g.count <= 0) return 0;
  const bool inside_x = 400 - g.width / 2 < x && x < 400 + g.width / 2;
  const bool inside_y = g.top < y && y < g.top + g.pitch * g.count;
  if (!inside_x || !inside_y) return 0;
  // With top 240 and pitch 40, y 285 gives option 2, and y 240 gives none because the bounds are
  // strict.
  return (y - g.top) / g.pitch + 1;
}

int FullScreenChoiceAt(const ChoiceTable& table, int x, int y) {
  for (int k = 1; k <= table.count; ++k) {
    const ChoiceRect& r = table.options[static_cast<size_t>(k)].rect;
    // On overlapping rectangles, the lowest option number wins.
    if (r.present && r.x0 < x && x < r.x1 && r.y0 < y && y < r.y1) return k;
  }
  return 0;
}

int ClickSpotAt(const ChoiceTable& table, int x, int y, std::optional<std::array<uint8_t, 3>> rgb) {
  for (int k = 1; k <= table.count; ++k) {
    const ClickSpot& s = table.options[static_cast<size_t>(k)].spot;
    if (s.kind == SpotKind::ColourKey) {
      // Shifting by 4 keeps each channel's high nibble, to be compared with the spot's digit.
      if (rgb && ((*rgb)[0] >> 4) == s.r && ((*rgb)[1] >> 4) == s.g && ((*rgb)[2] >> 4) == s.b) return k;
    } else if (s.kind == SpotKind::Rectangle && s.enabled) {
      if (s.x1 < x && x < s.x2 && s.y1 < y && y < s.y2) return k;
    }
  }
  return 0;
}

int CursorKeyTarget(int hover, int count, bool up) {
  if (count <= 0) return 0;
  // With 5 options, from 3 Up goes to 2 and Down goes to 4; Down from 5 stays at 5.
  if (up) return hover <= 1 || hover > count ? 1 : hover - 1;
  return hover <= 0 || hover >= count ? count : hover + 1;
}

int32_t FindSwitchCase(std::span<const uint8_t> script, int32_t read_pos, std::string_view name,
                       ExpressionContext& ctx) {
  if (name.empty()) {
    const int32_t close = FindLineStartingWith(script, read_pos, '}');
    int32_t pos = read_pos;
    while (true) {
      const int32_t open = FindLineStartingWith(script, pos, '{');
      // Once no "{" comes before the "}", no case holds and the end line is the result.
      if (open >= close) return close;
      const std::string_view rest = ScriptLineAt(script, static_cast<size_t>(open)).substr(1);
      const int32_t next = NextLine(script, open);
      if (rest.empty()) return next;
      // Here the condition text passed includes its "(". Any other "{" line is skipped.
      if (rest[0] == '(' && EvaluateCondition(rest, ctx)) return next;
      pos = next;
    }
  }
  // Named: the "{:" name lines up to the "}:" name line.
  size_t pos = static_cast<size_t>(std::max(read_pos, 0));
  while (pos < script.size()) {
    const std::string_view line = ScriptLineAt(script, pos);
    const int32_t here = static_cast<int32_t>(pos);
    pos += line.size() + 1;
    if (line.size() < 2 || line[1] != ':') continue;
    const std::string_view after = line.substr(2);
    if (!StartsWithName(after, name)) continue;
    // The "}:" line returns its own start, not the line after it.
    if (line[0] == '}') return here;
    if (line[0] != '{') continue;
    const std::string_view rest = after.substr(name.size());
    // A bare "{:" name line selects, as does one whose holding condition follows the name; both
    // return the line after.
    if (rest.empty()) return static_cast<int32_t>(pos);
    if (rest[0] == '(' && EvaluateCondition(rest, ctx)) return static_cast<int32_t>(pos);
  }
  return kNoScriptLine;
}

}  // namespace tallow
