// Readers of the composite definitions and the small name parsers of the
// scene commands.
#include "graphics/scene_definitions.h"

#include <cstdio>

#include "resources/name_case.h"

namespace tallow {

namespace {

// A picture name longer than this is cut to its first 64 characters by ParsePictureArgument.
constexpr size_t kMaxPictureName = 64;
// Only the first nine digits build the effect number, so it stays at most 999,999,999 and fits an
// int; later digits are skipped.
constexpr int kMaxEffectDigits = 9;

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The ":END" line has already gone through AddLine, so it also opens an empty definition named
// "END" before the reader stops.
bool IsEnd(std::string_view line) { return NamesEqualIgnoreCase(line, ":END"); }

}  // namespace

// Each digit is scaled by 16, so 'f' gives 240; only 'g' reaches 255.
int HexDigitColour(char c) {
  if (c >= '0' && c <= '9') return 16 * (c - '0');
  if (c >= 'a' && c <= 'f') return 16 * (c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return 16 * (c - 'A' + 10);
  if (c == 'g' || c == 'G') return 255;
  return 0;
}

// A linear search that returns at the first match, so a later definition with the same name is
// never found.
const std::vector<std::string>* DefinitionSet::Find(std::string_view name) const {
  for (const Definition& d : definitions_) {
    if (NamesEqualIgnoreCase(d.name, name)) return &d.elements;
  }
  return nullptr;
}

void DefinitionSet::AddLine(std::string_view line) {
  if (!line.empty() && line.front() == ':') {
    definitions_.push_back({std::string(line.substr(1)), {}});
    return;
  }
  if (definitions_.empty()) return;
  Definition& open = definitions_.back();
  // Extra lines are reported on standard error and dropped; the definition stays open, so every
  // further line is reported too.
  if (open.elements.size() == kMaxDefinitionElements) {
    std::fprintf(stderr, "tallow: definition :%s has more than %zu lines; \"%.*s\" is ignored\n",
                 open.name.c_str(), kMaxDefinitionElements, static_cast<int>(line.size()), line.data());
    return;
  }
  open.elements.emplace_back(line);
}

DefinitionSet ReadSpriteDefinitions(std::span<const std::string_view> lines) {
  DefinitionSet set;
  for (std::string_view raw : lines) {
    // The line is upper-cased before AddLine sees it, so sprite definition names and elements are
    // stored upper-case.
    const std::string line = UpperCaseName(TrimRight(raw));
    if (line.empty() || line.front() == ';') continue;
    set.AddLine(line);
    if (IsEnd(line)) break;
  }
  return set;
}

DefinitionSet ReadBackgroundDefinitions(std::span<const std::string_view> lines, bool& debug_out) {
  DefinitionSet set;
  for (std::string_view raw : lines) {
    const std::string_view line = TrimRight(raw);
    if (line.empty()) continue;
    // An exact, case-sensitive match: a lower-case "$debug_out" or one with leading blanks is kept
    // as an ordinary line.
    if (line == "$DEBUG_OUT") {
      debug_out = true;
      continue;
    }
    set.AddLine(line);
    if (IsEnd(line)) break;
  }
  return set;
}

int ParseInt(std::string_view text, int fallback) {
  text = TrimLeft(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A sign with no digit after it, as in "-x", falls back too.
  if (text.empty() || text.front() < '0' || text.front() > '9') return fallback;
  long long value = 0;
  for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Digits stop adding once the value reaches 10^9, and the result is clamped, so "12345678901"
    // gives 1,000,000,000 (or its negative) and never overflows.
    if (value < 1'000'000'000) value = value * 10 + (text[i] - '0');
  }
  if (value > 1'000'000'000) value = 1'000'000'000;
  return static_cast<int>(negative ? -value : value);
}

DefinitionElement ParseDefinitionElement(std::string_view line) {
  DefinitionElement element;
  const size_t comma = line.find(',');
  element.name = std::string(TrimRight(TrimLeft(line.substr(0, comma))));
  if (comma == std::string_view::npos) return element;
  element.placed = true;
  std::string_view rest = line.substr(comma + 1);
  // ParseInt stops at the second comma, so "P,10,20" gives x 10 and y 20; "P,10" leaves y at 0.
  element.x = ParseInt(rest, 0);
  const size_t second = rest.find(',');
  element.y = second == std::string_view::npos ? 0 : ParseInt(rest.substr(second + 1), 0);
  return element;
}

uint32_t SolidColour(std::string_view name) {
  uint32_t rgb = 0;
  // Characters 1 to 3 are read and the leading "S" is ignored, so "S0g8" gives 0x00FF80.
  for (size_t i = 1; i <= 3; ++i) {
    const int level = i < name.size() ? HexDigitColour(name[i]) : 0;
    rgb = (rgb << 8) | static_cast<uint32_t>(level);
  }
  return rgb;
}

bool IsSafeExportName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // A lead byte as the last character moves i past the end, which simply ends the loop.
    if (IsSjisLeadByte(static_cast<unsigned char>(c))) {
      ++i;  // its second byte may look like "\" but is part of the character
      continue;
    }
    if (c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

PictureArgument ParseEffectLetters(std::string_view text) {
  PictureArgument arg;
  int digits = 0;
  int value = 0;
  // Every digit anywhere joins one number, so "1L2" gives effect 12 with left set; L and R may
  // both be set, and other characters are ignored.
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (digits++ < kMaxEffectDigits) value = value * 10 + (c - '0');
      arg.effect = value;
    } else if (c == 'L' || c == 'l') {
      arg.left = true;
    } else if (c == 'R' || c == 'r') {
      arg.right = true;
    }
  }
  return arg;
}

PictureArgument ParsePictureArgument(std::string_view text) {
  text = TrimLeft(text);
  const size_t end = std::min(text.find_first_of(" ,]"), text.size());
  // The letters are read only after the name ends, so letters inside the name, such as the A of
  // "A01", are not taken for L or R.
  PictureArgument arg = ParseEffectLetters(text.substr(end));
  arg.name = std::string(text.substr(0, std::min(end, kMaxPictureName)));
  return arg;
}

}  // namespace tallow
