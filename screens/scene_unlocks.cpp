#include "screens/scene_unlocks.h"

namespace tallow {

void SceneUnlocks::MarkGalleryScene(std::string_view upper_name, Variables& vars) const {
  for (const GalleryScene& scene : gallery_scenes) {
    if (scene.script == upper_name) vars.E.Set(scene.flag);
  }
}

void SceneUnlocks::MarkPictureSeen(std::string_view upper_name) {
  for (size_t i = 0; i < gallery_pictures.size(); ++i) {
    if (gallery_pictures[i] == upper_name) CgSeen.Set(static_cast<int>(i));
  }
}

void SceneUnlocks::ScriptLoaded(std::string_view upper_name) {
  for (size_t i = 0; i < recollection_scripts.size(); ++i) {
    if (!recollection_scripts[i].empty() && recollection_scripts[i] == upper_name) {
      RecollectionFlags.Set(static_cast<int>(i));
    }
  }
}

void SceneUnlocks::MarkAllPicturesSeen() {
  for (size_t i = 0; i < gallery_pictures.size(); ++i) CgSeen.Set(static_cast<int>(i));
}

}  // namespace tallow
