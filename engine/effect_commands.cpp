#include "engine/effect_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/command_arguments.h"
#include "engine/screen_effects.h"
#include "engine/tform1.h"
#include "platform/text_codec.h"
#include "script/command_keywords.h"

namespace tallow {
namespace {

// Under EFX_CUT the effect commands are passed over while skipping.
bool EffectsCut(const TForm1& form) {
  return form.settings.EFX_CUT != 0 && form.interpreter.state.SkipState != 0;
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

// "movie": there is no movie player in this engine. A file that exists is
// reported and skipped so the story goes on; a missing one does nothing.
void MovieCommand(const TForm1& form, std::string_view name) {
  if (name.empty()) return;
  std::filesystem::path path{SjisToUtf8(name)};
  if (path.is_relative()) path = std::filesystem::path(form.options.game_dir) / path;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return;
  std::fprintf(stderr, "[debug] tallow: movie \"%s\" is not played: this engine has no movie player\n",
               path.string().c_str());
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
      if (!EffectsCut(form)) ShakeScreen(form, arg);
      return 1;
    case kCmdSpecial:
      if (!EffectsCut(form) && !arg.empty()) SpecialEffect(form, arg[0]);
      return 1;
    case kCmdMovie:
      MovieCommand(form, arg);
      return 0;
    case kCmdEffect:
      if (!EffectsCut(form)) form.frame_effects.EffectSequence(arg);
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
