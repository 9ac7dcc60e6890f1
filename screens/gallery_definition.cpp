// The reader of the "view" script: sections of settings and the set blocks
// that follow them, read line by line with a warning for every bad line.
#include "screens/gallery_definition.h"

#include <algorithm>
#include <charconv>

#include "resources/decimal.h"
#include "resources/name_case.h"
#include "screens/definition_fields.h"

namespace tallow {

namespace {

// Read on every call to ReadGalleryView before the named view, so the view buttons M0..M9 come
// only from this section and are shared by every view.
constexpr std::string_view kButtonSection = "VIEW_0";

// Walks the lines with their 1-based numbers, upper-casing each and skipping
// the empty ones and "{", and collects the warnings.
class ViewLines {
 public:
  // `warnings` may be null, in which case Warn does nothing. `pos_` is the index of the next
  // unread line, so right after Next it equals the 1-based number of the line just returned, which
  // is what Warn reports.
  ViewLines(std::span<const std::string_view> lines, DefinitionWarnings* warnings)
      : lines_(lines), warnings_(warnings) {}

  /// The next line to examine, upper-cased; false at the end.
  bool Next(std::string& line) {
    // A "{" line is dropped here, so callers never see a block's opening brace; "}" is returned,
    // and callers stop on it.
    while (pos_ < lines_.size()) {
      line = UpperCaseName(lines_[pos_++]);
      if (!line.empty() && line != "{") return true;
    }
    return false;
  }
  /// Goes to the line after ":" + `name`; false when there is none.
  bool Seek(std::string_view name) {
    // Restarts from the first line on every call, so sections may appear in any order and the
    // first matching header wins.
    pos_ = 0;
    std::string line;
    while (Next(line)) {
      // The length check keeps a prefix from matching: for the name "VIEW_1", the line ":VIEW_10"
      // has 8 characters against 7 and is passed over. The line is already upper-cased, so `name`
      // must be upper-cased by the caller.
      if (line.size() == name.size() + 1 && line[0] == ':' && std::string_view(line).substr(1) == name) return true;
    }
    return false;
  }
  void Warn(const std::string& what) {
    if (warnings_) warnings_->push_back("view line " + std::to_string(pos_) + ": " + what);
  }

 private:
  std::span<const std::string_view> lines_;
  DefinitionWarnings* warnings_;
  size_t pos_ = 0;
};

// Strips spaces and tabs from both ends, and a carriage return only from the end, so lines with
// CRLF endings parse like plain ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A whole decimal integer (blanks around it allowed); false for anything else.
bool ParseNumber(std::string_view text, int& out) {
  text = Trim(text);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // std::from_chars accepts a leading '-' but not '+', and reports an overflowing value as an
  // error, so both "+5" and a value past int's range give false. The `ptr == end` test rejects
  // trailing text such as "12px".
  const auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc() && result.ptr == end;
}

// Field `n` of `values` as a number; warns and gives `fallback` when it is
// there but not a number, gives `fallback` silently when it is missing.
int NumberField(ViewLines& in, std::string_view values, int n, int fallback) {
  // A missing or blank field falls back without a warning; only text that fails ParseNumber is
  // reported.
  const std::string_view field = Trim(DefinitionField(values, n));
  if (field.empty()) return fallback;
  int value = 0;
  if (ParseNumber(field, value)) return value;
  in.Warn("\"" + std::string(field) + "\" is not a number; " + std::to_string(fallback) + " is used");
  return fallback;
}

// Each missing coordinate becomes -1, and a rectangle of all -1 holds no point, so a button line
// with no numbers is never hit.
Rect RectFields(ViewLines& in, std::string_view values) {
  return Rect{NumberField(in, values, 0, -1), NumberField(in, values, 1, -1), NumberField(in, values, 2, -1),
              NumberField(in, values, 3, -1)};
}

// A page or view button: its rectangle and the sets it shows on.
GalleryButton ButtonFields(ViewLines& in, std::string_view values, int index) {
  GalleryButton b;
  b.defined = true;
  b.area = RectFields(in, values);
  // The set range is taken only when field 4 has text; otherwise first_set and last_set keep their
  // defaults of 0 and 99, and the button shows on every set. Without field 6 a page button goes to
  // its own index, e.g. P3 goes to set 3.
  if (!Trim(DefinitionField(values, 4)).empty()) {
    b.first_set = NumberField(in, values, 4, 0);
    b.last_set = NumberField(in, values, 5, 99);
  }
  b.target = NumberField(in, values, 6, index);
  return b;
}

// "P" + n or "M" + d: the index, or -1 when the key is not of that form or
// the index is outside 0..limit-1 (with a warning for the latter).
int ButtonIndex(ViewLines& in, std::string_view key, char letter, int limit) {
  // Returns -1 when the key is not the letter followed by digits, and -2 after warning when it is
  // out of range. Callers use this difference: for example, "P20" with limit 18 gives -2, while
  // "PLATE" gives -1.
  if (key.size() < 2 || key[0] != letter || !AllDigits(key.substr(1))) return -1;
  int n = 0;
  // ParseNumber also fails on an index too large for int, so such a key is reported as beyond the
  // limit as well.
  if (!ParseNumber(key.substr(1), n) || n >= limit) {
    in.Warn("button " + std::string(key) + " is beyond " + letter + std::to_string(limit - 1) +
            "; the line is skipped");
    return -2;
  }
  return n;
}

struct KeyValues {
  std::string_view key;
  std::string_view values;
};

// Splits at the first colon only, so later colons stay in `values`. A line without a colon becomes
// a key with no values. The key is trimmed but the values are not.
KeyValues SplitLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {Trim(line), {}};
  return {Trim(line.substr(0, colon)), line.substr(colon + 1)};
}

// Only valid "M" keys are stored. Any other key in this section is passed over silently, since
// ButtonIndex gives -1. Reading stops at "}" or at the end of the lines.
void ReadViewButtons(ViewLines& in, GalleryView& view) {
  if (!in.Seek(kButtonSection)) return;
  std::string line;
  while (in.Next(line) && line != "}") {
    const KeyValues kv = SplitLine(line);
    const int d = ButtonIndex(in, kv.key, 'M', kGalleryViewButtons);
    if (d >= 0) view.views[d] = ButtonFields(in, kv.values, d);
  }
}

// One setting line of the view's section.
void ReadSetting(ViewLines& in, const KeyValues& kv, GalleryView& view) {
  const std::string_view key = kv.key;
  const std::string_view v = kv.values;
  if (key == "TYPE") {
    const int t = NumberField(in, v, 0, 0);
    // An out-of-range TYPE leaves `kind` as it was, which is the picture gallery unless an earlier
    // TYPE line set it.
    if (t < 0 || t > 3) {
      in.Warn("TYPE " + std::to_string(t) + " is not 0 to 3; the picture gallery is used");
      return;
    }
    view.kind = static_cast<GalleryKind>(t);
  } else if (key == "GRA") {
    // Stored in the first set as a default only; ReadGalleryView later copies these two names into
    // every set before the set blocks can override them.
    view.sets[0].normal = std::string(Trim(DefinitionField(v, 0)));
    view.sets[0].lit = std::string(Trim(DefinitionField(v, 1)));
  } else if (key == "PLATE") {
    view.plate = std::string(Trim(DefinitionField(v, 0)));
  } else if (key == "PLATE2") {
    view.plate2 = std::string(Trim(DefinitionField(v, 0)));
  } else if (key == "PER_NUM") {
    view.per_num = std::string(Trim(DefinitionField(v, 0)));
  } else if (key == "SET") {
    const int n = NumberField(in, v, 0, 1);
    // For example, SET 25 becomes 18 and SET 0 becomes 1, each with a warning. A SET value that is
    // not a number gives 1.
    if (n < 1 || n > kGalleryMaxSets) in.Warn("SET " + std::to_string(n) + " is not 1 to 18; it is kept within");
    view.set_count = std::clamp(n, 1, kGalleryMaxSets);
  } else if (key == "MUSIC") {
    view.music = NumberField(in, v, 0, 0);
  } else if (key == "THM_SIZE") {
    view.cell_width = NumberField(in, v, 0, 0);
    view.cell_height = NumberField(in, v, 1, 0);
  } else if (key == "NEXT") {
    view.next = RectFields(in, v);
  } else if (key == "PREV") {
    view.prev = RectFields(in, v);
  } else if (key == "EXIT") {
    view.exit = RectFields(in, v);
  } else if (key == "CAPTION") {
    view.caption = RectFields(in, v);
  } else if (key == "PER_POS") {
    view.per_pos = {NumberField(in, v, 0, 0), NumberField(in, v, 1, 0)};
  } else if (AllDigits(key)) {
    int n = 0;
    if (!ParseNumber(key, n) || n < 1 || n > kGalleryCells) {
      in.Warn("cell " + std::string(key) + " is outside 1..50; the line is skipped");
      return;
    }
    view.cells[n] = {NumberField(in, v, 0, kGalleryOffScreen), NumberField(in, v, 1, kGalleryOffScreen)};
  } else if (const int p = ButtonIndex(in, key, 'P', kGalleryPageButtons); p != -1) {
    if (p >= 0) view.pages[p] = ButtonFields(in, v, p);
  } else if (ButtonIndex(in, key, 'M', kGalleryViewButtons) == -1) {
    in.Warn("unknown setting \"" + std::string(key) + "\"; the line is skipped");
  }
}

// One entry line of a set block: fields 0..2 always, the picture names for
// a picture gallery.
void ReadEntry(ViewLines& in, const KeyValues& kv, GalleryView& view, GallerySet& set) {
  int n = 0;
  // The AllDigits test comes before ParseNumber so that keys with a sign, such as "-3" or "+3",
  // are rejected.
  if (!AllDigits(kv.key) || !ParseNumber(kv.key, n) || n < 1 || n > kGalleryCells) {
    in.Warn("entry \"" + std::string(kv.key) + "\" is not a number from 1 to 50; the line is skipped");
    return;
  }
  GalleryEntry& entry = set.entries[n];
  if (entry.present) {
    in.Warn("entry " + std::to_string(n) + " is listed twice in its set; the second line is skipped");
    return;
  }
  entry.present = true;
  entry.script = std::string(Trim(DefinitionField(kv.values, 1)));
  entry.caption = std::string(Trim(DefinitionField(kv.values, 2)));
  // ParseNumber trims the field itself. A flag that is missing or not a number becomes 0 with no
  // warning.
  if (!ParseNumber(DefinitionField(kv.values, 0), entry.flag)) entry.flag = 0;
  // Fields 0..2 are kept for every kind, but pictures are collected only for a picture view.
  if (view.kind != GalleryKind::Pictures) return;
  // The view-wide count so far, so picture numbers follow the order of the set blocks and entry
  // lines. For example, if earlier entries listed 7 pictures, this entry's first picture is number
  // 7.
  entry.first_picture = static_cast<int>(view.pictures.size());
  // Every non-empty name between commas or colons in the whole value text becomes a picture. For
  // example, "A01, A02,,A03" gives A01, A02 and A03; the empty name is skipped.
  std::string_view rest = kv.values;
  while (!rest.empty()) {
    const size_t comma = rest.find_first_of(",:");
    const std::string_view name = Trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (name.empty()) continue;
    // The 51st name stops the loop with one warning, and the names after it are dropped.
    if (entry.pictures.size() == static_cast<size_t>(kGalleryEntryPictures)) {
      in.Warn("entry " + std::to_string(n) + " lists more than 50 pictures; the rest are ignored");
      break;
    }
    entry.pictures.emplace_back(name);
    view.pictures.emplace_back(name);
  }
}

// Continues from wherever the previous read stopped, so the set blocks must follow the view's
// section directly, in set order. Each block ends at its own "}".
void ReadSetBlock(ViewLines& in, GalleryView& view, GallerySet& set) {
  std::string line;
  int count = 0;
  bool warned = false;
  while (in.Next(line) && line != "}") {
    // Lines past the limit are still counted and read up to "}", so the next block starts in the
    // right place. With 53 lines, the last 2 are ignored under a single warning.
    if (++count > kGallerySetBlockLines) {
      if (!warned) in.Warn("a set block holds more than 51 lines; the rest up to \"}\" are ignored");
      warned = true;
      continue;
    }
    const KeyValues kv = SplitLine(line);
    // A GRA line in a set block replaces the pair of pictures the set inherited from the section.
    if (kv.key == "GRA") {
      set.normal = std::string(Trim(DefinitionField(kv.values, 0)));
      set.lit = std::string(Trim(DefinitionField(kv.values, 1)));
      continue;
    }
    ReadEntry(in, kv, view, set);
  }
}

}  // namespace

GalleryView ReadGalleryView(std::span<const std::string_view> lines, std::string_view name,
                            DefinitionWarnings* warnings) {
  GalleryView view;
  view.name = UpperCaseName(name);
  // Gives a section-level GRA line a set to write into before set_count is known.
  view.sets.resize(1);
  ViewLines in(lines, warnings);
  ReadViewButtons(in, view);
  // An empty name or a missing section returns with `found` false, but with the view buttons
  // already read.
  if (view.name.empty() || !in.Seek(view.name)) return view;
  view.found = true;
  std::string line;
  while (in.Next(line) && line != "}") ReadSetting(in, SplitLine(line), view);
  // Taken as a copy because the assign below discards sets[0].
  const GallerySet first = view.sets[0];
  // If the script ends before every block is read, the remaining sets keep only the inherited
  // pictures and have no entries.
  view.sets.assign(static_cast<size_t>(view.set_count), GallerySet{});
  for (GallerySet& set : view.sets) {
    set.normal = first.normal;
    set.lit = first.lit;
    ReadSetBlock(in, view, set);
  }
  return view;
}

// Scenes come in set order and, within a set, by entry number from 1 to 50, not in the order of
// the entry lines.
std::vector<GalleryScene> GalleryScenes(const GalleryView& view) {
  std::vector<GalleryScene> scenes;
  for (const GallerySet& set : view.sets) {
    for (const GalleryEntry& entry : set.entries) {
      if (entry.present && !entry.script.empty()) scenes.push_back({entry.flag, entry.script});
    }
  }
  return scenes;
}

}  // namespace tallow
