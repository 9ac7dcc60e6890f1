// What the config screen asks of the engine around it: pictures, the window,
// frame pacing, the sound and what closing the screen hands back.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "graphics/surface.h"

namespace tallow {

/// Every hook has a harmless default, so that a test host overrides only what
/// it looks at. The engine implements them all.
class ConfigScreenHost {
 public:
  virtual ~ConfigScreenHost() = default;

  /// Loads the picture entry `name` into `out`; false (and `out` empty) when it is missing or
  /// damaged.
  virtual bool LoadPicture(std::string_view /*name*/, Surface& /*out*/) { return false; }
  /// Copies the window's 800 x 600 picture into `out` (resized to fit).
  virtual void ReadWindow(Surface& /*out*/) {}
  /// Copies `area` of `picture` to the window's picture at (x, y).
  virtual void CopyToWindow(const Surface& /*picture*/, Rect /*area*/, int /*x*/, int /*y*/) {}
  /// Starts the frame pacer: the current tick begins the first period.
  virtual void StartPacing() {}
  /// Lets the window process its messages, then sleeps to the end of the current period of
  /// `period_ms` milliseconds; returns the whole periods that passed (1 on time, more when slow).
  virtual int WaitPeriods(int /*period_ms*/) { return 1; }

  /// `ConfigScreenOpen`, the gate the frame loop and the input routing look at.
  virtual void SetScreenOpen(bool /*open*/) {}
  /// The master volume (hundredths of a decibel), never stored.
  virtual int32_t MasterVolume() const { return 0; }
  virtual void SetMasterVolume(int32_t /*volume*/) {}
  /// Gives every sound slot its group's volume after a volume setting changed.
  virtual void ApplyVolumes() {}
  /// Stops the music and asks for the requested track again (the music switch changed).
  virtual void RestartMusic() {}
  /// Plays a sound by entry name (the voice test).
  virtual void PlaySoundByName(std::string_view /*name*/) {}

  /// Closing: stores the (name, value) pairs in the settings, all in one write.
  virtual void StoreSettings(std::span<const std::pair<std::string_view, int32_t>> /*values*/) {}
  /// Closing: carries out a change of the screen-mode setting.
  virtual void ApplyScreenMode() {}
  /// Closing, last: the menus unlocked, the game's picture shown again.
  virtual void ScreenClosed() {}
  /// The close and detail buttons give the script back (`ScriptRunning` on, `PresentationBusy`
  /// off).
  virtual void ResumeScript() {}
  /// The detail button: the settings dialog, modally, with its settings applied after.
  virtual void OpenSettingsDialog() {}
};

}  // namespace tallow
