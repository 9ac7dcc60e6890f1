// The engine object: owns every piece of engine state for the life of the
// process, one member per subsystem, and receives the window's events.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "audio/sound_system.h"
#include "engine/engine_options.h"
#include "engine/frame_loop.h"
#include "engine/gate_flags.h"
#include "engine/screen_mode.h"
#include "graphics/scene.h"
#include "graphics/surface_set.h"
#include "graphics/transitions.h"
#include "platform/glyph_service.h"
#include "platform/platform.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/script_store.h"
#include "resources/settings.h"
#include "resources/settings_store.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/random.h"
#include "script/variables.h"
#include "screens/scene_unlocks.h"
#include "text/glyph_renderer.h"
#include "text/glyph_source.h"
#include "text/message_window.h"
#include "text/message_window_host.h"

namespace tallow {

class TForm1 final : public WindowEvents, private ScriptHost, private MessageWindowHost {
 public:
  TForm1(Platform& platform, EngineOptions options);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  /// The window's creation: start-up, then the caption becomes the title.
  void FormCreate();
  /// Builds all engine state in its fixed order.
  void StartupRoutine();
  /// The first story pass: screen mode, the script "main", sound.
  void FirstPassStep();
  /// Asks to close the window; on a granted close runs FormDestroy.
  void Close();
  /// The close question. Returns whether the close is granted.
  bool FormCloseQuery();
  /// The window is being destroyed: music off, full screen left.
  void FormDestroy();
  /// Ends the engine without asking (the host's run time is over).
  void HostShutdown();
  /// True once the window has closed.
  bool Closed() const { return closed_; }

  /// Loads a script into the story (1) or definition (2) buffer.
  bool LoadScript(std::string_view name, int mode) override;
  /// Brings the menus in line with the lock level and the running state.
  void UpdateMenus();
  /// Ends the click wait as a left click does.
  void EndClickWait();
  /// Reports a script error or warning on standard error, naming the line.
  void ReportScriptError(std::string_view message);

  // WindowEvents
  void PBMouseMove(int x, int y) override;
  void PBMouseDown(MouseButton button, int x, int y) override;
  void PBMouseUp(MouseButton button, int x, int y) override;
  void FormMouseWheel(int delta) override;
  void FormKeyDown(Key key) override;
  void FormKeyUp(Key key) override;
  void FormKeyPress(char ch) override;
  void Timer1Timer() override { frame_loop.Timer1Timer(); }
  void PBPaint() override { frame_loop.PBPaint(); }
  void CloseRequested() override { Close(); }
  void FormResize() override { screen_mode.DropToWindowMode(); }
  void MenuClick(int id) override;
  void FormActivate(bool active) override;

  /// One idle pass.
  void AppIdle() { frame_loop.AppIdle(); }

  // The subsystems, one member each.
  Platform& platform;
  const EngineOptions options;
  ArchiveSet archives;
  ScriptStore scripts;
  LayoutParams layout;
  GameDefinition definition;
  SettingsStore settings_store;
  Settings settings;
  Variables vars;
  ScriptRandom random;
  ExpressionContext expressions;
  SoundSystem sound;
  Interpreter interpreter;
  GateFlags gates;
  SceneUnlocks unlocks;
  SurfaceSet surfaces;
  Transitions transitions;
  Scene scene;
  GlyphService glyph_service;
  GlyphServiceSource glyph_source;
  GlyphRenderer glyphs;
  MessageWindow message_window;
  ScreenMode screen_mode;
  FrameLoop frame_loop;

 private:
  // ScriptHost
  int ExecuteCommand(int opcode, std::span<char> line) override;
  void BlankLine() override;
  void TextLine(std::string_view text) override;
  void NameLine(std::string_view name) override;
  void ClickWaitStarted(int kind) override;
  void Warn(std::string_view message) override { ReportScriptError(message); }

  // MessageWindowHost
  int GameMode() const override { return gates.GameMode; }
  void ComposeScreen() override { scene.ComposeScreen(); }
  void BeginFade() override;
  int PresentFadeFrame(const Surface& frame, int delay_ms) override;
  void EndFade() override;
  void Repaint() override { frame_loop.PBPaint(); }

  void ReadStartupSettings();
  void ShowDataMissing();
  void ApplyDerivedSettings();
  SceneHooks MakeSceneHooks();
  void CreateTextSurfaces();

  std::vector<MenuItem> menu_bar_;
  bool closed_ = false;
};

}  // namespace tallow
