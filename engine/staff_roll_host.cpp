// The credits rolls' host on the engine object, and the `roll` and `sroll`
// commands that run them.
#include "engine/staff_roll_host.h"

#include <string>
#include <vector>

#include "engine/tform1.h"
#include "graphics/picture_loader.h"

namespace tallow {

namespace {

constexpr const char* kTextRollScript = "sroll";

// The lines of the definition buffer up to a line "}" (without it), or to
// its end when there is none.
std::vector<std::string> TextRollLines(const ScriptStore& scripts) {
  std::vector<std::string> lines;
  for (std::string_view line : scripts.DefinitionLines()) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "}") break;
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace

FrameClock& StaffRollEngineHost::Clock() { return form_.platform; }
GlyphSource& StaffRollEngineHost::Glyphs() { return form_.glyph_source; }
void StaffRollEngineHost::Music(int track) { form_.sound.MusicCommand(track); }
bool StaffRollEngineHost::LoadPicture(std::string_view name, Surface& out) {
  return tallow::LoadPicture(form_.archives, name, out);
}
bool StaffRollEngineHost::Stopping() { return form_.Closed() || form_.platform.HostQuit(); }

void TForm1::RunRollScript(std::string_view name) {
  if (!LoadScript(name, kDefinitionScript)) return;
  // The roll walks its own copy: nothing it calls may reload the buffer
  // under it.
  const std::span<const uint8_t> loaded = scripts.definition();
  const std::vector<uint8_t> script(loaded.begin(), loaded.end());
  gates.GameMode = kModeScriptRoll;
  staff_roll.Run(script);
  gates.GameMode = kModeStory;
}

void TForm1::RunTextRoll() {
  gates.MenusLocked = true;
  UpdateMenus();
  gates.GameMode = kModeTextRoll;
  std::vector<std::string> lines;
  if (LoadScript(kTextRollScript, kDefinitionScript)) lines = TextRollLines(scripts);
  text_roll.Run(lines);
  gates.GameMode = kModeStory;
  gates.MenusLocked = false;
  UpdateMenus();
}

}  // namespace tallow
