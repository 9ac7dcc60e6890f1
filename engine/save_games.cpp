/*
 * Gathers the engine's state into a fixed-size slot image and writes it through SaveFiles. On load
 * it reads, decodes and checks the whole image against this game's scripts before any state
 * changes, then puts it back in three steps: variables, snapshot words, texts. Next to the slots,
 * the global data (E flags, CG-seen and recollection flags, read marks, sprite-show count) is
 * gathered from memory, merged with save0.dat, scattered back and rewritten only when it differs;
 * the GV values and kaiso.dat are written the same way, only on change. Startup must run first: it
 * creates files_, and saving, loading and updating return early without it.
 */
#include "engine/save_games.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "audio/sound_names.h"
#include "engine/tform1.h"
#include "platform/text_codec.h"
#include "resources/fixed_text.h"
#include "resources/name_case.h"

namespace tallow {

namespace {

// Only the first 200 S variables go into a slot; on load the higher ones keep the values they had
// in memory.
constexpr int kSavedSystemVars = 200;
// Only saves to slots up to this number become the settings' LastSaveSlot; a save to slot 75
// leaves the remembered slot as it was.
constexpr int kLastSlotRemembered = 60;
// SaveGame plays its sound for these slots unless silent; LoadGame plays its sound for them even
// when silent.
constexpr int kLastSlotWithSound = 20;
// The transition handed to ShowScene when a loaded game that is not on the map shows its stage.
constexpr int kLoadTransition = 10;
constexpr int kResumeMarkVar = 25;
constexpr int kMusicVar = 5;
constexpr int kAutoLevelVar = 26;
constexpr int kSkipButtonVar = 60;
constexpr int kChoiceResumeVar = 10;
constexpr int kNamesChangedVar = 6;
// Of the global flag block, these leading bytes belong to the CG-seen set; the bytes after them
// are kept in global_flag_spare_.
constexpr size_t kCgSeenBytes = 500;
// Likewise the leading bytes of the recollection block belong to RecollectionFlags, and the rest
// to recollection_spare_.
constexpr size_t kRecollectionFlagBytes = 250;
// "以前のインストールの既読データを引き継ぎますか？" in Shift-JIS: whether to take
// over the read marks and flags of an earlier installation's save0.dat.
constexpr const char* kEarlierDataQuestion =
    "\x88\xC8\x91\x4F\x82\xCC\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x8B\x82\xCC\x8A\xF9\x93\xC7"
    "\x83\x66\x81\x5B\x83\x5E\x82\xF0\x88\xF8\x82\xAB\x8C\x70\x82\xAC\x82\xDC\x82\xB7\x82\xA9\x81\x48";

// Copies as many bytes as both sides hold: a shorter source leaves the tail of the destination as
// it was, a longer one is cut at N.
template <size_t N>
void CopyBits(std::span<const uint8_t> from, std::span<uint8_t, N> to) {
  std::copy_n(from.begin(), std::min(from.size(), N), to.begin());
}

// Decides whether save0.dat must be written again; only these four blocks are compared.
bool SameGlobalData(const GlobalData& a, const GlobalData& b) {
  return a.flags_e == b.flags_e && a.global_flags == b.global_flags && a.recollection_flags == b.recollection_flags &&
         a.read_marks == b.read_marks;
}

bool SameRecollection(const RecollectionData& a, const RecollectionData& b) {
  return a.slots == b.slots && a.names == b.names;
}

// Local time for a slot's description; tm_year counts years from 1900 and tm_mon months from 0,
// hence the two offsets.
SaveTime Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return SaveTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

SaveGames::SaveGames(TForm1& form) : form_(form) {}

void SaveGames::Startup() {
  TForm1& f = form_;
  folder_ = ChooseSaveFolder(f.options.save_dir, f.options.game_dir, f.definition.GameId,
                             SaveFolderEnvironmentFromProcess());
  files_ = std::make_unique<SaveFiles>(folder_);
  files_->RemoveStaleTemporaries();
  // The GV values in the settings count as already stored, so StoreGlobalVariables writes only
  // those that change after start-up.
  stored_gv_ = f.settings.GV;
  gv_stored_ = true;
  if (files_->ReadRecollection(recollection) == SaveFileState::Ok) {
    stored_recollection_ = recollection;
    recollection_stored_ = true;
  } else {
    // With no readable kaiso.dat, recollection_stored_ stays false, so the UpdateGlobalData below
    // writes the empty record and creates the file.
    recollection = RecollectionData{};
  }
  // An earlier installation's file fails our check: the update below keeps
  // it aside and starts from zeros as for any damaged file; what it held is
  // offered to the player before the story starts.
  auto earlier = std::make_unique<GlobalData>();
  // An earlier installation's data is not read at all when a quit has already been requested.
  const bool from_earlier = !f.gates.QuitRequested && files_->ReadEarlierGlobalData(*earlier);
  // True here: the sprite-show count is taken from the data just merged with save0.dat.
  UpdateGlobalData(true);
  if (from_earlier) AskAboutEarlierData(std::move(earlier));
}

void SaveGames::AskAboutEarlierData(std::unique_ptr<GlobalData> earlier) {
  TForm1& f = form_;
  // Only one dialog is shown at a time; with another one up, `earlier` is destroyed on return and
  // never offered.
  if (f.ShownDialog()) return;
  earlier_data_ = std::move(earlier);
  earlier_data_question.Open(kEarlierDataQuestion, "確認");
  f.ShowDialog(&earlier_data_question);
}

void SaveGames::EarlierDataStep() {
  TForm1& f = form_;
  if (!earlier_data_) return;
  // The dialog may have been taken down by something else, such as a restart; then only the answer
  // is consulted.
  const bool shown = f.ShownDialog() == &earlier_data_question;
  // A question taken down unanswered (a restart) counts as no.
  if (shown && earlier_data_question.IsOpen()) return;
  if (shown) f.ShowDialog(nullptr);
  // The data is moved out before the answer is read, so it is handled once, whatever the answer.
  const std::unique_ptr<GlobalData> earlier = std::move(earlier_data_);
  if (earlier_data_question.TakeAnswer() != true) return;
  GlobalData memory;
  GatherGlobalData(memory);
  MergeGlobalData(*earlier, memory);
  // As a start-up read takes it: the count the earlier installation reached.
  f.scene.SpriteShowCount = SpriteShowCount(memory);
  ScatterGlobalData(memory);
  // Writes the merged blocks back to save0.dat, merging once more with the file as it stands.
  UpdateGlobalData(false);
}

void SaveGames::SetWriteOptions(const AtomicWriteOptions& options) {
  // Before Startup has created the files there is nothing to replace, and the options are not
  // kept.
  if (files_) files_ = std::make_unique<SaveFiles>(folder_, options);
}

// --- Saving -------------------------------------------------------------------

bool SaveGames::SaveGame(int slot, bool silent) {
  TForm1& f = form_;
  if (slot < kFirstSlot || slot > kLastSlot || !files_) return false;
  // The busy counter is raised for the whole save and lowered on both the failing and the
  // succeeding path.
  ++f.gates.PresentationBusy;
  if (!silent && slot <= kLastSlotWithSound) f.sound.PlaySoundByName("SSE05");
  auto image = std::make_unique<SaveSlot>();
  BuildSlot(*image);
  // The slot is encoded in full into this buffer before anything is written to disk.
  std::vector<uint8_t> bytes(kSlotFileBytes);
  EncodeSaveSlot(*image, std::span<uint8_t, kSlotFileBytes>(bytes.data(), kSlotFileBytes));
  if (!files_->WriteSlot(slot, bytes)) {
    --f.gates.PresentationBusy;
    TellSaveFailed(silent);
    return false;
  }
  // Each successful save also merges and stores the global data, GV values and kaiso.dat.
  UpdateGlobalData(false);
  if (!silent) f.ShowTimedMessage(Utf8ToSjis("セーブしました"), 500);
  --f.gates.PresentationBusy;
  if (slot <= kLastSlotRemembered && f.settings.LastSaveSlot != slot) {
    f.settings.LastSaveSlot = slot;
    f.settings_store.WriteSettingInt("LastSaveSlot", slot);
  }
  return true;
}

// A save that did not happen must not look like one that did.
void SaveGames::TellSaveFailed(bool silent) {
  TForm1& f = form_;
  // A save that shows notices reports its failure the same way; a silent one shows an error box
  // instead.
  if (!silent) {
    f.ShowTimedMessage(Utf8ToSjis("セーブできませんでした"), kStorageNoticeMs);
    return;
  }
  f.ShowMessageBox("セーブできませんでした", "Error!", MessageKind::Error);
}

void SaveGames::QuickSave() {
  if (!SaveGame(kQuickSaveSlot, false)) return;
  // The comment is written only when the save itself succeeded.
  files_->WriteSlotComment(kQuickSaveSlot, "Quick Save");
}

void SaveGames::BuildSlot(SaveSlot& s) const {
  const TForm1& f = form_;
  const InterpreterState& st = f.interpreter.state;
  const MessageState& window = f.message_window.state;
  const bool from_map = f.gates.GameMode == kModeMap;

  s.description = MakeSaveDescription(Now(), FieldText(f.play.SaveTitle), from_map);
  s.comment.fill('\0');
  CopyBits(f.vars.F.bytes(), std::span<uint8_t, 128>(s.flags_f));
  s.reserved = f.play.ReservedBlock;
  s.v = f.vars.V;
  std::copy_n(f.vars.S.begin(), kSavedSystemVars, s.s.begin());
  CopyBits(f.play.ReadMarks.bytes(), std::span<uint8_t, 10240>(s.read_marks));
  CopyBits(f.vars.T.bytes(), std::span<uint8_t, 1250>(s.flags_t));

  namespace w = snapshot_word;
  auto& words = s.snapshot;
  words.fill(0);
  words[w::kCallDepth] = st.CallDepth;
  for (int i = 0; i < kSavedCallFrames; ++i) words[w::kReturnPos + i] = st.CallStack[i].return_pos;
  words[w::kMessageWindowShown] = window.MessageWindowShown ? 1 : 0;
  words[w::kPauseTimer] = st.PauseTimer;
  words[w::kCharDelay] = st.CharDelay;
  words[w::kWaitKind] = st.WaitKind;
  // A slot saved on the map records mode 0 and, below, the start of its line, so the `map` line
  // runs again when the slot is loaded.
  words[w::kGameMode] = from_map ? 0 : f.gates.GameMode;
  words[w::kFastReveal] = st.FastReveal ? 1 : 0;
  words[w::kInstantLine] = st.InstantLine ? 1 : 0;
  words[w::kTextColumn] = window.TextColumn;
  words[w::kTextRow] = window.TextRow;
  words[w::kWideAdvance] = window.WideAdvance ? 1 : 0;
  words[w::kColourIndex] = window.ColourIndex;
  words[w::kBacklogCount] = f.backlog.count;
  words[w::kBacklogWriteOffset] = f.backlog.write_offset;
  words[w::kScriptRunning] = st.ScriptRunning ? 1 : 0;
  words[w::kNeedLine] = f.scripts.NeedLine ? 1 : 0;
  words[w::kLineStartPos] = st.LineStartPos;
  // A choice is shown again from its line when the game is loaded.
  int32_t resume = f.scripts.ReadPos;
  // With S10 nonzero the choice resumes there; otherwise at the line start, e.g. S10 = 0 and
  // LineStartPos 1200 give 1200.
  if (st.InteractionMode != 0) resume = f.vars.S[kChoiceResumeVar] != 0 ? f.vars.S[kChoiceResumeVar] : st.LineStartPos;
  if (from_map) resume = st.LineStartPos;
  words[w::kResumePos] = resume;
  words[w::kScriptSize] = f.scripts.story_size;
  words[w::kLinePos] = st.LinePos;
  words[w::kFullScreenLayout] = f.vars.S[kFullScreenLayoutVar];
  words[w::kPageCount] = f.page_history.counter;
  words[w::kNothingToDraw] = window.grid.NothingToDraw ? 1 : 0;

  for (int i = 0; i < kSavedBacklogLines; ++i) s.backlog[i] = f.backlog.slots[i];
  s.line_buffer = st.LineBuffer;

  NameRecord& n = s.names;
  for (int i = 0; i < kSavedCallFrames; ++i) PutFieldText(FieldText(st.CallStack[i].script), n.call_scripts[i]);
  PutFieldText(FieldText(st.CurrentScriptName), n.current_script);
  PutFieldText(FieldText(f.scripts.LoadedScriptName), n.loaded_script);
  PutFieldText(f.scene.BackgroundName, n.background);
  PutFieldText(f.scene.sprites.text, n.sprites);
  PutFieldText(f.scene.OverlayName, n.overlay);
  PutFieldText(FieldText(f.play.RecollectionScript), n.record_script);
  PutFieldText(f.sound.LoopEffectName(), n.loop_effect);
  PutFieldText(f.sound.LastVoiceName(), n.last_voice);
  PutFieldText(FieldText(st.NameBuffer), n.speaker);

  s.strings = f.vars.StringVars;
  s.grid_text = window.grid.text;
  s.grid_colour = window.grid.colour;
  for (int i = 0; i < kSavedPages; ++i) {
    const PageRecord& from = f.page_history.pages[i];
    SavedPage& to = s.pages[i];
    to.grid = from.grid;
    to.layout = from.layout;
    to.x = from.x;
    to.y = from.y;
    to.scene = from.scene;
    to.voices = from.voices;
    to.spare = 0;
  }
  const Surface& screen = f.surfaces.ScreenSurface;
  s.thumbnail.fill(0);
  // With no screen pixels the thumbnail stays all zeros.
  if (!screen.pixels.empty()) {
    MakeThumbnail(std::span<const uint8_t>(screen.pixels.data(), screen.pixels.size()), screen.width, screen.height,
                  screen.Stride(), std::span<uint8_t, kThumbnailBytes>(s.thumbnail));
  }
}

// --- Loading ------------------------------------------------------------------

bool SaveGames::FitsThisGame(const SaveSlot& s, std::string& error) const {
  const TForm1& f = form_;
  const std::string_view loaded = FieldText(s.names.loaded_script);
  const int32_t size = ScriptStore::ScriptSize(f.archives, loaded);
  // A negative size means the archives hold no script of that name.
  if (size < 0) {
    error = "its script \"" + SjisToUtf8(loaded) + "\" is not in this game";
    return false;
  }
  // A position equal to the size is accepted: it points at the script's end.
  if (s.snapshot[snapshot_word::kResumePos] > size || s.snapshot[snapshot_word::kLineStartPos] > size) {
    error = "its read position lies past the end of script \"" + SjisToUtf8(loaded) + "\"";
    return false;
  }
  // The depth comes from the file itself, and only that many call frames are checked.
  const int depth = s.snapshot[snapshot_word::kCallDepth];
  for (int i = 0; i < depth; ++i) {
    const std::string_view caller = FieldText(s.names.call_scripts[i]);
    const int32_t caller_size = ScriptStore::ScriptSize(f.archives, caller);
    if (caller_size < 0) {
      error = "its calling script \"" + SjisToUtf8(caller) + "\" is not in this game";
      return false;
    }
    if (s.snapshot[snapshot_word::kReturnPos + i] > caller_size) {
      error = "a return position lies past the end of script \"" + SjisToUtf8(caller) + "\"";
      return false;
    }
  }
  return true;
}

bool SaveGames::LoadGame(int slot, bool silent) {
  TForm1& f = form_;
  if (slot < kFirstSlot || slot > kLastSlot || !files_ || !files_->SlotExists(slot)) return false;
  // The whole file is read and checked before anything of the game changes.
  std::vector<uint8_t> bytes;
  std::string error;
  auto image = std::make_unique<SaveSlot>();
  // The chain stops at the first step that fails, leaving its reason in `error` for the log line;
  // the game's state has not been touched yet.
  if (!files_->ReadSlot(slot, bytes, error) || !DecodeSaveSlot(bytes, *image, error) || !FitsThisGame(*image, error)) {
    std::fprintf(stderr, "tallow: slot %02d cannot be loaded: %s\n", slot, error.c_str());
    f.ShowMessageBox("このデータはロードできません。", "Error!", MessageKind::Error);
    return false;
  }

  // Sound, auto and skip modes and any interaction stop before the slot's state replaces the
  // running one.
  f.sound.StopAllSlots();
  f.message_window.state.MessageWindowShown = false;
  f.input.LeaveAutoAndSkip(true);
  f.sound.StopLoopEffect();
  f.interpreter.state.InteractionMode = 0;
  ++f.gates.PresentationBusy;
  // Read marks and flags gathered in the game being left are merged into save0.dat before the
  // slot's marks overwrite memory.
  UpdateGlobalData(false);
  f.sound.MusicCommand(0);
  if (slot <= kLastSlotWithSound) f.sound.PlaySoundByName("SSE06");
  if (!silent) f.ShowTimedMessage(Utf8ToSjis("ロードします"), 300);

  ApplySlot(*image);

  const std::string_view loop_effect = FieldText(image->names.loop_effect);
  // The loop effect starts again only if its category is enabled in the SE setting.
  if (!loop_effect.empty() && EffectCategoryEnabled(UpperCaseName(loop_effect), f.settings.SE)) {
    f.sound.PlaySoundByName(loop_effect);
  }
  // ApplySlot may already have brought the counter down, so it is lowered only while it is above
  // zero.
  if (f.gates.PresentationBusy > 0) --f.gates.PresentationBusy;
  // Set after ApplySlot, so G6..G8 take the V values of the loaded slot.
  f.vars.G[6] = f.vars.V[200];
  f.vars.G[7] = f.vars.V[201];
  f.vars.G[8] = f.vars.V[202];
  // The lock level S000 and the saving switch S028 came from the slot: the
  // menus follow them as the keys do.
  f.UpdateMenus();
  f.frame_loop.PBPaint();
  return true;
}

void SaveGames::ApplySlot(const SaveSlot& s) {
  TForm1& f = form_;
  CopyBits(std::span<const uint8_t>(s.flags_f), f.vars.F.bytes());
  f.play.ReservedBlock = s.reserved;
  f.vars.V = s.v;
  std::copy_n(s.s.begin(), kSavedSystemVars, f.vars.S.begin());
  CopyBits(std::span<const uint8_t>(s.read_marks), f.play.ReadMarks.bytes());
  CopyBits(std::span<const uint8_t>(s.flags_t), f.vars.T.bytes());
  // A loaded game never starts in auto mode or skipping.
  f.vars.S[kAutoLevelVar] = 0;
  f.vars.S[kSkipButtonVar] = 0;
  f.input.StopSkip();

  // The snapshot comes first: RestoreTexts clamps the LinePos and resets the backlog offset that
  // RestoreSnapshot has just put back.
  RestoreSnapshot(s);
  RestoreTexts(s);

  // The player's names are the player's, not the saved game's.
  f.vars.SetString(0, f.settings.PlayerName);
  f.vars.SetString(1, f.settings.PlayerName2);
  f.vars.S[kNamesChangedVar] = PlayerChangedNames(f.settings, f.definition) ? 1 : 0;

  // The read marks just taken from the slot are merged with save0.dat, so marks made in other
  // games are not lost.
  UpdateGlobalData(false);

  const int32_t music = f.vars.S[kMusicVar];
  // S5 holds the slot's music number; it is cleared and the music command then issued with that
  // number, and nothing is started when it is 0.
  if (music != 0) {
    f.vars.S[kMusicVar] = 0;
    f.sound.MusicCommand(music);
  }
  // The frame background and comic symbol of the scene left behind end with it.
  if (f.EffectAnimationActive()) f.gates.MenusLocked = false;
  f.frame_effects.DropPersistentEffects();
  // A map that was up when the game loaded is gone; a slot saved on the map
  // opens it again when its `map` line runs.
  if (f.gates.GameMode != kModeMap) f.map_screen.Close();
  // On the map the window stays hidden and the stage is not rebuilt; for any other mode the scene
  // is built again from the restored names.
  if (f.gates.GameMode == kModeMap) {
    f.message_window.state.MessageWindowShown = false;
  } else {
    f.scene.RebuildStage();
    f.message_window.InvalidateBackdrop();
    f.scene.ShowScene(kLoadTransition);
  }

  f.LoadScript(FieldText(s.names.loaded_script), 1);
  f.scripts.NeedLine = s.snapshot[snapshot_word::kNeedLine] != 0;
  // The running flag only ever drops while a modal dialog is up, and slots
  // saved from inside the list dialog recorded that pause: a loaded game
  // always runs, whatever the slot says.
  f.interpreter.state.ScriptRunning = true;
  // Set after LoadScript, so the resume position applies to the script just loaded.
  f.scripts.ReadPos = s.snapshot[snapshot_word::kResumePos];

  // The resumed line counts as read only when its mark says so.
  f.play.AlreadyRead = f.play.ReadMarks.Test(f.vars.S[kResumeMarkVar]);
  if (!f.play.AlreadyRead) f.input.StopSkip();
}

void SaveGames::RestoreSnapshot(const SaveSlot& s) {
  TForm1& f = form_;
  InterpreterState& st = f.interpreter.state;
  MessageState& window = f.message_window.state;
  namespace w = snapshot_word;
  const auto& words = s.snapshot;
  st.CallDepth = words[w::kCallDepth];
  for (int i = 0; i < kSavedCallFrames; ++i) st.CallStack[i].return_pos = words[w::kReturnPos + i];
  window.MessageWindowShown = words[w::kMessageWindowShown] != 0;
  st.PauseTimer = words[w::kPauseTimer];
  st.CharDelay = words[w::kCharDelay];
  st.WaitKind = words[w::kWaitKind];
  // Only the story and its hidden window resume; a slot saved during a roll
  // or on another screen goes on with the story.
  const int32_t mode = words[w::kGameMode];
  // Any other recorded mode becomes kModeStory, including the 0 that a slot saved on the map
  // holds.
  f.gates.GameMode = (mode == kModeStory || mode == kModeWindowHidden) ? mode : kModeStory;
  st.FastReveal = words[w::kFastReveal] != 0;
  st.InstantLine = words[w::kInstantLine] != 0;
  window.TextColumn = words[w::kTextColumn];
  window.TextRow = words[w::kTextRow];
  window.WideAdvance = words[w::kWideAdvance] != 0;
  window.ColourIndex = words[w::kColourIndex];
  f.backlog.count = words[w::kBacklogCount];
  f.backlog.write_offset = words[w::kBacklogWriteOffset];
  st.LineStartPos = words[w::kLineStartPos];
  st.LinePos = words[w::kLinePos];
  f.vars.S[kFullScreenLayoutVar] = words[w::kFullScreenLayout];
  f.page_history.counter = words[w::kPageCount];
  window.grid.NothingToDraw = words[w::kNothingToDraw] != 0;
  // The interaction starts out cleared; a choice appears again when its line runs from the resume
  // position.
  st.InteractionMode = 0;
}

void SaveGames::RestoreTexts(const SaveSlot& s) {
  TForm1& f = form_;
  InterpreterState& st = f.interpreter.state;
  for (int i = 0; i < kSavedBacklogLines; ++i) f.backlog.slots[i] = s.backlog[i];
  // The line being written past the 200th is not in the file.
  f.backlog.slots[kSavedBacklogLines].fill('\0');
  if (f.backlog.count >= kSavedBacklogLines) f.backlog.write_offset = 0;
  st.LineBuffer = s.line_buffer;
  // The last byte is forced to zero so that strnlen and later string reads stay inside the buffer.
  st.LineBuffer.back() = '\0';
  // LinePos cannot point past the restored line: with LinePos 80 and a 30-byte line it becomes 30.
  st.LinePos = std::clamp<int32_t>(st.LinePos, 0, static_cast<int32_t>(strnlen(st.LineBuffer.data(), kLineBufferSize)));

  const NameRecord& n = s.names;
  for (int i = 0; i < kSavedCallFrames; ++i) PutFieldText(FieldText(n.call_scripts[i]), st.CallStack[i].script);
  PutFieldText(FieldText(n.current_script), st.CurrentScriptName);
  f.scene.BackgroundName = std::string(FieldText(n.background));
  f.scene.sprites.text = std::string(FieldText(n.sprites));
  f.scene.OverlayName = std::string(FieldText(n.overlay));
  PutFieldText(FieldText(n.record_script), f.play.RecollectionScript);
  f.sound.SetLastVoiceName(FieldText(n.last_voice));
  PutFieldText(FieldText(n.speaker), st.NameBuffer);

  f.vars.StringVars = s.strings;
  // Each string variable is cut at its last byte, whatever the file held.
  for (auto& text : f.vars.StringVars) text.back() = '\0';
  MessageState& window = f.message_window.state;
  window.grid.text = s.grid_text;
  window.grid.colour = s.grid_colour;
  for (int i = 0; i < kSavedPages; ++i) {
    const SavedPage& from = s.pages[i];
    PageRecord& to = f.page_history.pages[i];
    to.grid = from.grid;
    to.layout = from.layout;
    to.x = from.x;
    to.y = from.y;
    to.scene = from.scene;
    // Scene and voice names of each page are terminated the same way.
    to.scene.back() = '\0';
    to.voices = from.voices;
    to.voices.back() = '\0';
  }
}

// --- Global data ----------------------------------------------------------------

void SaveGames::GatherGlobalData(GlobalData& g) const {
  const TForm1& f = form_;
  CopyBits(f.vars.E.bytes(), std::span<uint8_t, 128>(g.flags_e));
  g.global_flags.fill(0);
  std::copy_n(f.unlocks.CgSeen.bytes().begin(), kCgSeenBytes, g.global_flags.begin());
  // Bytes that no screen owns follow the CG-seen part, so they survive every gather, merge and
  // scatter unchanged.
  std::copy(global_flag_spare_.begin(), global_flag_spare_.end(), g.global_flags.begin() + kCgSeenBytes);
  // The sprite-show count is stored inside the gathered global data.
  SetSpriteShowCount(g, f.scene.SpriteShowCount);
  g.recollection_flags.fill(0);
  std::copy_n(f.unlocks.RecollectionFlags.bytes().begin(), kRecollectionFlagBytes, g.recollection_flags.begin());
  // The spare bytes of the recollection block are carried the same way.
  std::copy(recollection_spare_.begin(), recollection_spare_.end(), g.recollection_flags.begin() + kRecollectionFlagBytes);
  CopyBits(f.play.ReadMarks.bytes(), std::span<uint8_t, 10240>(g.read_marks));
}

void SaveGames::ScatterGlobalData(const GlobalData& g) {
  TForm1& f = form_;
  CopyBits(std::span<const uint8_t>(g.flags_e), f.vars.E.bytes());
  CopyBits(std::span<const uint8_t>(g.global_flags).first(kCgSeenBytes), f.unlocks.CgSeen.bytes());
  // The bytes past the owned part go back into the spare arrays, ready for the next gather.
  std::copy_n(g.global_flags.begin() + kCgSeenBytes, global_flag_spare_.size(), global_flag_spare_.begin());
  CopyBits(std::span<const uint8_t>(g.recollection_flags).first(kRecollectionFlagBytes), f.unlocks.RecollectionFlags.bytes());
  std::copy_n(g.recollection_flags.begin() + kRecollectionFlagBytes, recollection_spare_.size(), recollection_spare_.begin());
  CopyBits(std::span<const uint8_t>(g.read_marks), f.play.ReadMarks.bytes());
}

void SaveGames::UpdateGlobalData(bool take_count) {
  TForm1& f = form_;
  if (!files_) return;
  GlobalData file;
  // A damaged file is not merged: what memory holds is written anew, and the
  // writer keeps the damaged file aside for whoever wants to look at it.
  const SaveFileState read = files_->ReadGlobalData(file);
  GlobalData memory;
  GatherGlobalData(memory);
  // A file that did not read Ok is not merged; memory's blocks then replace it.
  if (read == SaveFileState::Ok) MergeGlobalData(file, memory);
  // Without take_count, memory's own count overrides whatever count the merge produced.
  if (take_count) f.scene.SpriteShowCount = SpriteShowCount(memory);
  SetSpriteShowCount(memory, f.scene.SpriteShowCount);
  ScatterGlobalData(memory);
  // Replacing a file costs far more than comparing it: what the disk
  // already holds is not written again.
  if ((read != SaveFileState::Ok || !SameGlobalData(memory, file)) && !files_->WriteGlobalData(memory)) {
    f.storage_notices.Failed(StoredData::ReadMarks);
  }
  StoreGlobalVariables();
  // A failed write leaves the old stored copy in place, so the next update compares unequal and
  // tries again.
  if (!recollection_stored_ || !SameRecollection(recollection, stored_recollection_)) {
    if (files_->WriteRecollection(recollection)) {
      stored_recollection_ = recollection;
    } else {
      f.storage_notices.Failed(StoredData::Recollection);
    }
    recollection_stored_ = true;
  }
}

// GV00..GV09 go to the settings only when they changed: each write rewrites
// the settings file.
void SaveGames::StoreGlobalVariables() {
  TForm1& f = form_;
  for (size_t i = 0; i < f.vars.G.size(); ++i) {
    // The settings always mirror G, but a value is written only when it differs from the last one
    // stored.
    f.settings.GV[i] = f.vars.G[i];
    if (gv_stored_ && stored_gv_[i] == f.vars.G[i]) continue;
    char name[8];
    // Builds the names GV00 to GV09 from the index.
    std::snprintf(name, sizeof name, "GV%02zu", i);
    // stored_gv_ moves only after a successful write, so a failed write is retried on the next
    // update.
    if (f.settings_store.WriteSettingInt(name, f.vars.G[i])) stored_gv_[i] = f.vars.G[i];
  }
}

// --- TForm1's entry points ----------------------------------------------------------

bool TForm1::SaveGame(int slot, bool silent) { return saves.SaveGame(slot, silent); }
bool TForm1::LoadGame(int slot, bool silent) { return saves.LoadGame(slot, silent); }
bool TForm1::WriteSlotComment(int slot, std::string_view sjis) {
  // Before a folder has been chosen, the answer is false and the files are not touched.
  return saves.folder().empty() ? false : saves.files().WriteSlotComment(slot, sjis);
}
void TForm1::QuickSave() { saves.QuickSave(); }
void TForm1::UpdateGlobalData(bool take_count) { saves.UpdateGlobalData(take_count); }

}  // namespace tallow
