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

  /// Creates every surface at its size, in the order the engine has always
  /// created them.
  void Create() {
    BgSurface.Resize(kScreenWidth, kScreenHeight);
    LoadSurface.Resize(kScreenWidth, kScreenHeight);
    for (SpriteSlot& slot : SpriteSlots) {
      slot.colour.Resize(200, kScreenHeight);
      slot.mask.Resize(200, kScreenHeight);
      slot.name = "0";
    }
    next_sprite_slot = -1;
    SceneSurface.Resize(kScreenWidth, kScreenHeight);
    ScreenSurface.Resize(kScreenWidth, kScreenHeight);
    WorkSurface.Resize(kScreenWidth, kScreenHeight);
    OverlaySurface.Resize(kScreenWidth, kScreenHeight);
    DimSurface.Resize(kScreenWidth, kScreenHeight);
    PrevSurface.Resize(kScreenWidth, kScreenHeight);
    BlendSurface.Resize(kScreenWidth, kScreenHeight);
    // Black until a rule picture is loaded: the wipe then works as a fade.
    WipeSurface.Resize(kScreenWidth, kScreenHeight);
    ChoiceSurface.Resize(kScreenWidth, kScreenHeight);
  }
};

}  // namespace tallow
