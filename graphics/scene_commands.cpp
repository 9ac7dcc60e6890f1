// The scene commands of the scripts: pictures, backgrounds, sprites, the
// overlay and sprite removal, and the stage rebuilt after a load.
#include <string>
#include <vector>

#include "graphics/picture_loader.h"
#include "graphics/scene.h"
#include "resources/name_case.h"

namespace tallow {

namespace {

using namespace scene_vars;

// The skip state in which nothing is drawn.
constexpr int32_t kSkipDrawNothing = 2;

std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = text.find(',');
    fields.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

char UpperFirst(std::string_view name) {
  const char c = name.front();
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

void Scene::ShowBackgroundChange(int effect) {
  ClearSpriteSet();
  ShowScene(effect);
}

// The deferred mark of `grb` holds back background and colour changes until
// a character picture is shown by `gra` (or an effect number is given).
void Scene::PictureCommand(std::string_view argument, bool prepare_only) {
  if (prepare_only) Deferred = true;
  const PictureArgument arg = ParsePictureArgument(argument);
  if (arg.name.empty()) return;
  const int effect = arg.effect.value_or(-1);

  switch (UpperFirst(arg.name)) {
    case 'A':
      SetBackground(arg.name);
      if (!Deferred || effect > 0) ShowBackgroundChange(effect);
      return;
    case 'S':
      FillSolidBackground(arg.name);
      if (!Deferred) ShowBackgroundChange(effect);
      return;
    case 'B':
      break;
    default:
      Warn(hooks_.warn, "picture \"" + std::string(arg.name) +
           "\" not shown: the name of a picture starts with A (background), S (colour) or B (character)");
      return;
  }

  const std::string name = UpperCaseName(arg.name);
  std::string text = name;
  if (arg.left) {
    text = name + "," + sprites.names[1];
  } else if (arg.right) {
    const std::string first = sprites.count == 1 ? std::string() : sprites.names[0];
    text = first + "," + name;
  }
  // Skipping without drawing: the set is noted (the save data must know it)
  // but its pictures wait until a scene is composed.
  if (SkipState() == kSkipDrawNothing) {
    ApplySpriteSetText(sprites, text);
  } else {
    SetSpriteSet(text);
  }
  if (prepare_only) return;
  ShowScene(effect);
  Deferred = false;
}

void Scene::FillSolidBackground(std::string_view name) {
  LoadBackground(name, surfaces_.BgSurface);
  BackgroundName = std::string(name);
  BackgroundChanged = true;
}

void Scene::BackgroundCommand(std::string_view argument) {
  const PictureArgument arg = ParsePictureArgument(argument);
  if (arg.name.empty()) return;
  SetBackground(arg.name);
  if (!Deferred) ShowBackgroundChange(arg.effect.value_or(-1));
}

// Sprite changes the player actually watched are counted for the system data.
void Scene::SpriteCommand(std::string_view argument) {
  constexpr int kAutoLevelVar = 26;
  if (SkipState() == 0 && vars_.S[kAutoLevelVar] != 1) ++SpriteShowCount;
  ShowScene(SetSpriteSet(argument));
}

void Scene::OverlayCommand(std::string_view argument) {
  const std::vector<std::string_view> fields = SplitCommas(argument);
  const std::string_view name = Trim(fields[0]);
  const int effect = fields.size() > 1 ? ParseInt(fields[1], 1) : 1;
  if (fields.size() > 2) vars_.S[kOverlayX] = ParseInt(fields[2], vars_.S[kOverlayX]);
  if (fields.size() > 3) vars_.S[kOverlayY] = ParseInt(fields[3], vars_.S[kOverlayY]);
  if (NamesEqualIgnoreCase(name, "OFF")) {
    vars_.S[kOverlayOn] = 0;
    OverlayName.clear();
  } else {
    LoadNamedPicture("overlay", name, surfaces_.OverlaySurface);
    vars_.S[kOverlayOn] = 1;
    OverlayName = std::string(name);
  }
  ShowScene(effect);
}

void Scene::RemoveSprites(std::string_view argument) {
  const PictureArgument arg = ParseEffectLetters(argument);
  if (arg.left) {
    EmptyPosition(0);
  } else if (arg.right) {
    EmptyPosition(1);
  } else {
    ClearSpriteSet();
  }
  ShowScene(arg.effect.value_or(0));
}

void Scene::RebuildStage() {
  if (!BackgroundName.empty()) LoadBackground(BackgroundName, surfaces_.BgSurface);
  if (vars_.S[kOverlayOn] != 0 && !OverlayName.empty()) {
    LoadPicture(archives_, OverlayName, surfaces_.OverlaySurface);
  }
  const std::string text = sprites.text;
  sprites.Clear();
  SetSpriteSet(text);
}

}  // namespace tallow
