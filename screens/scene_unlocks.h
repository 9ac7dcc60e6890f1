// What loading a script unlocks: gallery scenes (a game flag each) and
// recollection entries (a seen bit each). The gallery and recollection
// screens fill the lists from their definitions at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screens/recollection_definition.h"
#include "script/variables.h"

namespace tallow {

/// One scene of the gallery's scene list: loading `script` sets game flag `flag`.
struct GalleryScene {
  int32_t flag = 0;
  std::string script;  ///< upper-cased
};

class SceneUnlocks {
 public:
  /// The gallery's scene list (the view "VIEW_2").
  std::vector<GalleryScene> gallery_scenes;
  /// The gallery's picture list (the view "VIEW_1"), upper-cased; a
  /// background shown from it marks its CG-seen bit.
  std::vector<std::string> gallery_pictures;
  /// One seen bit per gallery picture (kept in the global data file).
  BitArray<4000> CgSeen;
  /// The recollection list ("sys_flashbak"), read at start-up.
  RecollectionDefinition recollection_list;
  /// One seen bit per recollection entry (kept in the global data file).
  BitArray<2000> RecollectionFlags;

  /// A script is about to be loaded: sets the game flag E(flag) of every gallery
  /// scene whose script it is. `upper_name` is the upper-cased name.
  void MarkGalleryScene(std::string_view upper_name, Variables& vars) const;
  /// A background is about to be shown: marks it seen when the gallery
  /// lists it. `upper_name` is the upper-cased name.
  void MarkPictureSeen(std::string_view upper_name);
  /// Marks every picture of the gallery's picture list seen (`cgfull`).
  void MarkAllPicturesSeen();
  /// A script was found and loaded: marks the recollection entries that
  /// belong to it, and their headings, as seen.
  void ScriptLoaded(std::string_view upper_name);
};

}  // namespace tallow
