/*
 * Turns sound requests into archive entry names and tests them against the settings: fixed
 * interface-sound names, the SEH<d> effect category and its switch, the level variant of looped
 * effects, trimming of remembered names and music entry names. The functions share no state.
 * EffectCategory is the common test behind both EffectCategoryEnabled and ApplyLoopLevelOffset.
 */
#include "audio/sound_names.h"

#include <algorithm>
#include <cstdio>

#include "resources/name_case.h"

namespace tallow {

std::string_view InterfaceSoundName(InterfaceSound sound) {
  switch (sound) {
    case InterfaceSound::ChoiceTaken: return "SSE01";
    case InterfaceSound::ChoicesShown: return "SSE02";
    case InterfaceSound::SaveScreen: return "SSE05";
    case InterfaceSound::LoadScreen: return "SSE06";
    case InterfaceSound::ConfigScreen: return "SSE07";
    case InterfaceSound::BacklogOpen: return "SSE09";
  }
  // This is reached only for a value outside the enumerators, which yields an empty name.
  return {};
}

int EffectCategory(std::string_view name) {
  if (name.size() < 4 || name.substr(0, 3) != "SEH") return -1;
  const char d = name[3];
  // For example, "SEH3ABC" gives 3, while "SEH7ABC" and "SEHX" give -1.
  return (d >= '0' && d <= '4') ? d - '0' : -1;
}

bool EffectCategoryEnabled(std::string_view name, const std::array<int32_t, 5>& enabled) {
  const int category = EffectCategory(name);
  // Only a category of 0..4 indexes `enabled`, so the array is never read out of range.
  return category < 0 || enabled[category] != 0;
}

void ApplyLoopLevelOffset(std::string& name, const std::array<int32_t, 5>& levels) {
  if (EffectCategory(name) != 4 || name.size() < 11) return;
  const char variant = name[8];
  if (variant < '1' || variant > '5') return;
  // The 9th byte '2' selects levels[1]. With a level of 3, an 11th byte 'A' becomes 'D'; a
  // negative level lowers the byte, wrapping modulo 256.
  const uint32_t raised = static_cast<uint8_t>(name[10]) + static_cast<uint32_t>(levels[variant - '1']);
  name[10] = static_cast<char>(raised & 0xFF);
}

std::string TruncateSoundName(std::string_view name, size_t max_bytes) {
  // A name that fits is kept byte for byte, so that it names what was played.
  return std::string(name.size() <= max_bytes ? name : WholeSjisCharacters(name, max_bytes));
}

std::string MusicEntryName(int32_t track) {
  char text[16];
  // Sixteen bytes hold "M", a sign and all ten digits of any int32_t.
  std::snprintf(text, sizeof text, "M%02d", static_cast<int>(track));
  return text;
}

}  // namespace tallow
