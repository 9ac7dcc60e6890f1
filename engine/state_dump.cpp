/*
 * Builds a JSON snapshot of the engine's state and writes it to a file. The snapshot covers the
 * interpreter, variables, message text, sound, screens, settings, dialog, pop-up and speech.
 * JsonWriter appends everything to one string and inserts the commas itself, so each Key must be
 * followed by exactly one value or opened container, and every Open needs its Close. StateDumpJson
 * adds the keys in a fixed order, with helpers each writing one or more sections. WriteStateDump
 * writes the text atomically and reports failure on standard error.
 */
#include "engine/state_dump.h"

#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include "engine/tform1.h"
#include "platform/text_codec.h"
#include "resources/atomic_file.h"

namespace tallow {

namespace {

// A small JSON writer: keys and values are appended in order.
class JsonWriter {
 public:
  // After the colon, fresh_ is set so the value that follows gets no comma.
  void Key(std::string_view key) {
    Separator();
    Quoted(key);
    out_ += ':';
    fresh_ = true;
  }
  void Int(long long v) {
    Separator();
    out_ += std::to_string(v);
  }
  void Bool(bool v) {
    Separator();
    out_ += v ? "true" : "false";
  }
  void String(std::string_view utf8) {
    Separator();
    Quoted(utf8);
  }
  void Sjis(std::string_view sjis) { String(SjisToUtf8(sjis)); }
  void Open(char bracket) {
    Separator();
    out_ += bracket;
    fresh_ = true;
  }
  // No separator comes before the closing bracket. Clearing fresh_ puts a comma before the
  // parent's next item.
  void Close(char bracket) {
    out_ += bracket;
    fresh_ = false;
  }
  std::string Take() { return std::move(out_); }

 private:
  // Every item but the first in a container gets a comma. E.g. Open('{'), Key("a"), Int(1),
  // Key("b"), Int(2), Close('}') gives {"a":1,"b":2}.
  void Separator() {
    if (!fresh_) out_ += ',';
    fresh_ = false;
  }
  void Quoted(std::string_view utf8) {
    out_ += '"';
    for (unsigned char c : utf8) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += static_cast<char>(c);
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out_ += buf;
      } else {
        out_ += static_cast<char>(c);
      }
    }
    out_ += '"';
  }
  std::string out_;
  bool fresh_ = true;
};

template <typename Bits>
void SetBits(JsonWriter& json, std::string_view key, const Bits& bits, int count) {
  json.Key(key);
  json.Open('[');
  // Writes the indices of the set bits below count. E.g. with bits 3 and 7 set, it gives [3,7].
  for (int i = 0; i < count; ++i) {
    if (bits.Test(i)) json.Int(i);
  }
  json.Close(']');
}

// An object keyed by decimal index, with zero entries left out. E.g. {2,0,5} gives {"0":2,"2":5}.
void NonZero(JsonWriter& json, std::string_view key, std::span<const int32_t> values) {
  json.Key(key);
  json.Open('{');
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] == 0) continue;
    json.Key(std::to_string(i));
    json.Int(values[i]);
  }
  json.Close('}');
}

// A grid row up to its last character, an empty column shown as a blank.
std::string GridRowText(const TextGrid& grid, int row) {
  const char* begin = grid.text.data() + TextGrid::Offset(row, 0);
  int end = kGridColumns;
  while (end > 0 && begin[end - 1] == '\0') --end;
  std::string text(begin, static_cast<size_t>(end));
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

// The engine's copies of the settings the player can change in the game,
// under their stored names, and the master volume (never stored).
void SettingsJson(JsonWriter& json, const TForm1& form) {
  const Settings& s = form.settings;
  json.Key("Settings");
  json.Open('{');
  const auto put = [&json](std::string_view name, int32_t value) {
    json.Key(name);
    json.Int(value);
  };
  put("BGM_ENA", s.BGM_ENA);
  put("SE_ENA", s.SE_ENA);
  put("Delay", s.Delay);
  put("GMode", s.GMode);
  put("SMode", s.SMode);
  put("Seen", s.Seen);
  put("BreakonSelect", s.BreakonSelect);
  put("MemorySaveMode", s.MemorySaveMode);
  put("RC_MODE", s.RC_MODE);
  put("WHEEL_MODE", s.WHEEL_MODE);
  put("CS_SWAP", s.CS_SWAP);
  put("EFX_CUT", s.EFX_CUT);
  put("CONFIG_MODE", s.CONFIG_MODE);
  put("SkipMode", s.SkipMode);
  put("ScaleFilter", s.ScaleFilter);
  put("SelfVoicing", s.SelfVoicing);
  put("SpeechRate", s.SpeechRate);
  put("SpeechPitch", s.SpeechPitch);
  put("SpeechVolume", s.SpeechVolume);
  put("AutoCopy", s.AutoCopy);
  put("HighContrast", s.HighContrast);
  put("NoFlashes", s.NoFlashes);
  put("CV_THROUGH", s.CV_THROUGH);
  put("CV1", s.CV1);
  put("CV2", s.CV2);
  // The five SE entries and four Vol entries are written under the names the lookup functions give
  // for each index.
  for (int i = 0; i < 5; ++i) put(SoundEffectSettingName(i), s.SE[i]);
  for (int i = 0; i < 4; ++i) put(VolumeSettingName(i), s.Vol[i]);
  put("FONTAA", s.FONTAA);
  put("FONTSIZE", s.FONTSIZE);
  put("FONTBold", s.FONTBold);
  json.Key("FontName");
  json.Sjis(s.FontName);
  json.Key("PlayerName");
  json.Sjis(s.PlayerName);
  json.Key("PlayerName2");
  json.Sjis(s.PlayerName2);
  put("TXBG_R", s.TXBG_R);
  put("TXBG_G", s.TXBG_G);
  put("TXBG_B", s.TXBG_B);
  put("TXBG_A", s.TXBG_A);
  put("TXBG_A2", s.TXBG_A2);
  // MasterVolume appears here and again at the top level through ConfigScreenJson.
  put("MasterVolume", form.sound.MasterVolume());
  json.Close('}');
}

// The dialog on show: its name, each control's value (a list's rows as
// lists of cell texts) and the selected row of each list.
// The recollection screen: whether it is up, where it stands, the current
// slot with its name and places, and the play queue.
void RecollectionJson(JsonWriter& json, TForm1& form) {
  const RecollectionScreen& screen = form.recollection.screen;
  const RecollectionData& data = form.saves.recollection;
  json.Key("Recollection");
  json.Open('{');
  json.Key("open");
  json.Bool(form.gates.GameMode == kModeRecollection);
  json.Key("replaying");
  json.Bool(form.play.SceneOrigin == 2);
  json.Key("category");
  json.Int(screen.category());
  json.Key("page");
  json.Int(screen.page());
  json.Key("slot");
  json.Int(screen.slot());
  json.Key("slotName");
  json.Sjis(RecordSlotName(data, screen.slot()));
  json.Key("slotEntries");
  json.Open('[');
  // The slot index is used unchecked, so screen.slot() must be a valid index into data.slots. Zero
  // entries are skipped.
  for (int32_t entry : data.slots[screen.slot()]) {
    if (entry != 0) json.Int(entry);
  }
  json.Close(']');
  json.Key("queue");
  json.Open('[');
  // The queue ends at its first 0 or after kPlayQueueLength entries. The element just past it
  // holds the play position.
  for (int i = 0; i < kPlayQueueLength && form.layout[i] != 0; ++i) json.Int(form.layout[i]);
  json.Close(']');
  json.Key("queuePosition");
  json.Int(form.layout[kPlayQueueLength]);
  json.Key("cells");
  json.Open('[');
  for (int k = 0; k < kRecollectionGridCells; ++k) {
    // Cells with a negative entry are left out.
    if (screen.CellEntry(k) >= 0) json.Int(screen.CellEntry(k));
  }
  json.Close(']');
  json.Close('}');
}

// The gallery view and the selection tree, open or not.
void ScreensJson(JsonWriter& json, const TForm1& form) {
  const GalleryViewer& g = form.gallery;
  json.Key("Gallery");
  json.Open('{');
  json.Key("open");
  json.Bool(g.open());
  json.Key("view");
  json.String(g.view().name);
  json.Key("set");
  json.Int(g.set());
  json.Key("seen");
  json.Int(g.seen_total());
  json.Key("total");
  json.Int(g.picture_total());
  json.Key("percentage");
  json.Int(g.percentage());
  json.Key("showingPicture");
  json.Bool(g.showing_picture());
  json.Key("track");
  json.Int(g.current_track());
  json.Close('}');
  const SelectionTree& t = form.selection_tree;
  json.Key("SelectionTree");
  json.Open('{');
  json.Key("open");
  json.Bool(t.open());
  json.Key("level");
  json.Int(t.level());
  json.Key("hover");
  json.Int(t.hover_code());
  json.Key("target");
  json.Sjis(t.target());
  json.Close('}');
}

void DialogJson(JsonWriter& json, const Dialog& dialog) {
  // Describe is called once, so both passes below see the same controls. A list goes into controls
  // as rows of cell arrays and into selected as its index; every other control gives a single
  // string.
  const std::vector<DialogControl> controls = dialog.Describe();
  json.Open('{');
  json.Key("name");
  json.String(dialog.Name());
  json.Key("controls");
  json.Open('{');
  for (const DialogControl& control : controls) {
    json.Key(control.name);
    if (control.kind != DialogControl::Kind::List) {
      json.Sjis(control.value);
      continue;
    }
    json.Open('[');
    for (const std::vector<std::string>& row : control.rows) {
      json.Open('[');
      for (const std::string& cell : row) json.Sjis(cell);
      json.Close(']');
    }
    json.Close(']');
  }
  json.Close('}');
  json.Key("selected");
  json.Open('{');
  for (const DialogControl& control : controls) {
    if (control.kind != DialogControl::Kind::List) continue;
    json.Key(control.name);
    json.Int(control.selected);
  }
  json.Close('}');
  json.Close('}');
}

// The pop-up menu while it is open: where it sits and its visible items.
void PopupJson(JsonWriter& json, TForm1& form) {
  const InputRouter::ShownPopup& popup = form.input.shown_popup;
  // When no item list is recorded or the platform reports the menu closed, nothing is written, not
  // even the key.
  if (!popup.items || !form.platform.PopupMenuIsOpen()) return;
  json.Key("Popup");
  json.Open('{');
  json.Key("x");
  json.Int(popup.x);
  json.Key("y");
  json.Int(popup.y);
  json.Key("items");
  json.Open('[');
  for (const MenuItem& item : *popup.items) {
    // Hidden items are left out, so the array's positions need not match the menu's.
    if (!item.visible) continue;
    json.Open('{');
    json.Key("id");
    json.Int(item.id);
    json.Key("caption");
    json.String(item.caption);
    json.Key("enabled");
    json.Bool(item.enabled);
    json.Close('}');
  }
  json.Close(']');
  json.Close('}');
}

void IntList(JsonWriter& json, std::string_view key, const std::vector<int>& values) {
  json.Key(key);
  json.Open('[');
  for (int v : values) json.Int(v);
  json.Close(']');
}

// The game's own screens: the rolls while they run, the map and the plug
// screen while they are up.
void GameScreensJson(JsonWriter& json, TForm1& form) {
  json.Key("Roll");
  json.Open('{');
  json.Key("script");
  json.Bool(form.staff_roll.running());
  json.Key("text");
  json.Bool(form.text_roll.running());
  json.Key("textOffset");
  json.Int(form.text_roll.offset());
  json.Close('}');
  json.Key("Map");
  json.Open('{');
  json.Key("open");
  json.Bool(form.map_screen.open());
  json.Key("hovered");
  json.Int(form.map_screen.hovered());
  IntList(json, "places", form.map_screen.AvailablePlaces());
  json.Close('}');
  json.Key("Plug");
  json.Open('{');
  json.Key("open");
  json.Bool(form.plug_screen.open());
  json.Key("hovered");
  json.Int(form.plug_screen.hovered());
  IntList(json, "items", form.plug_screen.ShownItems());
  json.Close('}');
}

// Whether the config screen is up, and the master volume (never stored).
void ConfigScreenJson(JsonWriter& json, const TForm1& form) {
  json.Key("ConfigScreenOpen");
  json.Bool(form.gates.ConfigScreenOpen);
  json.Key("MasterVolume");
  json.Int(form.sound.MasterVolume());
}

// The notices given about data that could not be stored, oldest first.
void StorageNoticesJson(JsonWriter& json, const TForm1& form) {
  json.Key("StorageNotices");
  json.Open('[');
  for (const std::string& text : form.storage_notices.given()) json.String(text);
  json.Close(']');
}

// What self-voicing said since the start (each utterance with its language,
// and whether it was cut short) and the clipboard's text.
void ReadingJson(JsonWriter& json, TForm1& form) {
  json.Key("Spoken");
  json.Open('[');
  // Without a speech output the Spoken array stays empty.
  if (const SpeechOutput* speech = form.platform.Speech()) {
    for (const Utterance& u : speech->Spoken()) {
      json.Open('{');
      json.Key("text");
      json.String(u.text);
      json.Key("lang");
      json.String(u.language);
      json.Key("cut");
      json.Bool(u.cut);
      json.Close('}');
    }
  }
  json.Close(']');
  json.Key("Clipboard");
  json.String(form.platform.ClipboardText());
}

}  // namespace

std::string StateDumpJson(TForm1& form) {
  const InterpreterState& st = form.interpreter.state;
  const Variables& vars = form.vars;
  JsonWriter json;
  // Popup, ToolTip and Dialog are written only when present; every other key is always there, in
  // this order.
  json.Open('{');
  json.Key("GameMode");
  json.Int(form.gates.GameMode);
  json.Key("WaitKind");
  json.Int(st.WaitKind);
  json.Key("InteractionMode");
  json.Int(st.InteractionMode);
  json.Key("ChoiceCount");
  json.Int(form.choices.ChoiceCount);
  json.Key("HoverIndex");
  json.Int(form.choices.HoverIndex);
  json.Key("ScriptRunning");
  json.Bool(st.ScriptRunning);
  json.Key("CurrentScriptName");
  // Passing .data() makes the name end at its first NUL.
  json.Sjis(st.CurrentScriptName.data());
  json.Key("LoadedScriptName");
  json.Sjis(form.scripts.LoadedScriptName.data());
  json.Key("ReadPos");
  json.Int(form.scripts.ReadPos);
  json.Key("CallDepth");
  json.Int(st.CallDepth);
  SetBits(json, "F", vars.F, 1024);
  SetBits(json, "E", vars.E, 1024);
  // T is scanned up to index 10000, while F and E go only to 1024.
  SetBits(json, "T", vars.T, 10000);
  NonZero(json, "V", vars.V);
  NonZero(json, "S", vars.S);
  NonZero(json, "G", vars.G);
  json.Key("StringVars");
  json.Open('[');
  // Ten string variables, numbered 0 to 9.
  for (int i = 0; i < 10; ++i) json.Sjis(vars.String(i));
  json.Close(']');
  json.Key("TextGrid");
  json.Open('[');
  for (int row = 0; row < kGridRows; ++row) json.Sjis(GridRowText(form.message_window.state.grid, row));
  json.Close(']');
  json.Key("Backlog");
  json.Open('[');
  for (int i = 0; i < form.backlog.count; ++i) json.Sjis(form.backlog.Line(i));
  json.Close(']');
  json.Key("LastVoiceName");
  json.Sjis(form.sound.LastVoiceName());
  json.Key("LoopEffectName");
  json.Sjis(form.sound.LoopEffectName());
  json.Key("Slots");
  json.Open('[');
  // Eight sound slots are checked; those with an empty name are skipped.
  for (int slot = 0; slot < 8; ++slot) {
    const std::string& name = form.sound.SlotName(slot);
    if (name.empty()) continue;
    json.Open('{');
    json.Key("slot");
    json.Int(slot);
    json.Key("name");
    json.Sjis(name);
    json.Key("playing");
    json.Bool(form.sound.SlotPlaying(slot));
    json.Close('}');
  }
  json.Close(']');
  json.Key("Music");
  json.Open('{');
  json.Key("requested");
  json.Int(vars.S[3]);
  json.Key("playing");
  json.Int(vars.S[5]);
  json.Close('}');
  ScreensJson(json, form);
  json.Key("Title");
  json.Sjis(form.definition.Title);
  json.Key("QuitRequested");
  json.Bool(form.gates.QuitRequested);
  json.Key("FullScreenActive");
  json.Bool(form.screen_mode.FullScreenActive);
  json.Key("SMode");
  json.Int(form.settings.SMode);
  ConfigScreenJson(json, form);
  StorageNoticesJson(json, form);
  ReadingJson(json, form);
  json.Key("PassCount");
  json.Int(form.frame_loop.pass_counter());
  json.Key("TickCount");
  json.Int(form.frame_loop.tick_counter());
  PopupJson(json, form);
  // The key is left out while there is no tool-tip text.
  if (!form.frame_loop.tool_tip().empty()) {
    json.Key("ToolTip");
    json.String(form.frame_loop.tool_tip());
  }
  SettingsJson(json, form);
  GameScreensJson(json, form);
  RecollectionJson(json, form);
  if (const Dialog* dialog = form.ShownDialog()) {
    json.Key("Dialog");
    DialogJson(json, *dialog);
  }
  json.Close('}');
  std::string out = json.Take();
  // The file ends with a newline after the closing brace.
  out += '\n';
  return out;
}

bool WriteStateDump(TForm1& form, const std::string& path) {
  const std::string json = StateDumpJson(form);
  const auto* bytes = reinterpret_cast<const uint8_t*>(json.data());
  // On failure the path is named on standard error and false is returned.
  if (WriteFileAtomically(path, std::span<const uint8_t>(bytes, json.size()))) return true;
  std::fprintf(stderr, "tallow: cannot write the state dump %s\n", path.c_str());
  return false;
}

}  // namespace tallow
