// The top-level game mode and the engine-wide flags that gate the frame
// loop, the timer and the input handlers.
#pragma once

#include <cstdint>

#include "graphics/presentation_flags.h"

namespace tallow {

/// `GameMode` values. 2 and values above 10 are not used.
enum GameModeValue : int32_t {
  kModeStory = 0,
  kModeWindowHidden = 1,
  kModeScriptRoll = 3,
  kModeMap = 4,
  kModeTextRoll = 5,
  kModeGallery = 6,
  kModePictureScroll = 7,
  kModeRecollection = 8,
  kModePageView = 9,
  kModePlug = 10,
};

/// The effect flags (EffectRunning, EffectAbort, PresentationBusy) come from
/// PresentationFlags, which the presentation loops share.
struct GateFlags : PresentationFlags {
  int32_t GameMode = kModeStory;
  bool BacklogOpen = false;
  int32_t ConfirmPanelKind = 0;
  bool ConfigScreenOpen = false;
  bool QuitRequested = false;
  bool FirstPassPending = false;
  bool MenusLocked = false;
  int32_t ClickCooldown = 0;
  bool WindowActive = true;      ///< the window has the focus
};

}  // namespace tallow
