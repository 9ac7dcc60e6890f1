// The naming rules of the sound commands: effect categories, the level
// variants of looped effects, music entry names and the interface sounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallow {

/// Longest remembered sound name (the last voice, the looped effect), in
/// bytes; save files keep it in a 30-byte field.
inline constexpr size_t kSoundNameMax = 29;

/// The voice test of the settings dialog: played even while another form is in front.
inline constexpr std::string_view kSampleVoiceName = "SAMPLECV";

/// The engine's own sounds, each a fixed entry name.
enum class InterfaceSound {
  ChoiceTaken,   ///< "SSE01"
  ChoicesShown,  ///< "SSE02"
  SaveScreen,    ///< "SSE05"
  LoadScreen,    ///< "SSE06"
  ConfigScreen,  ///< "SSE07"
  BacklogOpen,   ///< "SSE09"
};

/// The entry name of an interface sound.
std::string_view InterfaceSoundName(InterfaceSound sound);

/// The category 0..4 of an upper-cased effect name "SEH<d>...", or -1 when
/// the name has no category (another prefix, or a fourth character that is
/// not a digit 0..4).
int EffectCategory(std::string_view name);

/// Whether an effect may play under the category switches SE0..SE4
/// (`enabled`, nonzero = on): names without a category always may.
bool EffectCategoryEnabled(std::string_view name, const std::array<int32_t, 5>& enabled);

/// The level variant of a looped category-4 effect: when the name has
/// category 4, is at least 11 bytes long and its 9th byte is '1'..'5', the
/// 11th byte is raised by levels[9th byte - '1'] (modulo 256). Any other
/// name is left as it is.
void ApplyLoopLevelOffset(std::string& name, const std::array<int32_t, 5>& levels);

/// At most `max_bytes` of `name`, never ending in the middle of a two-byte
/// Shift-JIS character.
std::string TruncateSoundName(std::string_view name, size_t max_bytes = kSoundNameMax);

/// The music archive's entry for track n: "M" and n with at least two digits
/// ("M03", "M12", "M123"); negative numbers keep their sign ("M-1").
std::string MusicEntryName(int32_t track);

}  // namespace tallow
