// A stage for the scene and transition tests: pictures packed into a
// graphic archive in a temporary game folder, the frame surfaces, the
// headless platform and the scene objects wired to them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/packed_picture_encoder.h"
#include "graphics/scene.h"
#include "graphics/transitions.h"
#include "platform/headless/headless_platform.h"
#include "resources/archive_writer.h"
#include "tests/resources/resource_fixtures.h"

namespace tallow::test {

inline Surface SolidPicture(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  Surface s(w, h);
  for (size_t i = 0; i < s.pixels.size(); i += 3) {
    s.pixels[i] = b;
    s.pixels[i + 1] = g;
    s.pixels[i + 2] = r;
  }
  return s;
}

/// The pixel at (x, y) as 0xRRGGBB.
inline uint32_t PixelAt(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + static_cast<size_t>(x) * 3;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

/// A grey level drawn through a full (255) mask: the blend keeps 255/256 of it.
constexpr uint32_t ThroughFullMask(uint32_t grey) {
  const uint32_t v = (grey * 255) >> 8;
  return (v << 16) | (v << 8) | v;
}
constexpr uint32_t Grey(uint32_t v) { return (v << 16) | (v << 8) | v; }

class StageFixture : public ::testing::Test {
 public:
  StageFixture() { surfaces.Create(); }

  /// Packs `pictures` into qz_gra.tlw of the game folder and indexes it.
  void Pictures(const std::vector<std::pair<std::string, Surface>>& pictures) {
    std::vector<ArchiveEntrySource> entries;
    for (const auto& [name, picture] : pictures) entries.push_back({name, EncodePackedPicture(picture)});
    const std::string path = dir / "qz_gra.tlw";
    testing_fixtures::WriteVariableArchive(path, entries);
    archives.gra[0] = ReadArchiveIndex(path, IndexFormat::Variable);
  }

  /// Masks `scripts` (lines joined by NULs) into qz_data.tlw and indexes it.
  void Scripts(const std::vector<std::pair<std::string, std::vector<std::string>>>& scripts) {
    std::vector<ArchiveEntrySource> entries;
    for (const auto& [name, lines] : scripts) {
      std::string text;
      for (const std::string& line : lines) text += line + '\0';
      entries.push_back({name, MaskScript(text, kKey)});
    }
    const std::string path = dir / "qz_data.tlw";
    testing_fixtures::WriteFixedArchive(path, entries);
    archives.data = ReadArchiveIndex(path, IndexFormat::Fixed);
  }

  static constexpr const char* kKey = "abcde";

  testing_fixtures::TempFolder dir;
  ArchiveSet archives;
  GameDefinition definition;
  Variables vars;
  SurfaceSet surfaces;
  PresentationFlags flags;
  HeadlessPlatform platform{HeadlessConfig{}};
  bool cut_only = false;
  Transitions transitions{platform, surfaces, vars, flags, [this] { return cut_only; }};
  SceneHooks hooks;
  Scene scene{vars, surfaces, archives, definition, transitions, flags, SceneHooksProxy()};

 private:
  // The scene takes its hooks at construction; these forward to `hooks`, so a
  // test can set them afterwards.
  SceneHooks SceneHooksProxy() {
    SceneHooks h;
    h.game_mode = [this] { return hooks.game_mode ? hooks.game_mode() : 0; };
    h.skip_state = [this] { return hooks.skip_state ? hooks.skip_state() : 0; };
    h.message_window_shown = [this] { return hooks.message_window_shown && hooks.message_window_shown(); };
    h.build_window_backdrop = [this] {
      if (hooks.build_window_backdrop) hooks.build_window_backdrop();
    };
    h.lay_message_window = [this](Surface& s) {
      if (hooks.lay_message_window) hooks.lay_message_window(s);
    };
    h.restore_message_window = [this] {
      if (hooks.restore_message_window) hooks.restore_message_window();
    };
    h.background_requested = [this](std::string_view n) {
      if (hooks.background_requested) hooks.background_requested(n);
    };
    h.warn = [this](std::string_view message) {
      if (hooks.warn) hooks.warn(message);
    };
    return h;
  }
};

}  // namespace tallow::test
