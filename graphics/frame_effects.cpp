// The effect entry points. Until the effects themselves are written, each
// leaves one line on standard error so that a game's author sees which
// effect a script asked for.
#include "graphics/frame_effects.h"

#include <cstdio>

#include "graphics/scene.h"
#include "resources/name_case.h"

namespace tallow {
namespace {

void NotAvailable(const char* what) { std::fprintf(stderr, "[debug] tallow: %s is not available yet\n", what); }

}  // namespace

void FrameEffects::PlayMovie(std::string_view argument, bool doubled) { movie_.Play(argument, doubled); }

void FrameEffects::ScrollPicture(std::string_view) { NotAvailable("the picture scroll (scroll)"); }

void FrameEffects::SpriteMotion(std::string_view argument) {
  if (NamesEqualIgnoreCase(argument, "INIT")) {
    context_.scene.ResetSpritePositions();
    return;
  }
  NotAvailable("the sprite glide (sprmv)");
}

void FrameEffects::EffectSequence(std::string_view) { NotAvailable("the effect sequence (effect)"); }

void FrameEffects::FrameBackground(std::string_view argument) { background_.Command(argument); }

void FrameEffects::ComicSymbol(std::string_view argument) { symbol_.Command(argument); }

void FrameEffects::OverlayAnimation(std::string_view) { NotAvailable("the overlay animation (efxanim)"); }

void FrameEffects::ObjectCommand(std::string_view argument) { objects_.Command(argument); }

}  // namespace tallow
