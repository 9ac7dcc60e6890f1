// The engine's off-screen surfaces, created once at start-up and kept for
// the life of the process.
#pragma once

#include <array>
#include <string>

#include "graphics/surface.h"

namespace tallow {

/// One slot of the sprite cache: a 200 x 600 colour picture and its mask.
struct SpriteSlot {
  Surface colour;
  Surface mask;
  std::string name = "0";
};

inline constexpr int kSpriteSlotCount = 5;

struct SurfaceSet {
  Surface BgSurface;
  Surface LoadSurface;
  std::array<SpriteSlot, kSpriteSlotCount> SpriteSlots;
  int next_sprite_slot = -1;  ///< the slot to use next; none yet
  Surface SceneSurface;
  Surface ScreenSurface;
  Surface WorkSurface;        ///< transitions and presentation commands
  Surface OverlaySurface;
  Surface DimSurface;
  Surface PrevSurface;
  Surface BlendSurface;
  Surface WipeSurface;        ///< the rule picture of the wipe transition
  Surface ChoiceSurface;      ///< choices and click maps
  Surface PictureWork;        ///< picture work surface, sized on use
  Surface PartsSurface;       ///< the free picture of `partsload` and `direct`, sized on use

  /// Creates every surface at its size, black.
  void Create() {
    for (Surface* surface : FullScreenSurfaces()) surface->Resize(kScreenWidth, kScreenHeight);
    for (SpriteSlot& slot : SpriteSlots) {
      slot.colour.Resize(200, kScreenHeight);
      slot.mask.Resize(200, kScreenHeight);
    }
    ResetWork();
  }

  /// What `Create` gives, on surfaces created already: each is blackened in
  /// place, keeping its memory (a restart of the game in the running engine).
  void Clear() {
    if (ScreenSurface.width != kScreenWidth || ScreenSurface.height != kScreenHeight) return Create();
    for (Surface* surface : FullScreenSurfaces()) surface->Blacken(kScreenWidth, kScreenHeight);
    for (SpriteSlot& slot : SpriteSlots) {
      slot.colour.Blacken(200, kScreenHeight);
      slot.mask.Blacken(200, kScreenHeight);
    }
    ResetWork();
  }

 private:
  std::array<Surface*, 11> FullScreenSurfaces() {
    // The wipe's rule picture among them: black until one is loaded, the
    // wipe then works as a fade.
    return {&BgSurface,      &LoadSurface,  &SceneSurface,  &ScreenSurface, &WorkSurface, &OverlaySurface,
            &DimSurface,     &PrevSurface,  &BlendSurface,  &WipeSurface,   &ChoiceSurface};
  }
  /// The slots' names, the next slot and the surfaces sized on use.
  void ResetWork() {
    for (SpriteSlot& slot : SpriteSlots) slot.name = "0";
    next_sprite_slot = -1;
    PictureWork = Surface();
    PartsSurface = Surface();
  }
};

}  // namespace tallow
