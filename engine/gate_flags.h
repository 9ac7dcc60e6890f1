// The top-level game mode and the engine-wide flags that gate the frame
// loop, the timer and the input handlers.
#pragma once

#include <cstdint>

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

struct GateFlags {
  int32_t GameMode = kModeStory;
  bool BacklogOpen = false;
  int32_t ConfirmPanelKind = 0;
  bool ConfigScreenOpen = false;
  int32_t PresentationBusy = 0;  ///< counted up and down by nested loops
  bool QuitRequested = false;
  bool FirstPassPending = false;
  bool MenusLocked = false;
  bool EffectRunning = false;
  int32_t EffectAbort = 0;       ///< 1 finish now, 2 the window is closing
  int32_t ClickCooldown = 0;
  bool MessageWindowShown = false;
  bool WindowActive = true;      ///< the window has the focus
};

}  // namespace tallow
