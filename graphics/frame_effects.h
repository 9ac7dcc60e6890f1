// The timed effects and animations the scripts start: movies from the
// animation archives, picture scrolls, sprite glides, effect sequences,
// frame backgrounds, comic symbols, overlay animations and the object layer.
// For now only the sprite-glide reset works; every other entry point says
// on standard error that it is not available yet and shows nothing.
#pragma once

#include <string_view>

namespace tallow {

class Scene;

class FrameEffects {
 public:
  explicit FrameEffects(Scene& scene) : scene_(scene) {}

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

 private:
  Scene& scene_;
};

}  // namespace tallow
