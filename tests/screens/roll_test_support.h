// A virtual clock and window for the credits rolls' tests: sleeping moves
// time at once, the event pump runs a test's hook, frames land in a picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphics/frame_clock.h"
#include "screens/staff_roll_host.h"
#include "tests/screens/screen_test_support.h"
#include "tests/text/text_test_support.h"

namespace tallow::test {

class RollHost final : public StaffRollHost, private FrameClock {
 public:
  FrameClock& Clock() override { return *this; }
  GlyphSource& Glyphs() override { return glyphs; }
  void Music(int track) override { music.push_back({track, now}); }
  bool LoadPicture(std::string_view name, Surface& out) override {
    const auto it = pictures.find(std::string(name));
    if (it == pictures.end()) return false;
    out = it->second;
    return true;
  }

  struct MusicCall {
    int track;
    uint32_t at;
  };

  uint32_t now = 1000;  ///< not 0: a roll must not take the clock's start for granted
  FakeWindow window;
  FakeGlyphSource glyphs;
  std::map<std::string, Surface> pictures;
  std::vector<MusicCall> music;
  /// Runs on every pump with the current time.
  std::function<void(uint32_t)> on_pump;

 private:
  uint32_t TickCount() override { return now; }
  void Sleep(uint32_t ms) override { now += ms; }
  void ProcessMessages() override {
    if (on_pump) on_pump(now);
  }
  void CopyToWindow(const Surface& picture, Rect src, int x, int y) override { window.Copy(picture, src, x, y); }
};

/// A roll script in its stored form: each line NUL-ended.
inline std::vector<uint8_t> StoredScript(std::initializer_list<std::string_view> lines) {
  std::vector<uint8_t> bytes;
  for (std::string_view line : lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back(0);
  }
  return bytes;
}

}  // namespace tallow::test
