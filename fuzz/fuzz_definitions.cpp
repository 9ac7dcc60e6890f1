// Fuzz target: the definition readers from arbitrary text: "_config" lines,
// the sprite and background set definitions and picture arguments, and the
// choice list, click map definition and click map case readers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/scene_definitions.h"
#include "resources/game_definition.h"
#include "script/choice_table.h"
#include "script/expression.h"

namespace {

/// `text` cut at each "\n" (a trailing "\r" kept, as a damaged file would have it).
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void ReadConfig(std::span<const std::string_view> lines) {
  tallow::LayoutParams layout;
  tallow::GameDefinition def;
  int number = 1;
  for (std::string_view line : lines) {
    if (!tallow::ApplyDefinitionLine(line, number++, layout, def)) break;
  }
  tallow::FolderRules(layout);
}

void ReadSceneDefinitions(std::span<const std::string_view> lines) {
  bool debug_out = false;
  const tallow::DefinitionSet sprites = tallow::ReadSpriteDefinitions(lines);
  const tallow::DefinitionSet backgrounds = tallow::ReadBackgroundDefinitions(lines, debug_out);
  for (const tallow::DefinitionSet* set : {&sprites, &backgrounds}) {
    for (const auto& definition : set->All()) {
      if (definition.elements.size() > tallow::kMaxDefinitionElements) std::abort();
      if (set->Find(definition.name) == nullptr) std::abort();
      tallow::IsSafeExportName(definition.name);
      for (const std::string& element : definition.elements) {
        const tallow::DefinitionElement parsed = tallow::ParseDefinitionElement(element);
        tallow::SolidColour(parsed.name);
      }
    }
  }
  for (std::string_view line : lines) {
    tallow::ParsePictureArgument(line);
    tallow::ParseEffectLetters(line);
    tallow::ParseInt(line, -1);
  }
}

/// Every option the readers keep must have a NUL-terminated text and a count within the table.
void CheckTable(const tallow::ChoiceTable& table) {
  if (table.count < 0 || table.count > tallow::kMaxChoices) std::abort();
  for (const tallow::ChoiceOption& option : table.options) {
    if (option.text.back() != 0) std::abort();
  }
}

void ReadChoices(std::string_view text, std::span<const std::string_view> lines) {
  // Scripts are held as NUL-ended lines.
  std::vector<uint8_t> script(text.begin(), text.end());
  for (uint8_t& byte : script) byte = byte == '\n' ? 0 : byte;
  script.push_back(0);
  tallow::Variables vars;
  tallow::ScriptRandom random;
  tallow::ExpressionContext ctx{vars, random, {}, {}};
  const int32_t start = script.empty() ? 0 : static_cast<int32_t>(script[0] % script.size());
  const tallow::FullScreenChoiceLayout full_screen{3, 32, 60, 640, 64};
  for (int32_t read_pos : {0, start}) {
    tallow::ChoiceTable table;
    tallow::ReadChoiceOptions(script, read_pos, ctx, nullptr, table);
    CheckTable(table);
    tallow::ReadChoiceOptions(script, read_pos, ctx, &full_screen, table);
    CheckTable(table);
    tallow::ReadClickMapDefinition(script, lines.empty() ? "" : lines[0], table);
    CheckTable(table);
    tallow::ClickMapTimeoutState timeout;
    tallow::ReadClickMapCases(script, read_pos, ctx, table, timeout);
    CheckTable(table);
  }
  tallow::ChoiceOption option;
  for (std::string_view line : lines) tallow::ParseClickSpot(line, option);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = SplitLines(text);
  ReadConfig(lines);
  ReadSceneDefinitions(lines);
  ReadChoices(text, lines);
  return 0;
}
