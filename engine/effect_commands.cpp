#include "engine/effect_commands.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/screen_effects.h"
#include "engine/tform1.h"
#include "script/command_keywords.h"

namespace tallow {
namespace {

// Under EFX_CUT the effect commands are passed over while skipping.
bool EffectsCut(const TForm1& form) {
  return form.settings.EFX_CUT != 0 && form.interpreter.state.SkipState != 0;
}

// The player's NoFlashes: flashes, negatives and shakes become a plain cut
// to the screen they would end on (photosensitivity). True when it did.
bool PlainCutInstead(TForm1& form) {
  if (form.settings.NoFlashes == 0) return false;
  const Surface& screen = form.surfaces.ScreenSurface;
  form.platform.CopyToWindow(screen, screen.Bounds(), 0, 0);
  return true;
}

// "anim" is followed by "q" for the doubled player; either way one more
// byte separates the keyword from its argument.
int AnimCommand(TForm1& form, std::string_view line) {
  const size_t after_keyword = 1 + CommandKeywords[kCmdAnim].size();
  const bool doubled = line.size() > after_keyword && (line[after_keyword] == 'q' || line[after_keyword] == 'Q');
  const size_t start = after_keyword + (doubled ? 2 : 1);
  form.frame_effects.PlayMovie(start < line.size() ? line.substr(start) : std::string_view(), doubled);
  return 1;
}

}  // namespace

int RunEffectCommand(TForm1& form, int opcode, std::span<char> line_buffer) {
  const std::string_view line(line_buffer.data(), strnlen(line_buffer.data(), line_buffer.size()));
  const std::string_view arg = CommandArgument(line, opcode);
  switch (opcode) {
    case kCmdPartsload:
      LoadPartsPictures(form, arg);
      return 0;
    case kCmdPtset:
      DrawPartsPiece(form, arg);
      return 0;
    case kCmdDirect:
      ShowDirectPicture(form, arg);
      return 0;
    case kCmdShake:
      if (!EffectsCut(form) && !PlainCutInstead(form)) ShakeScreen(form, arg);
      return 1;
    case kCmdSpecial:
      if (EffectsCut(form) || arg.empty()) return 1;
      // The flash ("0") and the jolt ("1") flicker the whole window.
      if ((arg[0] == '0' || arg[0] == '1') && PlainCutInstead(form)) return 1;
      SpecialEffect(form, arg[0]);
      return 1;
    case kCmdMovie:
      // A movie already seen is passed over while skipping, as read text is.
      if (form.interpreter.state.SkipState != 0 && form.play.AlreadyRead) return 0;
      // A movie that starts ends the step: the lines after it wait for its
      // end instead of running (and drawing) behind it.
      return form.movie.Start(arg) ? 1 : 0;
    case kCmdEffect:
      if (!EffectsCut(form) && !PlainCutInstead(form)) form.frame_effects.EffectSequence(arg);
      return 1;
    case kCmdBgAnim:
      form.frame_effects.FrameBackground(arg);
      return 0;
    case kCmdManpu:
      form.frame_effects.ComicSymbol(arg);
      return 0;
    case kCmdSprmv:
      form.frame_effects.SpriteMotion(arg);
      return 1;
    case kCmdEfxanim:
      form.frame_effects.OverlayAnimation(arg);
      return 1;
    case kCmdScroll:
      form.frame_effects.ScrollPicture(arg);
      return 1;
    case kCmdAnim:
      return AnimCommand(form, line);
    case kCmdObj:
      // The sub-command follows "obj_" directly.
      form.frame_effects.ObjectCommand(line.substr(std::min(line.size(), 1 + CommandKeywords[kCmdObj].size())));
      return 0;
    default:
      return -1;
  }
}

}  // namespace tallow
