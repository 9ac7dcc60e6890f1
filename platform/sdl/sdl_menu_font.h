// The Japanese face of the menu bar: found once, mapped from its file, and
// rasterised only for the characters the menus use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu.h"

struct ImFontAtlas;

namespace tallow {

class MenuFont {
 public:
  MenuFont() = default;
  ~MenuFont();
  MenuFont(const MenuFont&) = delete;
  MenuFont& operator=(const MenuFont&) = delete;

  /// Maps the face file: IPA Gothic at its Debian path, else fontconfig's best
  /// match for Japanese. Returns false (menus then show ASCII only) when no
  /// face file can be found or read.
  bool Open();
  /// The file in use ("" before Open or when none was found).
  const std::string& Path() const { return path_; }

  /// Adds the characters of the captions under `items`. Returns true when one
  /// of them is new, so the atlas must be built again.
  bool Want(const std::vector<MenuItem>& items);
  /// The same for a UTF-8 text (a message box's text, caption and buttons).
  bool WantText(std::string_view utf8);
  bool NeedsBuild() const { return needs_build_; }

  /// Clears `atlas` and adds the face at `pixel_size` pixels with printable
  /// ASCII and the wanted characters (ImGui's own font when no face is
  /// mapped). The atlas keeps pointers into this object: build it again or
  /// clear it before this object goes away.
  void Fill(ImFontAtlas& atlas, float pixel_size);
  /// Gives back the memory the last Fill used once the atlas has its
  /// texture: clears the atlas's input data and drops the mapped pages of the
  /// face (they are read again from the file when next needed).
  void ReleaseBuildMemory(ImFontAtlas& atlas);

 private:
  /// Takes the mapped face back from the atlas's input data so that ImGui
  /// never frees or copies it.
  void DetachFace(ImFontAtlas& atlas);
  bool Add(const std::vector<uint32_t>& wanted);

  std::string path_;
  void* data_ = nullptr;
  size_t size_ = 0;
  int face_index_ = 0;
  std::vector<uint32_t> codepoints_;
  std::vector<uint16_t> ranges_;
  bool needs_build_ = true;
};

}  // namespace tallow
