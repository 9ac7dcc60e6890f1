#include "engine/tform1.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/main_menu.h"
#include "graphics/picture_loader.h"
#include "platform/text_codec.h"
#include "resources/name_case.h"

namespace tallow {

namespace {

constexpr const char* kDataMissing = "ゲームデータを読み込めません。";
constexpr const char* kQuitQuestion = "ゲームを終了しますか？";

std::string SettingsFile(const std::string& config_dir) { return config_dir + "/registry.ini"; }

}  // namespace

TForm1::TForm1(Platform& platform_in, EngineOptions options_in)
    : platform(platform_in),
      options(std::move(options_in)),
      settings_store(SettingsFile(options.config_dir)),
      expressions{vars, random, [this](std::string_view m) { ReportScriptError(m); }, {}},
      sound(archives, settings, vars, platform.Sound(),
            SoundHooks{[this] { return gates.WindowActive ? ActiveForm::Main : ActiveForm::None; }, {}}),
      interpreter(scripts, expressions, *this),
      transitions(platform, surfaces, vars, gates,
                  [this] { return settings.GMode != 0 || interpreter.state.SkipState != 0; }),
      scene(vars, surfaces, archives, definition, transitions, gates, MakeSceneHooks()),
      glyph_source(glyph_service),
      glyphs(glyph_source, settings, layout, vars, interpreter.state),
      message_window(layout, definition, settings, vars, interpreter.state, surfaces, platform, glyphs, *this),
      screen_mode(*this),
      frame_loop(*this) {
  // Assigning S000 or S028 changes what the menus allow.
  expressions.on_store = [this](char kind, int index, int32_t) {
    if (kind == 'S' && (index == 0 || index == 28)) UpdateMenus();
  };
}

TForm1::~TForm1() = default;

SceneHooks TForm1::MakeSceneHooks() {
  SceneHooks hooks;
  hooks.game_mode = [this] { return gates.GameMode; };
  hooks.skip_state = [this] { return interpreter.state.SkipState; };
  hooks.message_window_shown = [this] { return message_window.state.MessageWindowShown; };
  hooks.build_window_backdrop = [this] { message_window.BuildWindowBackdrop(); };
  hooks.scene_changed = [this] { message_window.InvalidateBackdrop(); };
  hooks.lay_message_window = [this](Surface&) {
    message_window.PasteWindowBackdrop();
    message_window.RedrawMessageText();
  };
  hooks.restore_message_window = [this] {
    message_window.PasteWindowBackdrop();
    message_window.RedrawMessageText();
  };
  hooks.background_requested = [this](std::string_view upper) { unlocks.MarkPictureSeen(upper); };
  return hooks;
}

void TForm1::FormCreate() {
  gates.QuitRequested = false;
  platform.SetCaption("起動中");
  StartupRoutine();
  platform.SetCaption(SjisToUtf8(definition.Title));
}

void TForm1::ShowDataMissing() {
  platform.ShowMessage(kDataMissing, "Error!", MessageKind::Error);
  gates.QuitRequested = true;
}

void TForm1::StartupRoutine() {
  random.Seed(static_cast<uint32_t>(std::time(nullptr)));
  for (int i = 0; i < 200; ++i) vars.S[i] = 0;
  scene.ResetSpritePositions();

  // The archives are read from the game folder; nothing changes the
  // process's current folder.
  if (!std::filesystem::exists(std::filesystem::path(options.game_dir) / "qz_data.tlw")) ShowDataMissing();
  archives.ReadScriptIndexes(options.game_dir);
  ReadGameDefinition(scripts, archives, options.script_key, layout, definition);

  ReadStartupSettings();
  surfaces.Create();
  platform.FillWindow(Rect{0, 0, kScreenWidth, kScreenHeight}, 0x000000);

  archives.ReadDataIndexes(options.game_dir, settings.CDDir, FolderRules(layout),
                           [this](const std::string& path) { return platform.IsOpticalDrive(path); });
  if (!archives.FirstPictureArchiveFound()) ShowDataMissing();
  CreateTextSurfaces();

  InterpreterState& st = interpreter.state;
  st.WaitKind = 0;
  st.PauseTimer = 0;
  st.InteractionMode = 0;
  st.FastReveal = false;
  st.CharDelay = 1;

  vars.F = {};
  vars.E = {};
  vars.T = {};
  vars.V = {};
  for (size_t i = 0; i < vars.G.size(); ++i) vars.G[i] = settings.GV[i];
  vars.S[100] = settings.Clear;

  vars.S[0] = 3;
  vars.S[5] = 0;
  vars.S[8] = 8;
  menu_bar_ = BuildMainMenu();
  UpdateMenus();
  vars.S[20] = 250;
  vars.S[21] = 550;
  vars.S[27] = 5;
  vars.S[32] = 520;
  vars.S[33] = 30;
  vars.S[37] = 0xFFFFFF;

  message_window.state.MessageWindowShown = false;
  for (int i = 160; i <= 163; ++i) vars.S[i] = 0;
  gates.ConfirmPanelKind = 0;
  gates.BacklogOpen = false;
  gates.EffectRunning = false;
  gates.EffectAbort = 0;

  vars.StringVars = {};
  vars.SetString(0, settings.PlayerName);
  vars.SetString(1, settings.PlayerName2);
  vars.S[31] = 0;

  gates.FirstPassPending = true;

  scene.ReadDefinitions(scripts, options.script_key, options.game_dir);
}

// The settings are read in two opens, CDDir first; then the values derived
// from them go into the system variables.
void TForm1::ReadStartupSettings() {
  int screen_w = 0;
  int screen_h = 0;
  platform.DesktopSize(screen_w, screen_h);
  const WindowGeometry window = platform.GetWindowGeometry();
  settings_store.OpenSettings(definition.RegistryKey, definition.GameId);
  settings = ReadSettings(settings_store, definition, layout, screen_w, screen_h, window.width, window.height);
  settings_store.CloseSettings();
  screen_mode.FullScreenActive = false;
  // A narrow screen cannot hold the window: borderless instead, without
  // storing the change.
  if (settings.SMode == 0 && screen_w <= 600) settings.SMode = 2;
  if (options.screen_mode) settings.SMode = *options.screen_mode;
  ApplyDerivedSettings();
}

// The glyph cache and the message window's pictures. The private character
// comes from "sys_gaiji"; the other pictures are loaded by the window.
void TForm1::CreateTextSurfaces() {
  Surface gaiji;
  LoadPicture(archives, "sys_gaiji", gaiji);
  glyphs.CreateGlyphRenderer(gaiji);
  message_window.CreateMessageWindow(archives);
}

void TForm1::ApplyDerivedSettings() {
  vars.S[6] = PlayerChangedNames(settings, definition) ? 1 : 0;
  vars.S[50] = settings.DatePanel;
  vars.S[51] = settings.TXWStyle;
  vars.S[100] = settings.Clear;
}

void TForm1::FirstPassStep() {
  if (gates.QuitRequested) {
    Close();
    return;
  }
  platform.FillWindow(Rect{0, 0, kScreenWidth, kScreenHeight}, 0x000000);
  platform.ReadWindow(surfaces.ScreenSurface);
  if (settings.SMode != 0) screen_mode.EnterScreenMode();
  interpreter.state.CallDepth = 0;
  interpreter.state.CurrentScriptName = {};
  std::snprintf(interpreter.state.CurrentScriptName.data(), interpreter.state.CurrentScriptName.size(), "main");
  if (!LoadScript("main", 1)) std::fprintf(stderr, "tallow: the game has no script \"main\"\n");
  sound.InitSound();
}

bool TForm1::LoadScript(std::string_view name, int mode) {
  const std::string upper = UpperCaseName(name);
  unlocks.MarkGalleryScene(upper, vars);
  if (!scripts.Load(archives, name, mode, options.script_key)) return false;
  unlocks.ScriptLoaded(upper);
  if (mode == 1) {
    interpreter.state.ScriptRunning = true;
    vars.S[10] = 0;
  }
  return true;
}

void TForm1::Close() {
  if (closed_) return;
  if (!FormCloseQuery()) return;
  FormDestroy();
  closed_ = true;
}

bool TForm1::FormCloseQuery() {
  if (gates.QuitRequested) return true;
  bool can_close = true;
  if (gates.EffectRunning) {
    // The running effect ends at its next step; this close stays refused
    // whatever the answer, a later one is asked normally.
    gates.EffectAbort = 2;
    can_close = false;
  }
  if (gates.PresentationBusy) return false;
  const bool was_running = interpreter.state.ScriptRunning;
  interpreter.state.ScriptRunning = false;
  const MessageAnswer answer = platform.ShowMessage(kQuitQuestion, "確認", MessageKind::OkCancel);
  if (answer == MessageAnswer::Ok) {
    gates.EffectAbort = 1;
  } else {
    can_close = false;
  }
  frame_loop.PBPaint();
  interpreter.state.ScriptRunning = was_running;
  return can_close;
}

void TForm1::FormActivate(bool active) {
  gates.WindowActive = active;
  sound.ApplyVolumes();
}

void TForm1::FormDestroy() {
  sound.StopMusicStream();
  if (screen_mode.FullScreenActive) screen_mode.LeaveFullScreen();
}

void TForm1::HostShutdown() {
  FormDestroy();
  closed_ = true;
}

void TForm1::UpdateMenus() {
  if (menu_bar_.empty()) return;
  auto enable = [this](int id, bool on) {
    if (MenuItem* item = FindMenuItem(menu_bar_, id)) item->enabled = on;
  };
  const int top_ids[] = {kMenuN12, kMenuN22, kMenuN26, kMenuN21, kMenuN20};
  if (gates.MenusLocked) {
    for (int id : top_ids) enable(id, false);
  } else {
    enable(kMenuN12, true);
    enable(kMenuN22, true);
    enable(kMenuN26, true);
    const int32_t level = vars.S[0];
    if (level == 0 || level == 1) enable(kMenuN20, true);
    if (level == 0) enable(kMenuN21, true);
    if (level == 1 || level == 2 || level == 3) enable(kMenuN21, false);
    if (level == 2 || level == 3) enable(kMenuN20, false);
    if (vars.S[28] == 0) enable(kMenuN21, false);
  }
  platform.SetMenuBar(menu_bar_);
}

void TForm1::ReportScriptError(std::string_view message) {
  const std::string line(interpreter.state.LineBuffer.data());
  std::fprintf(stderr, "tallow: %s (script %s, line at byte %d): %s\n", std::string(message).c_str(),
               SjisToUtf8(interpreter.state.CurrentScriptName.data()).c_str(),
               interpreter.state.LineStartPos, SjisToUtf8(line).c_str());
}

void TForm1::MenuClick(int id) {
  switch (id) {
    case kMenuN14:
      Close();
      break;
    case kSpeedButton5:
      screen_mode.SpeedButton5Click();
      break;
    default:
      break;
  }
}

// --- input ---------------------------------------------------------------

void TForm1::PBMouseMove(int /*x*/, int y) {
  if (gates.PresentationBusy || gates.EffectRunning) return;
  if (screen_mode.FullScreenActive) screen_mode.TrackTopBar(y);
}

void TForm1::PBMouseDown(MouseButton button, int /*x*/, int /*y*/) {
  if (gates.EffectRunning) {
    gates.EffectAbort = 1;
    return;
  }
  if (gates.PresentationBusy || button != MouseButton::Left) return;
  if (gates.GameMode == kModeWindowHidden) {
    frame_loop.ShowMessageWindow();
    return;
  }
  InterpreterState& st = interpreter.state;
  if (st.HoldCounter != 0) {
    st.HoldCounter = 0;
    vars.S[19] = 1;
    return;
  }
  if (st.InteractionMode == 0) {
    EndClickWait();
  }
  gates.ClickCooldown = 5;
}

// A click (or auto mode, or skipping) ends the wait: a page end starts a new
// page, a plain click wait takes its icon away.
void TForm1::EndClickWait() {
  InterpreterState& st = interpreter.state;
  if (st.WaitKind == 1 || st.WaitKind == 4 || st.WaitKind == 5) message_window.StartNewPage();
  if (st.WaitKind == 2) message_window.EraseClickWait();
  st.WaitKind = 0;
}

void TForm1::PBMouseUp(MouseButton /*button*/, int /*x*/, int /*y*/) {}

void TForm1::FormMouseWheel(int /*delta*/) {}

void TForm1::FormKeyDown(Key /*key*/) {}

void TForm1::FormKeyUp(Key /*key*/) {}

void TForm1::FormKeyPress(char ch) {
  if (gates.ConfirmPanelKind != 0) return;
  if (ch == kCharReturn || ch == 'z' || ch == 'Z') PBMouseDown(MouseButton::Left, 0, 0);
}

// --- script host -----------------------------------------------------------

int TForm1::ExecuteCommand(int /*opcode*/, std::span<char> /*line*/) { return 0; }

void TForm1::BlankLine() { ++message_window.state.TextRow; }

// A text line goes into the message window character by character: one byte
// for ASCII and half-width kana, two for the rest of Shift-JIS.
void TForm1::TextLine(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t width = (IsSjisLeadByte(lead) && i + 1 < text.size()) ? 2 : 1;
    message_window.PutChar(text.substr(i, width), static_cast<int>(width));
    i += width;
  }
  message_window.state.TextColumn = 0;
  ++message_window.state.TextRow;
}

void TForm1::NameLine(std::string_view name) {
  if (!message_window.state.MessageWindowShown && message_window.WindowLayout()) message_window.StartNewPage();
  message_window.state.grid.SetName(name);
  message_window.DrawNamePlate(name);
}

void TForm1::ClickWaitStarted(int /*kind*/) { message_window.ComputeAutoWait(); }

// --- message window host ----------------------------------------------------

void TForm1::BeginFade() {
  ++gates.PresentationBusy;
  gates.EffectRunning = true;
  gates.EffectAbort = 0;
  transitions.Pacer().Start();
}

int TForm1::PresentFadeFrame(const Surface& frame, int delay_ms) {
  platform.CopyToWindow(frame, frame.Bounds(), 0, 0);
  const int periods = transitions.Pacer().Wait(delay_ms);
  return gates.EffectAbort != 0 ? 0 : periods;
}

void TForm1::EndFade() {
  if (gates.PresentationBusy > 0) --gates.PresentationBusy;
  gates.EffectRunning = false;
}

}  // namespace tallow
