#include "engine/tform1.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/commands.h"
#include "engine/main_menu.h"
#include "engine/presentation_commands.h"
#include "graphics/picture_loader.h"
#include "platform/text_codec.h"
#include "resources/fixed_text.h"
#include "resources/game_file_path.h"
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
      frame_effects(FrameEffectContext{scene, surfaces, platform, transitions.Pacer(), archives, scripts, definition,
                                       vars, gates, MakeFrameEffectHooks()}),
      glyph_source(glyph_service),
      glyphs(glyph_source, settings, layout, vars, interpreter.state),
      message_window(layout, definition, settings, vars, interpreter.state, surfaces, platform, glyphs, *this),
      backlog_viewer(definition, vars, backlog, surfaces, archives, platform, glyphs, *this),
      page_view(page_history, vars, scene, message_window, glyphs, surfaces, platform, gates.GameMode, *this),
      screen_mode(*this),
      frame_loop(*this),
      input(*this),
      choices(*this),
      confirm_panel(definition, surfaces, glyphs, gates.ConfirmPanelKind, confirm_panel_host),
      timed_message(glyphs, timed_message_host),
      quick_buttons(layout, vars, surfaces, quick_button_host),
      config_screen(definition, layout, settings, vars, surfaces.ScreenSurface, config_screen_host),
      saves(*this),
      slot_shelf(saves),
      save_load_dialog(slot_shelf),
      gallery(surfaces, archives, glyphs, unlocks, gallery_host),
      selection_tree(surfaces, archives, glyphs, tree_host) {
  // Assigning S000 or S028 changes what the menus allow.
  expressions.on_store = [this](char kind, int index, int32_t) {
    if (kind == 'S' && (index == 0 || index == 28)) UpdateMenus();
  };
}

TForm1::~TForm1() {
  // The platform outlives the engine: it must not keep a dialog of ours.
  if (shown_dialog_) platform.ShowDialog(nullptr);
}

SceneHooks TForm1::MakeSceneHooks() {
  SceneHooks hooks;
  hooks.game_mode = [this] { return gates.GameMode; };
  hooks.skip_state = [this] { return interpreter.state.SkipState; };
  hooks.message_window_shown = [this] { return message_window.state.MessageWindowShown; };
  hooks.build_window_backdrop = [this] {
    frame_effects.ScreenComposing();
    message_window.BuildWindowBackdrop();
  };
  hooks.scene_changed = [this] { message_window.InvalidateBackdrop(); };
  hooks.decorate_screen = [this](Surface& screen) { DrawDayIndicator(screen); };
  hooks.lay_message_window = [this](Surface&) {
    if (message_window.state.MessageWindowShown && message_window.WindowLayout()) frame_effects.PasteFrameWindowAreas();
    LayMessageWindow();
  };
  hooks.restore_message_window = [this] { LayMessageWindow(); };
  hooks.background_requested = [this](std::string_view upper) { unlocks.MarkPictureSeen(upper); };
  hooks.warn = [this](std::string_view message) { ReportScriptError(message); };
  return hooks;
}

// The message window over a composed screen, only while it is shown: the
// window layout pastes its backdrop (which carries the quick buttons), the
// full-screen layout has the darkened scene already and takes the buttons
// over it; then the page's text.
void TForm1::LayMessageWindow() {
  if (!message_window.state.MessageWindowShown) return;
  if (message_window.WindowLayout()) {
    message_window.PasteWindowBackdrop();
  } else {
    quick_buttons.DrawOnScreen();
  }
  message_window.RedrawMessageText();
}

void TForm1::FormCreate() {
  gates.QuitRequested = false;
  platform.SetCaption("起動中");
  StartupRoutine();
  platform.SetCaption(SjisToUtf8(definition.Title));
}

void TForm1::ShowDataMissing() {
  ShowMessageBox(kDataMissing, "Error!", MessageKind::Error);
  gates.QuitRequested = true;
}

void TForm1::StartupRoutine() {
  ReadGameFiles();
  surfaces.Create();
  platform.FillWindow(Rect{0, 0, kScreenWidth, kScreenHeight}, 0x000000);
  ReadPictureArchives();
  CreateTextSurfaces();
  ResetStoryState();
  ReadGameData();
}

// The variables the start-up owns, the script archives, the game's
// definition and the settings.
void TForm1::ReadGameFiles() {
  random.Seed(static_cast<uint32_t>(std::time(nullptr)));
  for (int i = 0; i < 200; ++i) vars.S[i] = 0;
  scene.ResetSpritePositions();

  // The archives are read from the game folder; nothing changes the
  // process's current folder. A restart reads the folder anew.
  game_names.Forget();
  if (!std::filesystem::exists(game_names.Find(options.game_dir, "qz_data.tlw"))) ShowDataMissing();
  archives.ReadScriptIndexes(options.game_dir, game_names);
  if (options.script_key.empty()) script_key = ChooseScriptKey(archives, settings_store);
  ReadGameDefinition(scripts, archives, script_key.key, layout, definition);
  ReadStartupSettings();
  ReportScriptKey();
}

// A key found in the scripts is remembered under the game's id, known only
// now that the definition is read, so that later starts need no search.
void TForm1::ReportScriptKey() {
  if (script_key.source == ScriptKeySource::kNotFound && archives.data.Count > 0) {
    std::fprintf(stderr, "tallow: no script key makes this game's scripts readable; trying the built-in one\n");
  }
  if (script_key.source != ScriptKeySource::kRecovered) return;
  std::fprintf(stderr, "tallow: this game's scripts use the key \"%s\"; remembered for its later starts\n",
               script_key.key.c_str());
  RememberScriptKey(settings_store, definition, script_key.key);
}

void TForm1::ReadPictureArchives() {
  archives.ReadDataIndexes(options.game_dir, settings.CDDir, FolderRules(layout),
                           [this](const std::string& path) { return platform.IsOpticalDrive(path); }, game_names);
  if (!archives.FirstPictureArchiveFound()) ShowDataMissing();
}

// The interpreter, the variables, the menus and the page before the first
// line of "main".
void TForm1::ResetStoryState() {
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

  backlog.Clear();
  vars.S[0] = 3;
  vars.S[5] = 0;
  vars.S[8] = 8;
  menus = MenuSet();
  UpdateMenus();
  vars.S[20] = 250;
  vars.S[21] = 550;
  vars.S[27] = 5;
  vars.S[32] = 520;
  vars.S[33] = 30;
  vars.S[37] = 0xFFFFFF;

  ClearSpeakerName();
  message_window.state.MessageWindowShown = false;
  for (int i = 160; i <= 163; ++i) vars.S[i] = 0;
  gates.ConfirmPanelKind = 0;
  gates.BacklogOpen = false;
  page_history.Clear();
  gates.EffectRunning = false;
  gates.EffectAbort = 0;

  vars.StringVars = {};
  vars.SetString(0, settings.PlayerName);
  vars.SetString(1, settings.PlayerName2);
  vars.S[31] = 0;

  gates.FirstPassPending = true;
}

// The saves' system data and the definitions the screens read at start-up.
void TForm1::ReadGameData() {
  // A game without its data has nothing to keep.
  play.ReservedBlock.fill(0);
  if (!gates.QuitRequested) saves.Startup();

  recollection.ReadDefinition();
  gallery.ReadStartupLists(gallery_host.ViewDefinitionLines());
  tree_host.LoadDefinition();
  scene.ReadDefinitions(scripts, script_key.key, options.debug_out_dir);
  day_indicator.Load(archives, 1);
  ReadMapDefinition();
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
  platform.SetScaleFilter(ScaleFilterFromSetting(settings.ScaleFilter));
  screen_mode.PlaceStartWindow(screen_w, screen_h);
  ApplyDerivedSettings();
}

// The glyph cache and the system pictures of the message window, the quick
// buttons and the yes/no panel (the choices read theirs on first use). The
// private character comes from "sys_gaiji"; the other pictures are loaded by
// their owners.
void TForm1::CreateTextSurfaces() {
  Surface gaiji;
  LoadPicture(archives, "sys_gaiji", gaiji);
  glyphs.CreateGlyphRenderer(gaiji);
  LoadSystemPictures();
}

void TForm1::LoadSystemPictures() {
  quick_buttons.LoadPictures(archives);
  message_window.CreateMessageWindow(archives);
  choices.ForgetPictures();
  confirm_panel.LoadPictures(archives);
}

void TForm1::ApplyDerivedSettings() {
  vars.S[6] = PlayerChangedNames(settings, definition) ? 1 : 0;
  vars.S[50] = settings.DatePanel;
  vars.S[51] = settings.TXWStyle;
  vars.S[100] = settings.Clear;
  reading.ApplyVoiceSettings();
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
  interpreter.SetCurrentScriptName("main");
  if (!LoadScript("main", 1)) std::fprintf(stderr, "tallow: the game has no script \"main\"\n");
  sound.InitSound();
}

bool TForm1::LoadScript(std::string_view name, int mode) {
  const std::string upper = UpperCaseName(name);
  interpreter.DropInsertedText();
  unlocks.MarkGalleryScene(upper, vars);
  if (!scripts.Load(archives, name, mode, script_key.key)) return false;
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
  saves.UpdateGlobalData(false);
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
  staff_roll.Pause(true);
  const MessageAnswer answer = ShowMessageBox(kQuitQuestion, "確認", MessageKind::OkCancel);
  if (answer == MessageAnswer::Ok) {
    gates.EffectAbort = 1;
    staff_roll.Abort();
  } else {
    can_close = false;
  }
  staff_roll.Pause(false);
  // The text roll ends on any close request, whatever the answer.
  if (gates.GameMode == kModeTextRoll) text_roll.Abort();
  frame_loop.PBPaint();
  interpreter.state.ScriptRunning = was_running;
  return can_close;
}

void TForm1::FormActivate(bool active) {
  gates.WindowActive = active;
  if (!active) input.ForgetHeldKeys();
  sound.ApplyVolumes();
}

void TForm1::FormDestroy() {
  screen_mode.StoreWindowPlace();
  sound.StopMusicStream();
  if (screen_mode.FullScreenActive) screen_mode.LeaveFullScreen();
  WriteCountedScriptErrors();
}

// The run time is over or a signal asked the process to end: no question,
// but the system data is kept as a granted close keeps it.
void TForm1::HostShutdown() {
  if (!closed_) saves.UpdateGlobalData(false);
  FormDestroy();
  closed_ = true;
}

void TForm1::UpdateMenus() {
  MenuConditions conditions;
  conditions.locked = gates.MenusLocked;
  conditions.lock_level = vars.S[0];
  conditions.saving_allowed = vars.S[28] != 0;
  conditions.effect_animation = EffectAnimationActive();
  ApplyMenuEnabling(menus, conditions);
  platform.SetMenuBar(menus.main);
}

void TForm1::ReportScriptError(std::string_view message) {
  const InterpreterState& st = interpreter.state;
  const std::string_view script = FieldText(st.CurrentScriptName);
  if (script.empty()) {
    // Before the first script: no line to name or to count by.
    std::fprintf(stderr, "tallow: %.*s\n", static_cast<int>(message.size()), message.data());
    return;
  }
  const LineDiagnostics::Verdict verdict =
      script_diagnostics_.Report(script, st.LineStartPos, message, platform.TickCount());
  if (verdict.count != 0) {
    std::fprintf(stderr, "tallow: %llu more problems (script %s, line at byte %d)\n",
                 static_cast<unsigned long long>(verdict.count), SjisToUtf8(script).c_str(), st.LineStartPos);
  }
  if (!verdict.first) return;
  std::fprintf(stderr, "tallow: %s (script %s, line at byte %d): %s\n", std::string(message).c_str(),
               SjisToUtf8(script).c_str(), st.LineStartPos, SjisToUtf8(st.LineBuffer.data()).c_str());
}

void TForm1::WriteCountedScriptErrors() {
  for (const LineDiagnostics::Count& c : script_diagnostics_.TakeCounts()) {
    const std::string where = c.script.empty() ? std::string("further script lines")
                                               : "script " + SjisToUtf8(c.script) + ", line at byte " +
                                                     std::to_string(c.line_start);
    std::fprintf(stderr, "tallow: %llu more problems (%s)\n", static_cast<unsigned long long>(c.count),
                 where.c_str());
  }
}

// A click (or auto mode, or skipping) ends the wait: a page end starts a new
// page, a plain click wait takes its icon away, a selection ends.
void TForm1::EndClickWait() {
  InterpreterState& st = interpreter.state;
  if (st.WaitKind == 1 || st.WaitKind == 4 || st.WaitKind == 5) message_window.StartNewPage();
  if (st.WaitKind == 2) message_window.EraseClickWait();
  if (st.WaitKind == 3) {
    EndSelection();
    st.InteractionMode = 0;
  }
  st.WaitKind = 0;
}

void TForm1::RefreshAfterFastSkip() {
  message_window.InvalidateBackdrop();
  scene.ComposeScreen();
  frame_loop.PBPaint();
}

// --- script host -----------------------------------------------------------

int TForm1::ExecuteCommand(int opcode, std::span<char> line) { return tallow::ExecuteCommand(*this, opcode, line); }

void TForm1::NextRow(bool to_column_zero) {
  if (to_column_zero) message_window.state.TextColumn = 0;
  ++message_window.state.TextRow;
}

void TForm1::HomeTextCursor() {
  message_window.state.TextColumn = 0;
  message_window.state.TextRow = 0;
}

void TForm1::ShowSpeakerName(std::string_view name) {
  message_window.state.grid.SetName(name);
  message_window.DrawNamePlate(name);
  reading.SpeakerName(name);
}

// Ruby is text like any other: nothing is drawn in the skip state that draws nothing.
void TForm1::DrawRuby(std::string_view ruby) {
  if (interpreter.state.SkipState == kSkipDrawsNothing) return;
  message_window.DrawRuby(ruby);
}

void TForm1::CommitBacklogLine() {
  backlog.Commit();
  reading.CommitLine();
  vars.S[kContinuationRowVar] = 0;
}

// The page goes into the history; a provisional page ("=") gives its slot
// back, so that the page's real end records over it.
void TForm1::RecordPageSnapshot(bool provisional) {
  constexpr int kFirstPoint = 80;
  std::array<int32_t, 2 * kSpritePointCount> points{};
  std::copy_n(vars.S.begin() + kFirstPoint, points.size(), points.begin());
  page_history.Record(message_window.state.grid, scene.BackgroundName, scene.sprites.text,
                      vars.S[kFullScreenLayoutVar], points);
  vars.S[39] = 0;
  ++page_history.counter;
  if (!provisional) return;
  --page_history.counter;
  vars.S[39] = 1;
}

// A close asked for during the tag's transition gets its question as during
// the `gra` command's; the text goes on after it.
void TForm1::PictureTag(std::string_view argument) {
  scene.PictureCommand(argument, false);
  PictureAbortCheck(*this);
}

// The tag's voice is the page's as a `cv` line's is (a page rewind plays it
// again), but it stays out of the backlog: the text line goes on around it.
void TForm1::VoiceTag(std::string_view name) {
  AddPageVoice(name);
  sound.PlayVoice(name, interpreter.state.SkipState != 0);
}

void TForm1::AddPageVoice(std::string_view name) {
  reading.VoiceForLine();
  if (page_history.AddVoice(name)) return;
  ReportScriptError("the page's voice list is full; the voice is not kept with the page");
}

std::optional<std::string> TForm1::GameFolderFile(std::string_view sjis_name, std::string& error) {
  return FindGameFolderFile(options.game_dir, SjisToUtf8(sjis_name), game_names, error);
}

void TForm1::RecordVoice(std::string_view name) {
  AddPageVoice(name);
  std::string line(1, kVoiceLineMark);
  line += name;
  backlog.Append(line);
  CommitBacklogLine();
}

// --- backlog host -------------------------------------------------------------

void TForm1::PlayBacklogOpenSound() {
  sound.PlayInterfaceSound(InterfaceSound::BacklogOpen, interpreter.state.SkipState != 0);
}

void TForm1::BacklogShown(bool open) {
  gates.BacklogOpen = open;
  gates.MenusLocked = open;
  UpdateMenus();
  if (open) return;
  vars.S[65] = 0;
  RedrawQuickButtons();
}

void TForm1::PageViewShown(bool open) {
  gates.MenusLocked = open;
  UpdateMenus();
}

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
