// The engine object: owns every piece of engine state for the life of the
// process, one member per subsystem, and receives the window's events.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "audio/sound_system.h"
#include "engine/choices.h"
#include "engine/config_screen_host.h"
#include "engine/engine_options.h"
#include "engine/frame_loop.h"
#include "engine/gallery_engine_host.h"
#include "engine/game_screen_hosts.h"
#include "engine/gate_flags.h"
#include "engine/input_router.h"
#include "engine/main_menu.h"
#include "engine/movie_player.h"
#include "engine/panel_hosts.h"
#include "engine/player_dialog_hosts.h"
#include "engine/quick_button_host.h"
#include "engine/reading_aids.h"
#include "engine/recollection_host.h"
#include "engine/save_games.h"
#include "engine/save_slot_shelf.h"
#include "engine/screen_mode.h"
#include "engine/staff_roll_host.h"
#include "engine/storage_notices.h"
#include "engine/tree_engine_host.h"
#include "engine/web_address.h"
#include "graphics/day_indicator.h"
#include "graphics/frame_effects.h"
#include "graphics/scene.h"
#include "graphics/surface_set.h"
#include "graphics/transitions.h"
#include "platform/glyph_service.h"
#include "platform/glyph_service_source.h"
#include "platform/platform.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/script_store.h"
#include "resources/settings.h"
#include "resources/script_key_choice.h"
#include "resources/settings_store.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/line_diagnostics.h"
#include "script/play_state.h"
#include "script/random.h"
#include "script/variables.h"
#include "screens/config_screen.h"
#include "screens/confirm_panel.h"
#include "screens/dialog.h"
#include "screens/gallery_viewer.h"
#include "screens/map_screen.h"
#include "screens/name_entry_dialog.h"
#include "screens/plug_screen.h"
#include "screens/quick_buttons.h"
#include "screens/save_load_dialog.h"
#include "screens/scene_unlocks.h"
#include "screens/selection_tree.h"
#include "screens/settings_dialog.h"
#include "screens/staff_roll.h"
#include "screens/text_roll.h"
#include "screens/timed_message.h"
#include "text/backlog.h"
#include "text/backlog_host.h"
#include "text/backlog_viewer.h"
#include "text/glyph_renderer.h"
#include "text/glyph_source.h"
#include "text/message_window.h"
#include "text/message_window_host.h"
#include "text/page_history.h"
#include "text/page_history_view.h"

namespace tallow {

class TForm1 final : public WindowEvents, private ScriptHost, private MessageWindowHost, private BacklogHost {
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
  /// Ends the click wait as a left click does: a page end starts a new page,
  /// a plain click wait takes its icon away, a selection ends.
  void EndClickWait();
  /// Reports a script error or warning on standard error, naming the line:
  /// the problems of the interpreter and the commands all come here. Each
  /// script line writes each of its problems once; the repeats are counted
  /// and the count written every few seconds and when the engine ends
  /// (LineDiagnostics).
  void ReportScriptError(std::string_view message);
  /// Opens the log viewer (while S028 allows it).
  void OpenLog() { backlog_viewer.OpenLog(); }
  /// The `cv` command's record of a voice: the name goes into the page's
  /// voice list and, as "@" and the name, into a backlog line of its own.
  void RecordVoice(std::string_view name);
  /// Appends `name` to the page's voice list (a full list is reported).
  void AddPageVoice(std::string_view name);
  /// The path of the game folder's regular file that a script names (Shift-JIS,
  /// "\" between folders, any case), or none with `error` saying why: a name
  /// that leads out of the folder, a missing file, or one that is not a
  /// regular file (a FIFO, a folder, a link to a device). The name is made
  /// UTF-8 before its "\" are read: in Shift-JIS 0x5C may be a trail byte.
  std::optional<std::string> GameFolderFile(std::string_view sjis_name, std::string& error);
  /// The setting `Delay` 0: text types out character by character.
  bool CharByCharText() const override { return settings.Delay == 0; }
  /// After a fast skip the screen is composed again and shown.
  void RefreshAfterFastSkip();

  /// The save/load list dialog in its load or save mode: the script stops
  /// while it is shown (its running state is given back when it closes).
  /// Nothing happens while a dialog is already shown.
  void OpenLoadScreen();
  void OpenSaveScreen();
  /// Once a pass: carries out the save or load the list dialog asks for and
  /// takes the dialog away when it is done or closed.
  void SaveLoadDialogStep();
  /// The settings dialog, modal: the story waits while it is shown (the
  /// frame loop holds it); once it closes `ApplyDialogSettings` runs.
  /// Nothing happens while a dialog is already shown.
  void OpenSettingsDialog();
  /// After the settings dialog: a changed font or tint renders the glyphs,
  /// the window picture and the page again; Delay and GMode are read back
  /// from the store, and a screen mode the player chose is carried out.
  void ApplyDialogSettings();
  /// A changed font, tint or high contrast: the glyphs, the window picture
  /// and the page are drawn again.
  void RedrawTextLook();
  /// Once a pass: takes the settings dialog or name entry away once it has
  /// closed and finishes what opened it.
  void PlayerDialogStep();
  /// The modal dialog on show (nullptr: none); the platform shows it.
  void ShowDialog(Dialog* dialog);
  Dialog* ShownDialog() const { return shown_dialog_; }

  // Where the commands, keys and menus reach the screens and panels; each
  // forwards to the member that owns the screen.
  /// The config screen (`config`, the settings menu item, the C key), or the settings dialog
  /// when the game names no config pictures or CONFIG_MODE is set.
  void OpenConfig();
  /// The plug screen (quick button 11, F3).
  void OpenPlug();
  /// Slot 99 saved with the comment "Quick Save".
  void QuickSave();
  /// Writes slot 1..99 from the engine's state. `silent`: no sound and no
  /// notice (the list dialog gives its own feedback). False when nothing was
  /// written; the previous slot file is then untouched.
  bool SaveGame(int slot, bool silent);
  /// Restores slot 1..99. False, with the game going on as it was, when the
  /// slot is missing or its file is refused.
  bool LoadGame(int slot, bool silent);
  /// Writes a Shift-JIS comment (cut to 30 bytes) into a slot's header.
  bool WriteSlotComment(int slot, std::string_view sjis);
  /// A notice band over the middle of the window: fades in, holds `ms`
  /// milliseconds, fades out (Shift-JIS text).
  void ShowTimedMessage(std::string_view sjis_text, int ms);
  /// A modal message box (texts UTF-8), read out first when self-voicing is on.
  MessageAnswer ShowMessageBox(std::string_view text, std::string_view caption, MessageKind kind);
  /// Shows, once a pass while nothing else holds the window, the notices of
  /// data that could not be stored (the settings file is checked here).
  void ShowStorageNotices();
  /// Runs the title script afresh (the yes answer of the title question).
  void ReturnToTitle();
  /// Starts the game afresh from "main" in the running engine, as a new
  /// start of the program would: the screens, lists, dialogs, movie and
  /// sounds end, every variable starts over, and the archives, the game's
  /// definition, the settings and the saves' system data are read again.
  /// The window, the glyph cache and the font of the first start are kept.
  /// For hosts that play many games in one process (the interpreter's fuzz
  /// target); the story begins at the next pass, as after `FormCreate`.
  void RestartGame();
  /// The yes/no panel with its question (UTF-8) and kind (1 quick load,
  /// 3 title); ignored while a panel is up.
  void ShowConfirmPanel(std::string_view question, int kind);
  /// Closes the yes/no panel without acting on it and without restoring the
  /// picture it covers (the next-click rule S056 = 56).
  void DismissConfirmPanel();
  /// Leaves a gallery or recollection replay; `next_scene` goes on to the next.
  void EndReplay(bool next_scene);
  /// The pointer while the panel is up: a move lights a button, a press answers.
  void ConfirmPanelMouse(MouseAction action, MouseButton button, int x, int y);
  /// The pointer while the config screen is open: moves, presses and releases; a right
  /// press leaves the screen.
  void ConfigScreenMouse(MouseAction action, MouseButton button, int x, int y);
  /// The rolls, map, gallery, recollection and plug screens (`GameMode` 3..10).
  void ModeScreenMouse(MouseAction action, MouseButton button, int x, int y);
  /// Choices, click maps and the selection tree (`InteractionMode` non-zero).
  void InteractionMouse(MouseAction action, MouseButton button, int x, int y);
  /// The Up and Down keys over a choice.
  void ChoiceCursorKey(bool up);
  /// Ends a selection (wait kind 3).
  void EndSelection();
  /// Draws the quick buttons again (`DrawQuickButtons` 1).
  void RedrawQuickButtons();
  /// The pointer moved over the picture: the quick buttons' hover.
  void QuickButtonHover(int x, int y);
  /// Offers a click to the quick buttons; true when one took it.
  bool QuickButtonClick(int x, int y);
  /// The function key Fn (1..12).
  void QuickButtonKey(int n);
  /// The end of a gallery replay (`exit`, `end` and `vend` with SceneOrigin 1).
  void ReturnToViewer();
  /// Ends a recollection scene; `finish` ends the whole queue.
  void ReturnFromScene(bool finish);
  /// The name-entry dialog (modal): changes string variables 0 and 1.
  void EnterNames();
  /// `seltree` n: the selection tree of level n.
  void OpenSelectionTree(int level);
  /// Takes the selection tree down without a call (`InteractionMode` 0).
  void CloseSelectionTree();
  void OpenRecollection();
  /// The gallery viewer with the `viewer` command's argument.
  void OpenViewer(std::string_view argument);
  /// The map screen with the `map` command's argument.
  void OpenMap(std::string_view argument);
  /// The day picture of S110 into `screen` at (15, 15), while S004 is set
  /// and no replay runs (the stage's composition and the map call it).
  void DrawDayIndicator(Surface& screen);
  /// Start-up: the map's places from "mapctrl" (none when it is missing).
  void ReadMapDefinition();
  /// The roll script named by the `roll` command.
  void RunRollScript(std::string_view name);
  /// The text staff roll (`sroll`).
  void RunTextRoll();
  /// Merges the system data file into memory and writes it back, with the
  /// global variables and the recollection file. `take_count` once at
  /// start-up: the sprite-show count comes from the file.
  void UpdateGlobalData(bool take_count = false);
  /// The sprite-motion state back to its start (`gameinit`).
  void ResetSpriteMotion();
  /// Whether a frame-effect animation runs.
  bool EffectAnimationActive() const { return frame_effects.FrameAnimationActive(); }

  // WindowEvents
  void PBMouseMove(int x, int y) override { input.PBMouseMove(x, y); }
  // A press of any kind silences the self-voicing first (the player moves on).
  void PBMouseDown(MouseButton button, int x, int y) override {
    reading.Interrupt();
    input.PBMouseDown(button, x, y);
  }
  void PBMouseUp(MouseButton button, int x, int y) override { input.PBMouseUp(button, x, y); }
  void FormMouseWheel(int delta) override {
    reading.Interrupt();
    input.FormMouseWheel(delta);
  }
  void FormKeyDown(Key key) override {
    reading.Interrupt();
    input.FormKeyDown(key);
  }
  void FormKeyUp(Key key) override { input.FormKeyUp(key); }
  void FormKeyPress(char ch) override {
    reading.Interrupt();
    input.FormKeyPress(ch);
  }
  void Timer1Timer() override { frame_loop.Timer1Timer(); }
  QuietTicks Timer1Quiet() override { return frame_loop.Timer1Quiet(); }
  void Timer1Skip(uint32_t ticks) override { frame_loop.Timer1Skip(ticks); }
  void PBPaint() override { frame_loop.PBPaint(); }
  void CloseRequested() override { Close(); }
  void FormResize() override { screen_mode.DropToWindowMode(); }
  void FullScreenKey() override { screen_mode.ToggleFullScreen(); }
  void MenuClick(int id) override {
    reading.Interrupt();
    input.MenuClick(id);
  }
  void FormActivate(bool active) override;

  /// One idle pass.
  void AppIdle() { frame_loop.AppIdle(); }

  // The subsystems, one member each.
  Platform& platform;
  const EngineOptions options;
  /// The key the scripts are read with: the one given, else chosen at start-up (ChooseScriptKey).
  ScriptKeyChoice script_key{options.script_key, ScriptKeySource::kGiven};
  ArchiveSet archives;
  /// The game folder's names as they are spelled on disk, each folder read once.
  FolderNames game_names;
  ScriptStore scripts;
  LayoutParams layout;
  GameDefinition definition;
  SettingsStore settings_store;
  Settings settings;
  Variables vars;
  PlayState play;
  ScriptRandom random;
  ExpressionContext expressions;
  SoundSystem sound;
  Interpreter interpreter;
  GateFlags gates;
  SceneUnlocks unlocks;
  SurfaceSet surfaces;
  Transitions transitions;
  Scene scene;
  FrameEffects frame_effects;
  GlyphService glyph_service;
  GlyphServiceSource glyph_source;
  GlyphRenderer glyphs;
  MessageWindow message_window;
  BacklogBuffer backlog;
  PageHistory page_history;
  BacklogViewer backlog_viewer;
  PageHistoryView page_view;
  MenuSet menus;
  ScreenMode screen_mode;
  FrameLoop frame_loop;
  InputRouter input;
  Choices choices;
  ConfirmPanelEngineHost confirm_panel_host{*this};
  TimedMessageEngineHost timed_message_host{*this};
  QuickButtonsEngineHost quick_button_host{*this};
  ConfirmPanel confirm_panel;
  TimedMessage timed_message;
  QuickButtons quick_buttons;
  ConfigScreenEngineHost config_screen_host{*this};
  ConfigScreen config_screen;
  SaveGames saves;
  SaveSlotShelf slot_shelf;
  SaveLoadDialog save_load_dialog;
  WebOpenPacer web_pacer;
  SettingsDialogEngineHost settings_dialog_host{*this};
  NameEntryEngineHost name_entry_host{*this};
  SettingsDialog settings_dialog{settings_dialog_host};
  NameEntryDialog name_entry_dialog{name_entry_host};
  StaffRollEngineHost roll_host{*this};
  StaffRoll staff_roll{surfaces, roll_host};
  TextRoll text_roll{surfaces, roll_host};
  DayIndicator day_indicator;
  MapScreenEngineHost map_host{*this};
  MapScreen map_screen{surfaces, vars, map_host};
  PlugScreenEngineHost plug_host{*this};
  PlugScreen plug_screen{surfaces, vars, plug_host};
  Recollection recollection{*this};
  GalleryViewerEngineHost gallery_host{*this};
  GalleryViewer gallery;
  SelectionTreeEngineHost tree_host{*this};
  SelectionTree selection_tree;
  MoviePlayer movie{*this, options.module_dirs};
  StorageNotices storage_notices;
  ReadingAids reading{*this};

 private:
  // ScriptHost
  int ExecuteCommand(int opcode, std::span<char> line) override;
  void PutChar(std::string_view bytes, int width) override { message_window.PutChar(bytes, width); }
  void StartNewPage() override { message_window.StartNewPage(); }
  void ComputeAutoWait() override { message_window.ComputeAutoWait(); }
  void NextRow(bool to_column_zero) override;
  void HomeTextCursor() override;
  bool MessageWindowShown() const override { return message_window.state.MessageWindowShown; }
  void ShowSpeakerName(std::string_view name) override;
  void DrawRuby(std::string_view ruby) override;
  void ColourTag(int index) override { message_window.ColourTag(index); }
  void SetWideAdvance(bool on) override { message_window.state.WideAdvance = on; }
  void AppendBacklog(std::string_view bytes) override {
    backlog.Append(bytes);
    reading.Append(bytes);
  }
  void CommitBacklogLine() override;
  void RecordPageSnapshot(bool provisional) override;
  void PictureTag(std::string_view argument) override;
  void BackgroundTag(std::string_view argument) override { scene.BackgroundCommand(argument); }
  void RemoveSpritesTag(std::string_view argument) override { scene.RemoveSprites(argument); }
  void VoiceTag(std::string_view name) override;
  void Warn(std::string_view message) override { ReportScriptError(message); }
  bool QuitPending() override { return closed_ || gates.QuitRequested || platform.HostQuit(); }
  uint32_t InstantSceneChanges() override { return transitions.InstantShows(); }

  // MessageWindowHost
  int GameMode() const override { return gates.GameMode; }
  void ComposeScreen() override { scene.ComposeScreen(); }
  void DrawQuickButtonsOnBackdrop(Surface& backdrop, bool save_areas) override {
    quick_buttons.DrawOnBackdrop(backdrop, save_areas);
  }
  void DrawQuickButtons() override { quick_buttons.DrawOnScreen(); }
  void BeginFade() override;
  int PresentFadeFrame(const Surface& frame, int delay_ms) override;
  void EndFade() override;
  void Repaint() override { frame_loop.PBPaint(); }
  void ClearSpeakerName() override { interpreter.state.NameBuffer.fill('\0'); }
  int EffectFrameCount() const override { return frame_effects.Frames().count; }
  Surface* EffectFrame(int i) override { return &frame_effects.Frames().slots.at(i).frame; }
  Surface* EffectFrameWindowArea(int i) override { return &frame_effects.Frames().slots.at(i).window_area; }
  int ShownEffectFrame() const override { return frame_effects.Frames().shown; }

  // BacklogHost
  void PlayBacklogOpenSound() override;
  void PlayVoiceByName(std::string_view name) override { sound.PlaySoundByName(name); }
  void BacklogShown(bool open) override;
  void PageViewShown(bool open) override;

  /// The parts of the start-up, in their order: the script archives, the
  /// game's definition and the settings; the picture and sound archives;
  /// the story's state before "main"; the system data and the definitions
  /// of the screens.
  void ReadGameFiles();
  /// Says on stderr when no key fits the scripts, and remembers a recovered one.
  void ReportScriptKey();
  void ReadPictureArchives();
  void ResetStoryState();
  void ReadGameData();
  void ReadStartupSettings();
  void ShowDataMissing();
  void ApplyDerivedSettings();
  SceneHooks MakeSceneHooks();
  FrameEffectHooks MakeFrameEffectHooks();
  /// The message window, its quick buttons and its text over a composed
  /// screen, while the window is shown.
  void LayMessageWindow();
  void CreateTextSurfaces();
  /// The system pictures of the message window, the quick buttons and the
  /// yes/no panel; the choices read theirs when a list first needs them.
  void LoadSystemPictures();
  /// What the return to the title and a restart share: effects, music,
  /// replay and open lists end, the menus come back and the message window
  /// closes.
  void PutStoryAside();
  /// Every screen, panel, dialog, movie and sound that may be open ends.
  void EndOpenScreens();

  void OpenSaveLoadDialog(SaveLoadMode mode);
  /// After name entry: S006 from the names in use, and the presentation
  /// that `setname` held is released.
  void FinishNameEntry();

  /// Writes the problems that ReportScriptError only counted so far.
  void WriteCountedScriptErrors();

  bool closed_ = false;
  /// Lets each script line report each problem once, then only counts.
  LineDiagnostics script_diagnostics_;
  Dialog* shown_dialog_ = nullptr;
  /// ScriptRunning as it was when the list dialog opened.
  bool script_running_before_dialog_ = false;
};

}  // namespace tallow
