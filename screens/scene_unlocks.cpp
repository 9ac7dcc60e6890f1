/*
 * Matches an upper-cased name, compared exactly, against the gallery and recollection lists and
 * records each match: a game flag in E for a scene, a bit in CgSeen for a picture, and
 * RecollectionFlags for recollection entries.
 */
#include "screens/scene_unlocks.h"

namespace tallow {

void SceneUnlocks::MarkGalleryScene(std::string_view upper_name, Variables& vars) const {
  for (const GalleryScene& scene : gallery_scenes) {
    if (scene.script == upper_name) vars.E.Set(scene.flag);
  }
}

void SceneUnlocks::MarkPictureSeen(std::string_view upper_name) {
  for (size_t i = 0; i < gallery_pictures.size(); ++i) {
    // The bit is the picture's position in the list, so a name listed twice sets two bits.
    if (gallery_pictures[i] == upper_name) CgSeen.Set(static_cast<int>(i));
  }
}

void SceneUnlocks::ScriptLoaded(std::string_view upper_name) {
  MarkSceneSeen(recollection_list, upper_name, RecollectionFlags);
}

void SceneUnlocks::MarkAllPicturesSeen() {
  for (size_t i = 0; i < gallery_pictures.size(); ++i) CgSeen.Set(static_cast<int>(i));
}

}  // namespace tallow
