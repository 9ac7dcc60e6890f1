// Reading "mapctrl": field splitting and the checks on each place line.
#include "screens/map_definition.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "screens/definition_fields.h"

namespace tallow {

namespace {

constexpr int kMaxVariable = 999;

// Spaces and tabs are trimmed at both ends; a carriage return is trimmed only at the end.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The whole trimmed field must be a number: "12x" and "" give nullopt. A leading '-' parses, so
// "-3" reaches the range checks.
std::optional<int> Number(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Only 'a' to 'z' change; every other byte, non-ASCII ones included, passes through as it is.
std::string Upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
  return out;
}

// One line into its place; an empty string when it is taken, else why not.
std::string ReadPlace(std::string_view line, MapPlaces& places) {
  const std::optional<int> number = Number(DefinitionField(line, 0));
  const std::optional<int> variable = Number(DefinitionField(line, 1));
  const std::optional<int> x = Number(DefinitionField(line, 2));
  const std::optional<int> y = Number(DefinitionField(line, 3));
  // The number is checked before anything is stored, so a rejected line leaves its place as it
  // was.
  if (!number || *number < 1 || *number > kMapPlaceCount) return "no place number 1 to 8";
  if (!variable || *variable < 0 || *variable > kMaxVariable) return "no system variable 0 to 999";
  if (!x || !y) return "no icon position";
  const std::string_view target = Trim(CommaField(line, 4));
  // "TOWN:START" gives script "TOWN" and label "START". With no colon, substr(0, npos) keeps the
  // whole target as the script and the label stays empty.
  const size_t colon = target.find(':');
  const std::string_view script = Trim(target.substr(0, colon));
  if (script.empty()) return "no target script";
  // Place n goes to index n - 1. The fields are overwritten, so a later line for the same number
  // replaces an earlier one.
  MapPlace& place = places[static_cast<size_t>(*number - 1)];
  place.defined = true;
  place.variable = *variable;
  place.x = *x;
  place.y = *y;
  place.script = std::string(script);
  place.label = colon == std::string_view::npos ? std::string() : std::string(Trim(target.substr(colon + 1)));
  return {};
}

}  // namespace

MapPlaces ReadMapDefinition(std::span<const std::string_view> lines, std::vector<std::string>* problems) {
  MapPlaces places;
  int read = 0;
  for (std::string_view raw : lines) {
    // Only non-empty lines count toward the limit of 20.
    if (read >= kMapDefinitionLines) break;
    const std::string line = Upper(Trim(raw));
    if (line.empty()) continue;
    if (line.front() == ':') break;
    ++read;
    const std::string problem = ReadPlace(line, places);
    // `problems` may be null, in which case rejected lines are dropped without a message.
    if (!problem.empty() && problems) problems->push_back("mapctrl line \"" + line + "\": " + problem);
  }
  return places;
}

}  // namespace tallow
