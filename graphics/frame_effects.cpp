// The effect entry points: each command's argument goes to the effect
// that carries it out.
#include "graphics/frame_effects.h"

#include "graphics/scene.h"
#include "resources/name_case.h"

namespace tallow {

// Each entry point hands its argument unchanged to the effect object that carries out that
// command.
void FrameEffects::PlayMovie(std::string_view argument, bool doubled) { movie_.Play(argument, doubled); }

void FrameEffects::ScrollPicture(std::string_view argument) { scroll_.Run(argument); }

void FrameEffects::SpriteMotion(std::string_view argument) {
  // "INIT" in any letter case resets the sprites' positions through the scene instead of starting
  // a glide; any other argument goes to the glide.
  if (NamesEqualIgnoreCase(argument, "INIT")) {
    context_.scene.ResetSpritePositions();
    return;
  }
  glide_.Run(argument);
}

void FrameEffects::EffectSequence(std::string_view argument) { sequence_.Run(argument); }

void FrameEffects::FrameBackground(std::string_view argument) { background_.Command(argument); }

void FrameEffects::ComicSymbol(std::string_view argument) { symbol_.Command(argument); }

void FrameEffects::OverlayAnimation(std::string_view argument) { overlay_animation_.Run(argument); }

void FrameEffects::ObjectCommand(std::string_view argument) { objects_.Command(argument); }

}  // namespace tallow
