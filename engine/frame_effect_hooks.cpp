// What the timed effects need of the engine beyond their shared state: the
// menus, expressions, the message window, the window's place and sound.
#include <memory>
#include <string>
#include <utility>

#include "audio/byte_source.h"
#include "engine/tform1.h"
#include "script/expression.h"

namespace tallow {

FrameEffectHooks TForm1::MakeFrameEffectHooks() {
  FrameEffectHooks hooks;
  hooks.lock_menus = [this](bool locked) {
    gates.MenusLocked = locked;
    UpdateMenus();
  };
  hooks.evaluate = [this](std::string_view text) { return EvaluateExpression(text, expressions); };
  hooks.message_window_area = [this] {
    return Rect{layout[TXW_OFS_X], layout[TXW_OFS_Y], layout[TXW_OFS_X] + layout[TXW_SIZE_X],
                layout[TXW_OFS_Y] + layout[TXW_SIZE_Y]};
  };
  hooks.picture_seen = [this](std::string_view upper) { unlocks.MarkPictureSeen(upper); };
  hooks.warn = [this](std::string_view message) { ReportScriptError(message); };
  hooks.switch_game_mode = [this](int32_t mode) { return std::exchange(gates.GameMode, mode); };
  hooks.show_transition = [this](int effect) { transitions.ShowTransition(effect); };
  hooks.close_message_window = [this] { message_window.CloseMessageWindow(); };
  hooks.compose_window_picture = [this] { message_window.BuildWindowBackdrop(); };
  hooks.load_definition_script = [this](std::string_view name) {
    return scripts.Load(archives, name, kDefinitionScript, script_key.key);
  };
  // The window moves as the jolt special moves it; in full screen there is
  // no window to move.
  hooks.window_position = [this] {
    const WindowGeometry g = platform.GetWindowGeometry();
    return WindowPosition{g.left, g.top};
  };
  hooks.place_window = [this](WindowPosition position) {
    if (screen_mode.FullScreenActive) return;
    WindowGeometry g = platform.GetWindowGeometry();
    g.left = position.left;
    g.top = position.top;
    platform.SetWindowGeometry(g);
  };
  hooks.play_movie_sound = [this](std::span<const uint8_t> track) { sound.PlayStreamOneShot(track); };
  // The streamed track reads from its own handle on the archive, kept open until the stop.
  auto movie_stream = std::make_shared<std::unique_ptr<FileByteSource>>();
  hooks.stream_movie_sound = [this, movie_stream](const std::string& path, uint64_t offset, uint64_t size) {
    *movie_stream = FileByteSource::Open(path);
    if (*movie_stream) sound.StartStreamSound(**movie_stream, offset, size);
  };
  hooks.stop_movie_sound = [this, movie_stream](bool streamed) {
    if (!streamed) {
      sound.StopAnimSound();
      return;
    }
    sound.StopStreamSound();
    movie_stream->reset();
  };
  return hooks;
}

}  // namespace tallow
