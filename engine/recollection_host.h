// The engine's side of the recollection screen: its host (replays, the
// story's return point, menus) and the screen, its list and its slot-name
// dialog as one member of the engine object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/input_router.h"
#include "screens/recollection_screen.h"
#include "screens/slot_name_dialog.h"
#include "script/interpreter.h"

namespace tallow {

class TForm1;

class RecollectionEngineHost final : public RecollectionHost {
 public:
  explicit RecollectionEngineHost(TForm1& form) : form_(form) {}
  void CopyToWindow(const Surface& picture, Rect area, int x, int y) override;
  void QuietStory() override;
  void Opened() override;
  bool PlayScene(std::string_view script, bool more) override;
  void StopLoopEffect() override;
  void ReplayEnded() override;
  void Leave() override;
  void AskSlotName(int slot, std::string_view sjis_name) override;
  void Preview(std::string_view script) override;
  /// While the preview runs its own loop, a press only ends it.
  bool Previewing() const { return previewing_; }
  void PreviewPressed() { preview_pressed_ = true; }

 private:
  /// Where the story stood when the screen opened.
  struct ReturnPoint {
    std::array<char, kScriptNameBytes> script{};
    int32_t read_pos = 0;
    int32_t call_depth = 0;
    std::array<CallFrame, kCallStackSize> call_stack{};
  };
  void ShowReplayItems(bool replay, bool next_scene);
  void ClearStage();

  TForm1& form_;
  ReturnPoint return_point_;
  bool previewing_ = false;
  bool preview_pressed_ = false;
};

class Recollection {
 public:
  explicit Recollection(TForm1& form);

  /// Start-up: reads "sys_flashbak" into the list that marks scenes seen; a
  /// game without it has an empty screen.
  void ReadDefinition();
  /// The `kaisou` command.
  void Open();
  /// The pointer in game mode 8.
  void Mouse(MouseAction action, MouseButton button, int x, int y);
  /// The timer's tick in game mode 8.
  void Tick() { screen.Tick(); }
  /// Once a pass: a closed slot-name dialog hands its name to the screen.
  void DialogStep();
  /// A replay menu item while a recollection scene plays: `next_scene` goes
  /// on with the queue, otherwise the whole replay ends.
  void EndReplay(bool next_scene) { screen.ReturnFromScene(!next_scene); }

  RecollectionEngineHost host;
  SlotNameDialog slot_name_dialog;
  RecollectionScreen screen;

 private:
  TForm1& form_;
};

}  // namespace tallow
