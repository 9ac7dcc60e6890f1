// Finding, mapping and rasterising the menu face.
#include "platform/sdl/sdl_menu_font.h"

#include <fcntl.h>
#include <imgui.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/font_match.h"
#include "platform/menu_glyphs.h"

namespace tallow {

MenuFont::~MenuFont() {
  if (data_) munmap(data_, size_);
}

bool MenuFont::Open() {
  // IPA Gothic from its installed file; fontconfig only when it is missing.
  const std::optional<FaceFile> found = FontMatcher().Match("IPAGothic", false);
  if (!found) {
    std::fprintf(stderr, "tallow: no Japanese font found; menus show ASCII only\n");
    return false;
  }
  const FaceFile& face = *found;
  const int fd = open(face.path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0 || info.st_size > INT32_MAX) {
    if (fd >= 0) close(fd);
    std::fprintf(stderr, "tallow: cannot read the font %s\n", face.path.c_str());
    return false;
  }
  // A private writable mapping: pages are read in only as the rasteriser
  // touches them, and nothing can reach the file.
  void* data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ | PROT_WRITE,
                    MAP_PRIVATE, fd, 0);
  close(fd);
  if (data == MAP_FAILED) {
    std::fprintf(stderr, "tallow: cannot map the font %s\n", face.path.c_str());
    return false;
  }
  data_ = data;
  size_ = static_cast<size_t>(info.st_size);
  path_ = face.path;
  face_index_ = face.index;
  needs_build_ = true;
  return true;
}

bool MenuFont::Want(const std::vector<MenuItem>& items) {
  std::vector<uint32_t> wanted;
  AppendMenuCodepoints(items, wanted);
  return Add(wanted);
}

bool MenuFont::WantText(std::string_view utf8) {
  std::vector<uint32_t> wanted;
  AppendCodepoints(utf8, wanted);
  return Add(wanted);
}

bool MenuFont::Add(const std::vector<uint32_t>& wanted) {
  bool added = false;
  for (uint32_t cp : wanted) {
    if (cp < 0x80) continue;  // printable ASCII is always in the atlas
    auto at = std::lower_bound(codepoints_.begin(), codepoints_.end(), cp);
    if (at != codepoints_.end() && *at == cp) continue;
    codepoints_.insert(at, cp);
    added = true;
  }
  needs_build_ = needs_build_ || added;
  return added;
}

void MenuFont::Fill(ImFontAtlas& atlas, float pixel_size) {
  static_assert(sizeof(ImWchar) == sizeof(uint16_t), "ImGui built with 16-bit characters");
  atlas.Clear();
  needs_build_ = false;
  if (!data_) {
    ImFontConfig config;
    config.SizePixels = pixel_size;
    atlas.AddFontDefault(&config);
    return;
  }
  std::vector<uint32_t> wanted = codepoints_;
  for (uint32_t cp = 0x20; cp < 0x7F; ++cp) wanted.push_back(cp);
  const std::vector<uint32_t> ranges = GlyphRanges(std::move(wanted), 0xFFFF);
  ranges_.assign(ranges.begin(), ranges.end());
  ImFontConfig config;
  // "Owned" keeps ImGui from copying the whole face into the heap; the
  // mapping is taken back from the atlas right after the build, before the
  // atlas could free it.
  config.FontDataOwnedByAtlas = true;
  config.FontNo = face_index_;
  // Menus are drawn at one size on whole pixels: no oversampling needed.
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  const bool added = atlas.AddFontFromMemoryTTF(data_, static_cast<int>(size_), pixel_size, &config,
                                                reinterpret_cast<const ImWchar*>(ranges_.data()));
  const bool built = added && atlas.Build();
  DetachFace(atlas);
  if (built) return;
  std::fprintf(stderr, "tallow: cannot load the font %s; menus show ASCII only\n", path_.c_str());
  atlas.Clear();
  ImFontConfig fallback;
  fallback.SizePixels = pixel_size;
  atlas.AddFontDefault(&fallback);
}

}  // namespace tallow

namespace tallow {

void MenuFont::DetachFace(ImFontAtlas& atlas) {
  for (ImFontConfig& config : atlas.ConfigData) {
    if (config.FontData != data_) continue;
    config.FontData = nullptr;
    config.FontDataSize = 0;
    config.FontDataOwnedByAtlas = false;
  }
}

void MenuFont::ReleaseBuildMemory(ImFontAtlas& atlas) {
  atlas.ClearInputData();
  atlas.ClearTexData();
  // The rasteriser touched a few tables and glyphs of the face; drop them.
  if (data_) madvise(data_, size_, MADV_DONTNEED);
}

}  // namespace tallow
