// The timed effects and animations the scripts start: movies from the
// animation archives, picture scrolls, sprite glides, effect sequences,
// frame backgrounds, comic symbols, overlay animations and the object layer.
// Each effect is a class of its own; this facade owns them and hands each
// command its argument.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/comic_symbol.h"
#include "graphics/command_warning.h"
#include "graphics/effect_sequence.h"
#include "graphics/frame_background.h"
#include "graphics/frame_clock.h"
#include "graphics/frame_pacer.h"
#include "graphics/anim_player.h"
#include "graphics/object_layer.h"
#include "graphics/overlay_animation.h"
#include "graphics/picture_scroll.h"
#include "graphics/presentation_flags.h"
#include "graphics/sprite_glide.h"
#include "graphics/surface_set.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/script_store.h"
#include "script/variables.h"

namespace tallow {

class Scene;

/// Where the window's top-left corner is on the desktop.
struct WindowPosition {
  int left = 0;
  int top = 0;
};

/// What the effects need from the rest of the engine. Every member may be
/// left empty: a missing query answers 0 / false, a missing action does
/// nothing.
struct FrameEffectHooks {
  /// True while an effect holds the screen: the menus and quick buttons are
  /// hidden and disabled; false brings them back.
  std::function<void(bool locked)> lock_menus;
  /// The value of a script expression (the object layer's numbers).
  std::function<int32_t(std::string_view expression)> evaluate;
  /// The message window's area: (TXW_OFS_X, TXW_OFS_Y), TXW_SIZE_X x TXW_SIZE_Y.
  std::function<Rect()> message_window_area;
  /// A picture (upper-cased name) was shown full screen: the gallery marks it seen.
  std::function<void(std::string_view upper_name)> picture_seen;
  /// Sets `GameMode` to `mode` and returns the mode it replaces.
  std::function<int32_t(int32_t mode)> switch_game_mode;
  /// `ShowTransition` (effect): reveals `ScreenSurface` over `PrevSurface`.
  std::function<void(int effect)> show_transition;
  /// Closes the message window (`win_close`) before the scene changes under it.
  std::function<void()> close_message_window;
  /// Builds the message window's picture over the scene now in `SceneSurface`.
  std::function<void()> compose_window_picture;
  /// Loads the definition script `name` into the definition buffer; false when missing.
  std::function<bool(std::string_view name)> load_definition_script;
  /// Where the window stands on the desktop now.
  std::function<WindowPosition()> window_position;
  /// Moves the window's top-left corner to `position` on the desktop.
  std::function<void(WindowPosition position)> place_window;
  /// Plays a movie's sound track (WADY bytes, read whole) once.
  std::function<void(std::span<const uint8_t> track)> play_movie_sound;
  /// Streams a movie's long sound track: `size` bytes at `offset` of the archive file `path`.
  std::function<void(const std::string& path, uint64_t offset, uint64_t size)> stream_movie_sound;
  /// Stops the movie's sound track: the stream when `streamed`, the played-once track otherwise.
  std::function<void(bool streamed)> stop_movie_sound;
  /// A problem of the effect's command (empty: standard error).
  CommandWarning warn;
};

/// The engine state the effects work on, shared by all of them.
struct FrameEffectContext {
  Scene& scene;
  SurfaceSet& surfaces;
  FrameClock& clock;
  FramePacer& pacer;
  const ArchiveSet& archives;
  ScriptStore& scripts;
  const GameDefinition& definition;
  Variables& vars;
  PresentationFlags& flags;
  FrameEffectHooks hooks;
};

class FrameEffects {
 public:
  explicit FrameEffects(FrameEffectContext context) : context_(std::move(context)) {}

  /// `anim`: a movie from the animation archives, "name,x,y,abortable";
  /// `doubled` is the "q" form that shows each frame at twice its size.
  void PlayMovie(std::string_view argument, bool doubled);
  /// `scroll`: "name,direction,period,effect", a picture panned across
  /// the screen.
  void ScrollPicture(std::string_view argument);
  /// `sprmv`: "INIT" alone puts the sprite points S080..S099 back at their
  /// start places (silently); otherwise groups of target x, target y, frame
  /// count and an unused value per sprite, gliding the sprites there.
  void SpriteMotion(std::string_view argument);
  /// `effect`: the named flash, negative and shake sequence of the
  /// definition script "effect".
  void EffectSequence(std::string_view argument);
  /// `bg_anim`: the looping multi-frame background ("END", "RELEASE",
  /// "OFS" or a period and picture names).
  void FrameBackground(std::string_view argument);
  /// `manpu`: "name[,mode[,x,y]]", the blinking comic symbol.
  void ComicSymbol(std::string_view argument);
  /// `efxanim`: "name[,period[,i0,i1,...]]", the numbered overlay animation.
  void OverlayAnimation(std::string_view argument);
  /// `obj_`: an object-layer sub-command and its arguments (the text right
  /// after "obj_").
  void ObjectCommand(std::string_view argument);

  /// The frame background's frames (count 0 while none runs).
  const EffectFrames& Frames() const { return background_.frames(); }
  EffectFrames& Frames() { return background_.frames(); }
  /// Whether a frame background runs.
  bool FrameAnimationActive() const { return background_.frames().Active(); }
  /// Frame-loop pass `pass` in `game_mode`: the frame background's step.
  void FrameAnimationStep(uint32_t pass, int32_t game_mode) { background_.Step(pass, game_mode); }
  /// The 55 ms timer's tick `tick_counter`: the comic symbol's blink.
  void EffectTick(uint32_t tick_counter) { symbol_.Tick(tick_counter); }
  /// First step of composing the screen: the comic symbol ends and the
  /// frames get their own pixels back under the message window.
  void ScreenComposing() {
    symbol_.End();
    background_.RestoreCleanAreas();
  }
  /// The message window is laid over the screen: its backdrop over every frame.
  void PasteFrameWindowAreas() { background_.PasteWindowAreas(); }
  /// The return to the title: the frame background and the symbol are
  /// dropped without drawing.
  void DropPersistentEffects() {
    background_.Drop();
    symbol_.Drop();
  }
  /// The end of a replayed scene: its frame background is dropped without drawing.
  void DropFrameBackground() { background_.Drop(); }
  const tallow::ComicSymbol& Symbol() const { return symbol_; }
  const ObjectLayer& Objects() const { return objects_; }

  /// The shared state, for the effects' own classes.
  FrameEffectContext& Context() { return context_; }

 private:
  FrameEffectContext context_;
  tallow::FrameBackground background_{context_};
  tallow::ComicSymbol symbol_{context_};
  ObjectLayer objects_{context_};
  PictureScroll scroll_{context_};
  SpriteGlide glide_{context_};
  EffectSequencePlayer sequence_{context_};
  OverlayAnimationPlayer overlay_animation_{context_};
  AnimPlayer movie_{context_};
};

}  // namespace tallow
