// The stage: background, overlay and up to four character sprites composed
// into `SceneSurface`, the screen built from it, and the scene commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "graphics/command_warning.h"
#include "graphics/pixel_rows.h"
#include "graphics/presentation_flags.h"
#include "graphics/scene_definitions.h"
#include "graphics/sprite_set.h"
#include "graphics/surface_set.h"
#include "graphics/transitions.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/script_store.h"
#include "script/variables.h"

namespace tallow {

/// What the scene needs from the rest of the engine. Every member may be
/// left empty: a missing query answers 0 / false, a missing action does
/// nothing.
struct SceneHooks {
  std::function<int32_t()> game_mode;         ///< `GameMode` (9 hides the overlay)
  std::function<int32_t()> skip_state;        ///< `SkipState`
  std::function<bool()> message_window_shown; ///< `MessageWindowShown`
  /// `BuildWindowBackdrop`: first step of `ComposeScreen`, while
  /// `SceneSurface` holds the new scene (it also fills `DimSurface`).
  std::function<void()> build_window_backdrop;
  /// Over the scene before the message window: what the story shows in the
  /// screen's corner (the day indicator).
  std::function<void(Surface& screen)> decorate_screen;
  /// Last step of `ComposeScreen`: lays the message window, name plate,
  /// quick buttons and text over the screen (and refreshes the window areas
  /// of running frame effects).
  std::function<void(Surface& screen)> lay_message_window;
  /// After `ShowScene`'s transition, when the message window is shown: the
  /// window picture back onto `ScreenSurface`, quick buttons, the text.
  std::function<void()> restore_message_window;
  /// A background was asked for by name (upper-cased): the gallery marks it
  /// as seen when it is one of its pictures.
  std::function<void(std::string_view upper_name)> background_requested;
  /// The scene was composed anew (the cached window backdrop is stale).
  std::function<void()> scene_changed;
  /// A picture that a command asked for and that is not shown (missing, or
  /// a name the command does not take), reported with the script line that
  /// asked (empty: standard error).
  CommandWarning warn;
};

/// System variables the scene reads and writes.
namespace scene_vars {
inline constexpr int kFilterMode = 11;     ///< S011
inline constexpr int kFilterLevel = 13;    ///< S013
inline constexpr int kOverlayStack = 20;   ///< S020: 0 under, 1 over the sprites
inline constexpr int kOverlayX = 21;       ///< S021
inline constexpr int kOverlayY = 22;       ///< S022
inline constexpr int kOverlayWeight = 23;  ///< S023: 0 masked, else weighted
inline constexpr int kLayoutSwap = 24;     ///< S024
inline constexpr int kOverlayOn = 35;      ///< S035
inline constexpr int kTwoStepShow = 9;     ///< S009
inline constexpr int kPointX = 80;         ///< S080..S089
inline constexpr int kPointY = 90;         ///< S090..S099
}  // namespace scene_vars

inline constexpr int32_t kPageViewMode = 9;  ///< `GameMode` of the page-rewind view

/// How much the developer export of composite backgrounds may write in one
/// start: a game of a few dozen sets fits, a script that defines thousands
/// (or huge ones) cannot fill the disk.
struct BackgroundExportLimits {
  int files = 64;
  uint64_t bytes = uint64_t{256} << 20;
};

class Scene {
 public:
  Scene(Variables& vars, SurfaceSet& surfaces, const ArchiveSet& archives, const GameDefinition& definition,
        Transitions& transitions, PresentationFlags& flags, SceneHooks hooks = {});

  // --- start-up -------------------------------------------------------------

  /// Puts the ten sprite points (S080..S099) at their start places.
  void ResetSpritePositions();
  /// Reads `_sprset` and `_bgset` into the definitions (a missing script
  /// leaves its set empty). When `_bgset` holds "$DEBUG_OUT" the composite
  /// backgrounds are exported into `export_dir`, the folder a developer
  /// named on the command line; with none named (""), nothing is written
  /// and one warning says how to ask for the export.
  void ReadDefinitions(ScriptStore& scripts, std::string_view key, const std::string& export_dir);
  /// Renders every composite background into `BgSurface` and writes it to
  /// `folder`/<name>.bmp (the folder is created), until `limits` would be
  /// passed: then one warning, and the rest are not written. A name that
  /// would leave the folder is refused with a warning. Returns the files
  /// written.
  int ExportBackgrounds(const std::string& folder, const BackgroundExportLimits& limits = {});

  // --- composition ----------------------------------------------------------

  /// Loads a background into `surface`: "#name" a `_bgset` composite, "S"
  /// + three digits a solid colour (the surface becomes 800 x 600), any
  /// other name a picture. Returns false, leaving the surface as it was,
  /// for a missing picture or an undefined composite.
  bool LoadBackground(std::string_view name, Surface& surface);
  /// Loads a background into `BgSurface` and marks the background changed.
  void SetBackground(std::string_view name);
  /// Applies a sprite-set text (see ApplySpriteSetText) and loads the
  /// pictures into the slots; returns the effect the text asks for.
  int SetSpriteSet(std::string_view text);
  /// Empties the sprite set.
  void ClearSpriteSet();
  /// Builds `SceneSurface` (800 x 600): background, overlay under or over
  /// the sprites, the sprites in the layout of their count.
  void ComposeScene();
  /// Applies the filter of S011 (level S013) to `SceneSurface`.
  void ApplySceneFilter();
  /// Builds `ScreenSurface` from the scene (or `DimSurface` in the
  /// full-screen text layout while the window is shown) and the window.
  void ComposeScreen();
  /// The scene change: keeps the frame on screen in `PrevSurface`, composes
  /// the new one and reveals it with `effect`. Nothing for effect 0.
  void ShowScene(int effect);

  // --- commands -------------------------------------------------------------

  /// `gra` (`prepare_only` false) and `grb` (true): the argument after the
  /// keyword, a picture name then effect digits and L or R.
  void PictureCommand(std::string_view argument, bool prepare_only);
  /// `bg`: a background name and effect digits.
  void BackgroundCommand(std::string_view argument);
  /// `spr` / `char`: a sprite-set text, then `ShowScene` with its effect.
  void SpriteCommand(std::string_view argument);
  /// `ovr`: name, effect, x, y separated by commas; "OFF" switches it off.
  void OverlayCommand(std::string_view argument);
  /// `clrb` and the inline sprite tag: effect digits ending in L (empty
  /// position 0), R (position 1) or neither (no sprites), then `ShowScene`.
  void RemoveSprites(std::string_view argument);
  /// After a game is loaded: the background, overlay (when S035 is on) and
  /// sprites again from `BackgroundName`, `OverlayName` and `sprites.text`.
  void RebuildStage();

  // --- state (saved with the game) -------------------------------------------

  SpriteSet sprites;
  std::string BackgroundName;  ///< the background picture on stage
  std::string OverlayName;     ///< the overlay picture; "" when off
  /// Sprite changes shown while not skipping and not at auto level 1; kept
  /// in the system data.
  int32_t SpriteShowCount = 0;
  bool BackgroundChanged = false;
  bool Deferred = false;       ///< set by `grb`: prepare without showing
  DefinitionSet SpriteDefinitions;
  DefinitionSet BackgroundDefinitions;

 private:
  int32_t GameMode() const { return hooks_.game_mode ? hooks_.game_mode() : 0; }
  int32_t SkipState() const { return hooks_.skip_state ? hooks_.skip_state() : 0; }
  bool MessageWindowShown() const { return hooks_.message_window_shown && hooks_.message_window_shown(); }
  /// "<what> "<name>" not found", through the `warn` hook.
  void WarnMissing(std::string_view what, std::string_view name) const;
  /// LoadPicture of the `what` (background, sprite...) `name`; a missing or
  /// damaged picture is reported through the `warn` hook.
  bool LoadNamedPicture(std::string_view what, std::string_view name, Surface& surface) const;

  bool LoadComposite(std::string_view name, Surface& surface);
  void FillSolidBackground(std::string_view name);
  bool LoadSpritePicture(const std::string& name, Surface& colour, Surface& mask);
  int SlotHolding(std::string_view name) const;
  int SlotFor(const std::string& name);
  void LoadSpriteSlots();
  void EmptyPosition(int position);
  void DrawOverlay();
  void DrawSprites();
  void DrawSprite(int position, int point);
  void DrawPartsSprite(std::string_view name, int x, int y);
  void ShowBackgroundChange(int effect);

  Variables& vars_;
  SurfaceSet& surfaces_;
  const ArchiveSet& archives_;
  const GameDefinition& definition_;
  Transitions& transitions_;
  PresentationFlags& flags_;
  SceneHooks hooks_;
  Surface parts_colour_;  ///< offset parts, loaded fresh each time
  Surface parts_mask_;
};

/// Copies `src` into the 800 x 600 frame `dst` (resized when it is not):
/// the area they share at the top left; the rest of `dst` becomes black.
void CopyIntoFrame(const Surface& src, Surface& dst);

/// The picture name of a sprite's mask: its first character replaced by "M".
std::string MaskName(std::string_view name);

}  // namespace tallow
