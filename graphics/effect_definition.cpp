// Parsing of the effect definition script's blocks into steps.
#include "graphics/effect_definition.h"

#include <optional>

#include "graphics/scene_definitions.h"
#include "resources/name_case.h"

namespace tallow {
namespace {

// Strips blanks and tabs from both ends, and a carriage return from the end only, so lines with
// CRLF endings compare like plain ones.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Splits at every comma without merging, so "a,,b" gives three fields with an empty middle one. An
// empty line still gives one empty field, so callers can always read fields[0].
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = line.find(',');
    fields.push_back(Trimmed(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// A whole field of an optional sign and decimal digits; nothing otherwise.
std::optional<int32_t> StrictNumber(std::string_view text) {
  // A lone sign leaves no digits to read and is rejected. "+42" gives 42, "-7" gives -7, and "4 2"
  // fails at the blank.
  size_t i = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // The magnitude is checked against INT32_MAX after every digit, so the 64-bit sum cannot
    // overflow; "-2147483648" is rejected along with anything larger.
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<int32_t>(text.starts_with('-') ? -value : value);
}

// A field in quotes, for warnings (appended piece by piece: GCC 12 warns
// falsely about `"\"" + std::string(...)`).
std::string Quoted(std::string_view field) {
  std::string out;
  out.reserve(field.size() + 2);
  out.append(1, '"').append(field).append(1, '"');
  return out;
}

// Collects the steps of one block, warning by line number.
class BlockReader {
 public:
  explicit BlockReader(EffectDefinition& out) : out_(out) {}

  // The line's kind is chosen by the first character of its first field alone, in either case, so
  // "Shake,..." reads as an S line.
  void Line(int number, std::string_view line) {
    number_ = number;
    const std::vector<std::string_view> fields = SplitFields(line);
    switch (fields[0].empty() ? '\0' : fields[0][0]) {
      case 'F':
      case 'f':
        FlashLine(fields);
        return;
      case 'N':
      case 'n':
        NegativeLine(fields);
        return;
      case 'S':
      case 's':
        ShakeLine(fields);
        return;
      default:
        Warn("not an F, N or S line");
    }
  }

 private:
  void Warn(const std::string& what) { out_.warnings.push_back("line " + std::to_string(number_) + ": " + what); }

  // Failed numbers are warned about here, so callers only decide whether to skip the pair or stop
  // the line.
  std::optional<int32_t> Number(std::string_view field) {
    const std::optional<int32_t> n = StrictNumber(field);
    if (!n) Warn(Quoted(field) + " is not a number");
    return n;
  }

  void Add(EffectStep step) {
    if (out_.steps.size() < kMaxEffectSteps) {
      out_.steps.push_back(step);
      return;
    }
    // cut_warned_ lives as long as one reader, so one block gives at most one truncation warning
    // while its later lines are still read and dropped.
    if (!cut_warned_) Warn("more than " + std::to_string(kMaxEffectSteps) + " steps; the rest are dropped");
    cut_warned_ = true;
  }

  // Fields are read in token/duration pairs starting at field 0, so the line's own leading "F..."
  // token is the first pair. "F,100,Fff0,50" shows the screen for 100 ms, then fills for 50 ms.
  void FlashLine(const std::vector<std::string_view>& fields) {
    for (size_t i = 0; i < fields.size(); i += 2) {
      const std::string_view token = fields[i];
      if (token.empty() || (token[0] != 'F' && token[0] != 'f')) return;
      if (i + 1 >= fields.size()) {
        Warn(Quoted(token) + " has no duration");
        return;
      }
      const std::optional<int32_t> duration = Number(fields[i + 1]);
      // A bad duration drops only this pair; the next pair is still read.
      if (!duration) continue;
      if (token.size() == 1) {
        Add({EffectStepKind::kShow, 0, 0, *duration});
      } else if (token.size() == 4) {
        Add({EffectStepKind::kFill, static_cast<int32_t>(SolidColour(token)), 0, *duration});
      } else if (token.size() == 5) {
        Add({EffectStepKind::kTint, static_cast<int32_t>(SolidColour(token)), HexDigitColour(token[4]), *duration});
      } else {
        Warn(Quoted(token) + " is not F, F and three colour digits, or F, three and a weight");
      }
    }
  }

  void NegativeLine(const std::vector<std::string_view>& fields) {
    bool negative = true;
    // The first empty field ends the list, and one bad duration drops it and everything after it
    // on the line. "N,100,50,100" gives negative 100 ms, normal 50 ms, then negative 100 ms.
    for (size_t i = 1; i < fields.size() && !fields[i].empty(); ++i) {
      const std::optional<int32_t> duration = Number(fields[i]);
      if (!duration) return;
      Add({negative ? EffectStepKind::kNegative : EffectStepKind::kShow, 0, 0, *duration});
      negative = !negative;
    }
  }

  void ShakeLine(const std::vector<std::string_view>& fields) {
    if (fields.size() < 2 || fields[1].empty()) {
      Warn("a shake line needs a duration");
      return;
    }
    const std::optional<int32_t> duration = Number(fields[1]);
    if (!duration) return;
    size_t i = 2;
    // Each (x, y) pair becomes its own step with the shared duration, so "S,30,4,0,-4,0" gives two
    // 30 ms steps at (4, 0) and (-4, 0). A bad x or y drops the rest of the line.
    for (; i + 1 < fields.size() && !fields[i].empty(); i += 2) {
      const std::optional<int32_t> x = Number(fields[i]);
      const std::optional<int32_t> y = Number(fields[i + 1]);
      if (!x || !y) return;
      Add({EffectStepKind::kShake, *x, *y, *duration});
    }
    // This is reached with a non-empty field at i only when the loop stopped because that x had no
    // y after it.
    if (i < fields.size() && !fields[i].empty()) Warn("an x offset without its y");
  }

  EffectDefinition& out_;
  int number_ = 0;
  bool cut_warned_ = false;
};

}  // namespace

EffectDefinition ReadEffectDefinition(std::span<const std::string_view> lines, std::string_view name) {
  EffectDefinition out;
  BlockReader reader(out);
  // Lines before the matching header, including other blocks, are passed over without warnings.
  // Each ":" line before the match re-tests the name, and the first ":" line after the match ends
  // the read.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trimmed(lines[i]);
    if (line.starts_with(':')) {
      if (out.found) break;
      out.found = NamesEqualIgnoreCase(Trimmed(line.substr(1)), name);
      continue;
    }
    if (!out.found || line.empty() || line.starts_with(';')) continue;
    // Line numbers are 1-based positions in lines, counting skipped and header lines.
    reader.Line(static_cast<int>(i + 1), line);
  }
  return out;
}

}  // namespace tallow
