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

#include "graphics/frame_clock.h"
#include "graphics/frame_pacer.h"
#include "graphics/movie_player.h"
#include "graphics/presentation_flags.h"
#include "graphics/surface_set.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/script_store.h"
#include "script/variables.h"

namespace tallow {

class Scene;

/// What the effects need from the rest of the engine. Every member may be
/// left empty: a missing query answers 0 / false, a missing action does
/// nothing.
struct FrameEffectHooks {
  /// True while an effect holds the screen: the menus and quick buttons are
  /// hidden and disabled; false brings them back.
  std::function<void(bool locked)> lock_menus;
  /// Evaluates the script expression at the start of `text` (up to its first terminator, e.g. a comma).
  std::function<int32_t(std::string_view text)> evaluate;
  /// Plays a movie's sound track (WADY bytes, read whole) once.
  std::function<void(std::span<const uint8_t> track)> play_movie_sound;
  /// Streams a movie's long sound track: `size` bytes at `offset` of the archive file `path`.
  std::function<void(const std::string& path, uint64_t offset, uint64_t size)> stream_movie_sound;
  /// Stops the movie's sound track: the stream when `streamed`, the played-once track otherwise.
  std::function<void(bool streamed)> stop_movie_sound;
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

  /// The shared state, for the effects' own classes.
  FrameEffectContext& Context() { return context_; }

 private:
  FrameEffectContext context_;
  MoviePlayer movie_{context_};
};

}  // namespace tallow
