// Composition of the stage: backgrounds, the sprite slots and their layouts,
// parts sprites and the overlay.
#include "graphics/scene.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "graphics/picture_loader.h"
#include "graphics/pixel_masked_draw.h"
#include "graphics/scene_filter.h"
#include "resources/name_case.h"

namespace tallow {

namespace {

using namespace scene_vars;

// Where the ten sprite points start: a centre x each, all at the top.
constexpr std::array<int, 10> kStartX{400, 250, 550, 200, 400, 600, 100, 300, 500, 700};

// `position` indexes `sprites.names` and `sprites.slots`; `point` picks one of the ten points,
// read from S[kPointX + point] and S[kPointY + point].
struct Placement {
  int position;
  int point;
};

// Drawing order of each layout, later ones on top.
constexpr std::array<Placement, 1> kLayout1{{{0, 0}}};
// Two sprites sit on points 1 and 2, and position 1 is drawn on top.
constexpr std::array<Placement, 2> kLayout2{{{0, 1}, {1, 2}}};
// These are the same placements drawn in reverse order, so position 0 ends up on top.
constexpr std::array<Placement, 2> kLayout2Swapped{{{1, 2}, {0, 1}}};
// Three sprites use points 3 to 5; position 1, on the middle point 4, is drawn last and lies on
// top.
constexpr std::array<Placement, 3> kLayout3{{{0, 3}, {2, 5}, {1, 4}}};
constexpr std::array<Placement, 4> kLayout4{{{0, 6}, {1, 7}, {3, 9}, {2, 8}}};
// The same four placements as `kLayout4`; here positions 0 and 1 are drawn over positions 3 and 2.
constexpr std::array<Placement, 4> kLayout4Swapped{{{3, 9}, {2, 8}, {0, 6}, {1, 7}}};

// Only the two- and four-sprite layouts have a swapped order; for the others the flag changes
// nothing.
std::span<const Placement> LayoutOf(int count, bool swapped) {
  switch (count) {
    case 1: return kLayout1;
    case 2: return swapped ? std::span<const Placement>(kLayout2Swapped) : kLayout2;
    case 3: return kLayout3;
    case 4: return swapped ? std::span<const Placement>(kLayout4Swapped) : kLayout4;
    default: return {};  // 0, and five names or more, draw no sprites
  }
}

void FillSolid(Surface& surface, uint32_t rgb) {
  // The surface is first brought to screen size, so a solid background always covers the whole
  // stage.
  if (surface.width != kScreenWidth || surface.height != kScreenHeight) surface.Resize(kScreenWidth, kScreenHeight);
  // The low byte of rgb goes first, so the bytes are laid out in memory as B, G, R.
  const uint8_t bgr[3] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16)};
  // i + 2 < size stops before a last incomplete pixel, so a buffer whose size is not a multiple of
  // 3 is never overrun.
  for (size_t i = 0; i + 2 < surface.pixels.size(); i += 3) std::memcpy(&surface.pixels[i], bgr, 3);
}

// Splits a picture whose left half is the colour and right half the mask.
void SplitSideBySide(const Surface& picture, Surface& colour, Surface& mask) {
  // An odd width is rounded down, so the last column belongs to neither half: width 201 gives two
  // halves of 100 and drops column 200.
  const int half = picture.width / 2;
  colour.Resize(half, picture.height);
  mask.Resize(half, picture.height);
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(colour.Row(y), picture.Row(y), colour.Stride());
    std::memcpy(mask.Row(y), picture.Row(y) + colour.Stride(), mask.Stride());
  }
}

}  // namespace

void CopyIntoFrame(const Surface& src, Surface& dst) {
  // The destination is brought to screen size first, so the whole-buffer copy below happens only
  // for a screen-sized source.
  if (dst.width != kScreenWidth || dst.height != kScreenHeight) dst.Resize(kScreenWidth, kScreenHeight);
  if (src.width == dst.width && src.height == dst.height && src.pixels.size() == dst.pixels.size()) {
    dst.pixels = src.pixels;
    return;
  }
  // Clearing first leaves black any area a smaller source does not reach.
  std::fill(dst.pixels.begin(), dst.pixels.end(), uint8_t{0});
  const int rows = std::min(dst.height, src.height);
  const size_t bytes = std::min(dst.Stride(), src.Stride());
  // The loop also stops at the first row the source buffer does not wholly hold.
  for (int y = 0; y < rows && src.Stride() * (y + 1) <= src.pixels.size(); ++y) {
    std::memcpy(dst.Row(y), src.Row(y), bytes);
  }
}

std::string MaskName(std::string_view name) {
  if (name.empty()) return {};
  // When the first byte passes `IsSjisLeadByte` and a byte follows it, two bytes are dropped as
  // one character; otherwise one is. Example: "CHR01" gives "MHR01". An empty name gives an empty
  // name.
  const size_t first = IsSjisLeadByte(static_cast<unsigned char>(name[0])) && name.size() > 1 ? 2 : 1;
  std::string mask(1, 'M');
  mask.append(name.substr(first));
  return mask;
}

Scene::Scene(Variables& vars, SurfaceSet& surfaces, const ArchiveSet& archives, const GameDefinition& definition,
             Transitions& transitions, PresentationFlags& flags, SceneHooks hooks)
    : vars_(vars),
      surfaces_(surfaces),
      archives_(archives),
      definition_(definition),
      transitions_(transitions),
      flags_(flags),
      hooks_(std::move(hooks)) {}

void Scene::WarnMissing(std::string_view what, std::string_view name) const {
  Warn(hooks_.warn, std::string(what) + " \"" + std::string(name) + "\" not found");
}

bool Scene::LoadNamedPicture(std::string_view what, std::string_view name, Surface& surface) const {
  std::string damage;
  // A non-empty damage text is warned as it stands; only an empty one is reported as not found.
  if (LoadPicture(archives_, name, surface, damage)) return true;
  if (damage.empty()) {
    WarnMissing(what, name);
  } else {
    Warn(hooks_.warn, damage);
  }
  return false;
}

void Scene::ResetSpritePositions() {
  // Each of the ten points returns to its start x, with y at the top (0).
  for (int k = 0; k < 10; ++k) {
    vars_.S[kPointX + k] = kStartX[static_cast<size_t>(k)];
    vars_.S[kPointY + k] = 0;
  }
}

// --- backgrounds ---------------------------------------------------------------

bool Scene::LoadComposite(std::string_view name, Surface& surface) {
  // An unknown set warns and returns false without touching the surface.
  const std::vector<std::string>* elements = BackgroundDefinitions.Find(name);
  if (!elements) {
    WarnMissing("background set", name);
    return false;
  }
  for (const std::string& line : *elements) {
    const DefinitionElement element = ParseDefinitionElement(line);
    if (element.name.empty()) continue;
    // An element with no position is loaded into the target itself. A placed one goes through
    // `PictureWork` and is drawn over the target, so list order decides what lies on top. An
    // element that fails is skipped and the set still returns true.
    if (!element.placed) {
      LoadNamedPicture("picture", element.name, surface);
      continue;
    }
    if (!LoadNamedPicture("picture", element.name, surfaces_.PictureWork)) continue;
    DrawMaskedSideBySide(surface, element.x, element.y, surfaces_.PictureWork);
  }
  return true;
}

bool Scene::LoadBackground(std::string_view name, Surface& surface) {
  if (name.empty()) return false;
  // A '#' name is a composite; the rest of the name is its key. A name starting with 'S' or 's' is
  // a solid colour, worked out by `SolidColour`.
  if (name.front() == '#') return LoadComposite(name.substr(1), surface);
  if (name.front() == 'S' || name.front() == 's') {
    FillSolid(surface, SolidColour(name));
    return true;
  }
  return LoadNamedPicture("background", name, surface);
}

void Scene::SetBackground(std::string_view name) {
  // The hook sees the upper-cased name before the load, whether or not the load succeeds.
  if (hooks_.background_requested) hooks_.background_requested(UpperCaseName(name));
  // The name is recorded only when the load succeeds, but the changed flag is set either way.
  if (LoadBackground(name, surfaces_.BgSurface)) BackgroundName = std::string(name);
  BackgroundChanged = true;
}

// --- sprites -------------------------------------------------------------------

bool Scene::LoadSpritePicture(const std::string& name, Surface& colour, Surface& mask) {
  // Type 1 sprites carry the mask in their right half and are split through `LoadSurface`. Other
  // types load the mask from the name `MaskName` gives. Both loads are tried, so both can warn.
  if (definition_.SpriteType == 1) {
    if (!LoadNamedPicture("sprite", name, surfaces_.LoadSurface)) return false;
    SplitSideBySide(surfaces_.LoadSurface, colour, mask);
    return true;
  }
  const bool has_colour = LoadNamedPicture("sprite", name, colour);
  const bool has_mask = LoadNamedPicture("sprite mask", MaskName(name), mask);
  return has_colour && has_mask;
}

int Scene::SlotHolding(std::string_view name) const {
  for (int i = 0; i < kSpriteSlotCount; ++i) {
    if (surfaces_.SpriteSlots[static_cast<size_t>(i)].name == name) return i;
  }
  return -1;
}

// Loads into the slot loaded longest ago. A failed load still names the
// slot, so the set stops asking for it; the slot keeps its old picture.
int Scene::SlotFor(const std::string& name) {
  const int held = SlotHolding(name);
  if (held >= 0) return held;
  // The index is clamped so a bad `next_sprite_slot` still picks a real slot; the next load goes
  // to the slot after the one used.
  const int slot = std::clamp(surfaces_.next_sprite_slot, 0, kSpriteSlotCount - 1);
  SpriteSlot& target = surfaces_.SpriteSlots[static_cast<size_t>(slot)];
  target.name = name;
  LoadSpritePicture(name, target.colour, target.mask);
  surfaces_.next_sprite_slot = (slot + 1) % kSpriteSlotCount;
  return slot;
}

// A load can take the slot of an earlier position of the same set (when six
// names meet five slots); passes repeat until every position finds its
// picture. Five distinct names settle within a few passes; the cap only
// guards against a mistake.
void Scene::LoadSpriteSlots() {
  constexpr int kMaxPasses = 2 * kSpriteSlotCount;
  const int positions = std::min(sprites.count, kSpritePositions);
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool loaded = false;
    for (int i = 0; i < positions; ++i) {
      const std::string& name = sprites.names[static_cast<size_t>(i)];
      // Empty positions and '#' parts sprites take no slot here; parts get theirs when they are
      // drawn.
      if (name.empty() || name.front() == '#') continue;
      // This is checked before `SlotFor`, so a pass in which every name is already held ends the
      // loop.
      loaded = loaded || SlotHolding(name) < 0;
      sprites.slots[static_cast<size_t>(i)] = SlotFor(name);
    }
    if (!loaded) return;
  }
}

int Scene::SetSpriteSet(std::string_view text) {
  // Slots are loaded after the text is applied, and the effect value is returned unchanged.
  const int effect = ApplySpriteSetText(sprites, text);
  LoadSpriteSlots();
  return effect;
}

void Scene::ClearSpriteSet() { sprites.Clear(); }

void Scene::EmptyPosition(int position) {
  // position must index `sprites.names` and `sprites.slots`; the text is recorded again after the
  // position is cleared.
  sprites.names[static_cast<size_t>(position)].clear();
  sprites.slots[static_cast<size_t>(position)] = -1;
  sprites.RecordText();
}

// --- composition -------------------------------------------------------------

void Scene::DrawPartsSprite(std::string_view name, int x, int y) {
  // The leading '#' is dropped for the lookup, while the warning shows the full name.
  const std::vector<std::string>* elements = SpriteDefinitions.Find(name.substr(1));
  if (!elements) {
    WarnMissing("sprite set", name);
    return;
  }
  int origin = 0;  // offset parts are placed from the left edge of the last centred part
  for (const std::string& line : *elements) {
    const DefinitionElement element = ParseDefinitionElement(line);
    if (element.name.empty()) continue;
    if (!element.placed) {
      // A centred part takes a slot, and `SlotFor` may load it into the slot loaded longest ago.
      // Example: a part 200 wide sets origin to -100, so a placed part at element x 30 lands at x
      // - 70.
      const SpriteSlot& slot = surfaces_.SpriteSlots[static_cast<size_t>(SlotFor(element.name))];
      origin = -(slot.colour.width >> 1);
      DrawMasked(surfaces_.SceneSurface, slot.colour, slot.mask, x + origin, y);
      continue;
    }
    // Placed parts are loaded again into the shared part surfaces each time they are drawn, not
    // kept in slots.
    if (!LoadSpritePicture(element.name, parts_colour_, parts_mask_)) continue;
    DrawMasked(surfaces_.SceneSurface, parts_colour_, parts_mask_, x + element.x + origin, y + element.y);
  }
}

void Scene::DrawSprite(int position, int point) {
  const std::string& name = sprites.names[static_cast<size_t>(position)];
  if (name.empty()) return;
  const int x = vars_.S[kPointX + point];
  const int y = vars_.S[kPointY + point];
  if (name.front() == '#') {
    DrawPartsSprite(name, x, y);
    return;
  }
  int& slot_index = sprites.slots[static_cast<size_t>(position)];
  // A parts sprite drawn before may have taken this position's slot.
  if (slot_index < 0 || surfaces_.SpriteSlots[static_cast<size_t>(slot_index)].name != name) {
    slot_index = SlotFor(name);
  }
  const SpriteSlot& slot = surfaces_.SpriteSlots[static_cast<size_t>(slot_index)];
  // The sprite is centred on the point's x and hangs from its y: a sprite 300 wide starts at x -
  // 150.
  DrawMasked(surfaces_.SceneSurface, slot.colour, slot.mask, x - (slot.colour.width >> 1), y);
}

void Scene::DrawSprites() {
  const bool swapped = vars_.S[kLayoutSwap] != 0;
  for (const Placement& p : LayoutOf(sprites.count, swapped)) DrawSprite(p.position, p.point);
}

// The masked overlay carries its mask in its right half; the weighted one is
// all colour. The weighted blend covers the whole 8-byte groups of each
// overlay row (a last part-group is left out), clipped to the scene.
void Scene::DrawOverlay() {
  Surface& scene = surfaces_.SceneSurface;
  const Surface& overlay = surfaces_.OverlaySurface;
  const int x = vars_.S[kOverlayX];
  const int y = vars_.S[kOverlayY];
  const int weight = vars_.S[kOverlayWeight];
  // Weight 0 selects the masked side-by-side draw. Any other weight crossfades: the overlay weighs
  // the weight and the scene 256 minus it, with the weight clamped to 0..256.
  if (weight == 0) {
    DrawMaskedSideBySide(scene, x, y, overlay);
    return;
  }
  // Example: x = -10 on an overlay whose stride is 300 gives skip 10, from 30 and grouped 296, so
  // each row blends bytes 30 to 295.
  const int skip = std::max(0, -x);
  const int left = std::max(0, x);
  const int pixels = std::min(overlay.width - skip, scene.width - left);
  if (pixels <= 0) return;
  const size_t grouped = overlay.Stride() / kGroupBytes * kGroupBytes;
  const size_t from = static_cast<size_t>(skip) * 3;
  const size_t to = std::min(from + static_cast<size_t>(pixels) * 3, grouped);
  if (to <= from) return;
  const size_t bytes = to - from;
  // Rows above the scene are skipped by starting at -y, and the loop stops at the scene's bottom.
  for (int r = std::max(0, -y); r < overlay.height && y + r < scene.height; ++r) {
    const std::span<uint8_t> target(scene.Row(y + r) + static_cast<size_t>(left) * 3, bytes);
    // The scene row is both B and the destination, so the blend is done in place.
    CrossfadeBytes(std::span<const uint8_t>(overlay.Row(r) + from, bytes), target, target, weight);
  }
}

void Scene::ComposeScene() {
  // Every composition starts from a fresh copy of the background, so nothing from the previous
  // scene remains.
  CopyIntoFrame(surfaces_.BgSurface, surfaces_.SceneSurface);
  // The overlay is left out in page view mode. Stack value 0 draws it under the sprites, 1 over
  // them, and any other value not at all.
  const bool overlay = vars_.S[kOverlayOn] != 0 && GameMode() != kPageViewMode;
  if (overlay && vars_.S[kOverlayStack] == 0) DrawOverlay();
  DrawSprites();
  if (overlay && vars_.S[kOverlayStack] == 1) DrawOverlay();
  // The hook runs only after the sprites and overlay are in place.
  if (hooks_.scene_changed) hooks_.scene_changed();
}

void Scene::ApplySceneFilter() {
  // The filter works on the composed scene with the mode and level from S; `ComposeScene` does not
  // call it.
  tallow::ApplySceneFilter(surfaces_.SceneSurface, vars_.S[kFilterMode], vars_.S[kFilterLevel]);
}

}  // namespace tallow
