// The engine's side of the gallery viewer: its host interface on the engine
// object, and the story's return point kept while a gallery scene replays.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/frame_pacer.h"
#include "screens/gallery_viewer_host.h"
#include "script/interpreter.h"

namespace tallow {

class TForm1;

class GalleryViewerEngineHost final : public GalleryViewerHost {
 public:
  explicit GalleryViewerEngineHost(TForm1& form);
  std::vector<std::string_view> ViewDefinitionLines() override;
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override;
  void PlayMusic(int32_t track) override;
  bool MusicPlaying() override;
  bool SceneFlag(int32_t flag) override;
  void ShowBackground(std::string_view name) override;
  void ViewerOpened() override;
  void ViewerLeft() override;
  bool ReplayScene(std::string_view script) override;
  void StartPacer() override { pacer_.Start(); }
  int WaitPeriods(int period_ms) override { return pacer_.Wait(period_ms); }
  void Warn(std::string_view message) override;
  int FontSize() override;

  /// The end of a replayed scene: the story's return point back, then the
  /// view again (`ReturnToViewer`).
  void ReturnToViewer();

 private:
  /// The save and load items of the menus on or off.
  void EnableSaving(bool on);
  /// Sprites and overlay off: the stage a replay starts from and ends on.
  void ResetStage();

  TForm1& form_;
  FramePacer pacer_;
  /// Where the story was when the scene started.
  struct ReturnPoint {
    int32_t read_pos = 0;
    int32_t call_depth = 0;
    std::array<char, kScriptNameBytes> script{};
    std::array<CallFrame, kCallStackSize> call_stack{};
  } return_point_;
};

}  // namespace tallow
