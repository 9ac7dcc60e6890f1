#include "engine/game_check.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sound_names.h"
#include "graphics/effect_definition.h"
#include "graphics/scene_definitions.h"
#include "graphics/sprite_set.h"
#include "platform/text_codec.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/game_file_path.h"
#include "resources/name_case.h"
#include "resources/regular_file.h"
#include "resources/script_key_choice.h"
#include "resources/script_store.h"
#include "script/choice_table.h"
#include "script/command_keywords.h"
#include "script/line_check.h"
#include "script/script_lines.h"
#include "screens/gallery_definition.h"
#include "screens/global_data.h"
#include "screens/map_definition.h"
#include "screens/recollection_definition.h"
#include "screens/selection_tree_definition.h"

namespace tallow {

namespace {

// Prefix of the reports for data archives that cannot be found; the cause is appended in brackets.
constexpr const char* kDataMissing = "ゲームデータを読み込めません。";

// The scripts the engine reads as definitions, never as a story.
constexpr std::string_view kDefinitionScripts[] = {"_CONFIG", "_SPRSET", "_BGSET",  "VIEW",   "SYS_FLASHBAK",
                                                   "SELTREE", "SROLL", "MAP", "MAPCTRL", "EFFECT"};

// Script names and messages are Shift JIS; everything printed goes through this, and it is also
// handed to StoryLineChecker as its converter.
std::string Utf8(std::string_view sjis) { return SjisToUtf8(sjis); }
std::string Quoted(std::string_view sjis) { return "\"" + Utf8(sjis) + "\""; }

// The name must already be upper-cased, as archive entries are; the result is true if any one
// archive holds it.
bool InAny(std::span<const ArchiveIndex> archives, std::string_view upper) {
  for (const ArchiveIndex& archive : archives) {
    if (archive.FindEntry(upper) >= 0) return true;
  }
  return false;
}

// Only spaces and tabs are stripped, at both ends; an all-blank name becomes empty, and empty
// names are skipped by the checks.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A script read whole: its name and unmasked bytes.
struct LoadedScript {
  std::string name;  ///< upper-cased, as the archive holds it
  std::vector<uint8_t> bytes;
};

// One instance serves one Run; its fields fill up step by step and later steps depend on earlier
// ones.
class GameCheck {
 public:
  GameCheck(const EngineOptions& options, std::FILE* out) : options_(options), out_(out) {}

  int Run() {
    std::string error;
    if (!FindGameFolderFile(options_.game_dir, "qz_data.tlw", names_, error)) {
      Report("qz_data.tlw", 0, std::string(kDataMissing) + " (" + error + ")");
      // Without qz_data.tlw nothing else can be read, so the summary reports zero scripts and the
      // status is 1.
      return Finish();
    }
    archives_.ReadScriptIndexes(options_.game_dir, names_);
    ChooseKey();
    CheckConfig();
    // The data indexes come after CheckConfig because FolderRules reads the layout that
    // CheckConfig filled in.
    archives_.ReadDataIndexes(options_.game_dir, "", FolderRules(layout_), {});
    if (!archives_.FirstPictureArchiveFound()) Report("qz_gra.tlw", 0, std::string(kDataMissing) + " (missing)");
    // Scripts are loaded before CheckSets and the story checks, since both find scripts through
    // FindScript in scripts_.
    ReadScripts();
    CheckSets();
    // Stories are checked after CheckSets, so that "#" sprite and background names can be looked
    // up in the sets read there.
    for (const LoadedScript& script : scripts_) {
      if (!IsDefinition(script.name)) CheckStory(script);
    }
    CheckDefinitions();
    CheckGlobalData();
    return Finish();
  }

 private:
  // The key given, or the one the engine would read the scripts with.
  void ChooseKey() {
    // An explicit key always wins. Otherwise the key is chosen from the archives and registry.ini
    // in config_dir; even when none is found, the chosen key is kept and the check goes on, so
    // later loads may fail and be reported.
    key_ = options_.script_key;
    if (!key_.empty()) return;
    const SettingsStore settings(options_.config_dir + "/registry.ini");
    const ScriptKeyChoice choice = ChooseScriptKey(archives_, settings);
    key_ = choice.key;
    if (choice.source == ScriptKeySource::kNotFound) {
      Report("qz_data.tlw", 0, "no script key makes the scripts readable (give one with --script-key)");
    }
  }

  // The global data of an earlier installation fails our check value: the
  // game offers to take it over at its next start, and says so here first.
  void CheckGlobalData() {
    // The save folder is used if one was given, else the game folder.
    const std::string folder = options_.save_dir.empty() ? options_.game_dir : options_.save_dir;
    std::string error;
    const std::optional<std::string> path = FindGameFolderFile(folder, "save0.dat", names_, error);
    if (!path) return;
    std::vector<uint8_t> bytes;
    // A missing file, a failed read or current global data all stay silent; only data that
    // IsEarlierGlobalData accepts is reported.
    if (!ReadRegularFile(*path, kGlobalDataBytes, bytes).ok() || !IsEarlierGlobalData(bytes)) return;
    Report("save0.dat", 0,
           "global data of an earlier installation (its check value is not ours): the next start asks whether to "
           "take over its read marks, flags and pictures");
  }

  // --- reporting -----------------------------------------------------------------

  void Report(std::string_view script, int line, const std::string& message) {
    ++problems_;
    const std::string where = Utf8(script) + (line > 0 ? ":" + std::to_string(line) : std::string());
    std::fprintf(out_, "%s: %s\n", where.c_str(), message.c_str());
  }

  // For example, one problem prints "1 problem in 40 scripts (900 lines)" and returns 1.
  int Finish() {
    std::fprintf(out_, "%d problem%s in %zu scripts (%d lines)\n", problems_, problems_ == 1 ? "" : "s",
                 scripts_.size(), lines_);
    return problems_ == 0 ? 0 : 1;
  }

  // --- scripts -------------------------------------------------------------------

  bool IsDefinition(std::string_view upper) const {
    // The comparison is exact, so callers pass upper-cased archive names; roll scripts count only
    // after ReadScripts has collected them.
    for (std::string_view name : kDefinitionScripts) {
      if (upper == name) return true;
    }
    return roll_scripts_.count(std::string(upper)) != 0;
  }

  // Every script of both archives, read and unmasked as the engine loads it
  // (qz_data2.tlw first: it overrides).
  void ReadScripts() {
    // qz_data2.tlw is walked first, and a name listed in both archives is loaded and checked only
    // once.
    std::set<std::string> seen;
    for (const ArchiveIndex* archive : {&archives_.data2, &archives_.data}) {
      for (const std::string& name : archive->Names) {
        if (!seen.insert(name).second) continue;
        // A script that fails to load stays out of scripts_, so jumps or rolls to it are later
        // reported as "no script".
        if (!store_.Load(archives_, name, kDefinitionScript, key_)) {
          Report(name, 0, "the script cannot be loaded (larger than " + std::to_string(kScriptBufferSize) +
                              " bytes, or its entry cannot be read)");
          continue;
        }
        const auto bytes = store_.definition();
        scripts_.push_back(LoadedScript{name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
      }
    }
    // Roll scripts are definitions: their names come from the story's `roll` lines.
    for (const LoadedScript& script : scripts_) CollectRolls(script);
  }

  void CollectRolls(const LoadedScript& script) {
    // The line comes back without its terminator, and +1 skips that one byte. For example,
    // "ab\ncd" gives "ab" at 0 and "cd" at 3, and the walk ends at 6.
    for (size_t pos = 0; pos < script.bytes.size();) {
      const std::string_view line = ScriptLineAt(script.bytes, pos);
      pos += line.size() + 1;
      // Only lines of two or more bytes starting with '*' or '@' are commands; the keyword is
      // looked up from the byte after the sign.
      if (line.size() < 2 || (line[0] != '*' && line[0] != '@')) continue;
      if (LookupCommand(line.substr(1)) == kCmdRoll) roll_scripts_.insert(UpperCaseName(CommandArgument(line, kCmdRoll)));
    }
  }

  // The name is upper-cased first, then compared with each loaded script in turn; the first match
  // is returned.
  const LoadedScript* FindScript(std::string_view name) const {
    const std::string upper = UpperCaseName(name);
    for (const LoadedScript& script : scripts_) {
      if (script.name == upper) return &script;
    }
    return nullptr;
  }

  std::vector<std::string_view> Lines(const LoadedScript& script) const {
    std::vector<std::string_view> lines;
    for (size_t pos = 0; pos < script.bytes.size();) {
      lines.push_back(ScriptLineAt(script.bytes, pos));
      pos += lines.back().size() + 1;
    }
    return lines;
  }

  // One checker reads the script's lines in order; line is 1-based within this script, and lines_
  // counts across all scripts for the summary.
  void CheckStory(const LoadedScript& script) {
    StoryLineChecker checker(Utf8);
    int line = 0;
    for (size_t pos = 0; pos < script.bytes.size();) {
      LineFindings found;
      // The checker gets the whole buffer and an offset; the position advances separately, by the
      // same line walk as CollectRolls.
      checker.Check(script.bytes, static_cast<int32_t>(pos), found);
      ++line;
      ++lines_;
      for (const std::string& problem : found.problems) Report(script.name, line, problem);
      for (const LineNameUse& use : found.names) CheckName(script.name, line, use);
      for (const LineJump& jump : found.jumps) CheckJump(script, line, jump);
      pos += ScriptLineAt(script.bytes, pos).size() + 1;
    }
  }

  // --- jumps ---------------------------------------------------------------------

  void CheckJump(const LoadedScript& from, int line, const LineJump& jump) {
    // An empty script name means a jump within the same script; any other target must be a loaded
    // script.
    const LoadedScript* target = jump.script.empty() ? &from : FindScript(jump.script);
    if (!target) {
      const std::string how = jump.command == "chain" ? "\" that can be loaded" : "\"";
      Report(from.name, line, std::string(jump.command) + ": no script \"" + Utf8(jump.script) + how);
      return;
    }
    // A jump without a label only needs its script to exist.
    if (jump.label.empty()) return;
    if (HasLabel(*target, jump.label)) return;
    std::string message = "go: no label " + Quoted(jump.label);
    if (!jump.script.empty()) message = std::string(jump.command) + ": no label " + Quoted(jump.label) +
                                        " in the script " + Quoted(jump.script);
    Report(from.name, line, message);
  }

  // Labels are found as the engine finds them, in its story buffer.
  bool HasLabel(const LoadedScript& script, std::string_view label) {
    // labelled_ records which script is in the story buffer, so a run of jumps into one script
    // loads it once. A failed load leaves it null, and every label is then reported missing.
    if (labelled_ != &script) {
      labelled_ = store_.Load(archives_, script.name, kStoryScript, key_) ? &script : nullptr;
    }
    return labelled_ && store_.FindLabel(label) >= 0;
  }

  // --- names ---------------------------------------------------------------------

  void Missing(std::string_view script, int line, std::string_view what, std::string_view name) {
    Report(script, line, std::string(what) + " " + Quoted(name) + " not found");
  }

  // A picture exists if the gjp index or any gra archive holds its upper-cased name.
  bool PictureExists(std::string_view name) const {
    const std::string upper = UpperCaseName(name);
    return archives_.gjp.FindEntry(upper) >= 0 || InAny(archives_.gra, upper);
  }

  void NeedPicture(std::string_view script, int line, std::string_view what, std::string_view name) {
    if (!name.empty() && !PictureExists(name)) Missing(script, line, what, name);
  }

  // A character picture, with its mask unless the game keeps both side by side.
  void NeedSprite(std::string_view script, int line, std::string_view name) {
    NeedPicture(script, line, "sprite", name);
    // With SpriteType 1 no mask is checked. Otherwise the first character, two bytes if it is a
    // Shift JIS lead byte, is replaced by "M"; for example "B012" needs "M012".
    if (definition_.SpriteType == 1 || name.empty()) return;
    const size_t first = IsSjisLeadByte(static_cast<uint8_t>(name[0])) && name.size() > 1 ? 2 : 1;
    NeedPicture(script, line, "sprite mask", "M" + std::string(name.substr(first)));
  }

  void NeedBackground(std::string_view script, int line, std::string_view name) {
    if (name.empty()) return;
    // "#name" names a background set, which is looked up without the "#"; names starting with S
    // need no picture.
    if (name.front() == '#') {
      if (!background_sets_.Find(name.substr(1))) Missing(script, line, "background set", name.substr(1));
      return;
    }
    if (name.front() == 'S' || name.front() == 's') return;  // a solid colour
    NeedPicture(script, line, "background", name);
  }

  void NeedSpriteSet(std::string_view script, int line, std::string_view text) {
    SpriteSet set;
    ApplySpriteSetText(set, text);
    // At most kSpritePositions names are checked, even if the set claims more; "#" names must be
    // sprite sets, and the report keeps the "#".
    for (int i = 0; i < set.count && i < kSpritePositions; ++i) {
      const std::string& name = set.names[static_cast<size_t>(i)];
      if (name.empty()) continue;
      if (name.front() != '#') {
        NeedSprite(script, line, name);
      } else if (!sprite_sets_.Find(name.substr(1))) {
        Missing(script, line, "sprite set", name);
      }
    }
  }

  // `gra`, `grb` and the "gra" and "spr" tags: A backgrounds, S colours, B characters.
  void NeedPictureCommand(std::string_view script, int line, std::string_view argument) {
    // The first letter of the name decides the check; any letter other than A, S or B is reported,
    // since such a picture is not shown.
    const PictureArgument arg = ParsePictureArgument(argument);
    if (arg.name.empty()) return;
    switch (arg.name[0]) {
      case 'A': case 'a': NeedBackground(script, line, arg.name); return;
      case 'S': case 's': return;
      case 'B': case 'b': NeedSprite(script, line, arg.name); return;
      default:
        Report(script, line, "picture " + Quoted(arg.name) +
                                 " not shown: the name of a picture starts with A (background), S (colour) or B (character)");
    }
  }

  void NeedSound(std::string_view script, int line, std::string_view what, std::string_view name) {
    // The name is trimmed and upper-cased, then found in either the ogg or the se archives.
    const std::string upper = UpperCaseName(Trimmed(name));
    if (upper.empty() || InAny(archives_.ogg, upper) || InAny(archives_.se, upper)) return;
    Missing(script, line, what, upper);
  }

  void NeedMovieFile(std::string_view script, int line, std::string_view name) {
    if (name.empty()) return;
    std::string error;
    // Movies are files in the game folder rather than archive entries, so the name is converted to
    // UTF-8 for the file lookup.
    if (!FindGameFolderFile(options_.game_dir, Utf8(name), names_, error)) {
      Report(script, line, "movie " + Quoted(name) + ": " + error + "; it is not played");
    }
  }

  void NeedClickMap(std::string_view script, int line, std::string_view name) {
    const LoadedScript* map = FindScript("map");
    ChoiceTable table;
    // A missing "map" script or definition gives "is not in the script"; a definition with zero
    // spots gives "has no spots".
    const bool found = map && ReadClickMapDefinition(map->bytes, name, table);
    if (found && table.count > 0) return;
    Report(script, line, "the click map " + Quoted(name) +
                             (found ? " has no spots" : " is not in the script \"map\"") +
                             "; the script goes on after \"}\"");
  }

  void NeedEffect(std::string_view script, int line, std::string_view name) {
    name = Trimmed(name);
    const LoadedScript* effects = FindScript("effect");
    if (!effects) {
      Report(script, line, "effect " + Utf8(name) + ": the game has no \"effect\" script");
      return;
    }
    const std::vector<std::string_view> lines = Lines(*effects);
    const EffectDefinition definition = ReadEffectDefinition(lines, name);
    // The effect script is reread at each use, so its warnings are printed and counted once per
    // use.
    for (const std::string& warning : definition.warnings) Report("EFFECT", 0, warning);
    if (!definition.found) Report(script, line, "effect " + Quoted(name) + " is not defined");
  }

  void CheckName(std::string_view script, int line, const LineNameUse& use) {
    const std::string_view arg = use.argument;
    // A negative opcode marks an inline text tag rather than a command.
    if (use.opcode < 0) {
      switch (use.tag) {
        case InlineTag::Picture:
        case InlineTag::Sprite: NeedPictureCommand(script, line, arg); return;
        case InlineTag::Background: NeedBackground(script, line, ParsePictureArgument(arg).name); return;
        case InlineTag::Voice: NeedSound(script, line, "voice", arg); return;
        default: return;
      }
    }
    switch (use.opcode) {
      case kCmdGra:
      case kCmdGrb: NeedPictureCommand(script, line, arg); return;
      case kCmdBg: NeedBackground(script, line, ParsePictureArgument(arg).name); return;
      case kCmdSpr:
      case kCmdChar: NeedSpriteSet(script, line, arg); return;
      case kCmdOvr: {
        // Only the text before the first comma is the overlay's name; "OFF" in any case needs no
        // picture.
        const std::string_view name = Trimmed(arg.substr(0, arg.find(',')));
        if (!NamesEqualIgnoreCase(name, "OFF")) NeedPicture(script, line, "overlay", name);
        return;
      }
      case kCmdPartsload: {
        // One or two picture names, split at the first comma.
        const size_t comma = arg.find(',');
        NeedPicture(script, line, "picture", arg.substr(0, comma));
        if (comma != std::string_view::npos) NeedPicture(script, line, "picture", arg.substr(comma + 1));
        return;
      }
      case kCmdDirect: NeedPicture(script, line, "picture", arg.substr(0, arg.find(','))); return;
      case kCmdWipeset: NeedPicture(script, line, "picture", arg); return;
      case kCmdCv: NeedSound(script, line, "voice", arg); return;
      case kCmdSe:
      case kCmdSeloop: NeedSound(script, line, "sound effect", arg); return;
      case kCmdMusic: {
        // Only positive track numbers are checked, against the bgm entry name that MusicEntryName
        // builds.
        const int track = ParseLeadingInt(arg);
        const std::string name = MusicEntryName(track);
        if (track > 0 && archives_.bgm.FindEntry(name) < 0) Missing(script, line, "music", name);
        return;
      }
      case kCmdMovie: NeedMovieFile(script, line, arg); return;
      case kCmdAnim: {
        // The anim name is the trimmed text before the first comma, looked up in the anim
        // archives.
        const std::string name = UpperCaseName(Trimmed(arg.substr(0, arg.find(','))));
        if (!name.empty() && !InAny(archives_.anim, name)) Missing(script, line, "movie", name);
        return;
      }
      case kCmdEffect: NeedEffect(script, line, arg); return;
      case kCmdRoll:
        if (!FindScript(arg)) Report(script, line, "roll: no script " + Quoted(arg));
        return;
      case kCmdClickmap: NeedClickMap(script, line, arg); return;
      default: return;
    }
  }

  // --- definitions -----------------------------------------------------------------

  void CheckConfig() {
    // A missing _CONFIG leaves layout_ and definition_ at their defaults for everything that
    // follows.
    if (!store_.Load(archives_, "_config", kDefinitionScript, key_)) {
      Report("_CONFIG", 0, "the game definition script is missing");
      return;
    }
    int number = 0;
    const DefinitionWarning warn = [&](int line, const std::string& message) { Report("_CONFIG", line, Utf8(message)); };
    // Lines are numbered from 1 and applied until the store's position reaches the definition's
    // size or ApplyDefinitionLine returns false.
    while (store_.definition_pos < store_.definition_size) {
      const std::string_view line = store_.NextDefinitionLine(store_.definition_pos);
      if (!ApplyDefinitionLine(line, ++number, layout_, definition_, warn)) break;
    }
  }

  // The pictures of the config screen and of the sets.
  void CheckSets() {
    for (const std::string& name : definition_.ConfigPictures) NeedPicture("_CONFIG", 0, "picture", name);
    for (const std::string& name : definition_.ConfigKnobPictures) NeedPicture("_CONFIG", 0, "picture", name);
    if (const LoadedScript* sprites = FindScript("_sprset")) {
      const std::vector<std::string_view> lines = Lines(*sprites);
      // The sets are kept in sprite_sets_ and background_sets_ for the "#" names met later in
      // stories.
      sprite_sets_ = ReadSpriteDefinitions(lines);
      for (const auto& set : sprite_sets_.All()) {
        for (const std::string& element : set.elements) NeedSprite("_SPRSET", 0, ParseDefinitionElement(element).name);
      }
    }
    if (const LoadedScript* backgrounds = FindScript("_bgset")) {
      const std::vector<std::string_view> lines = Lines(*backgrounds);
      bool debug_out = false;
      background_sets_ = ReadBackgroundDefinitions(lines, debug_out);
      for (const auto& set : background_sets_.All()) {
        for (const std::string& element : set.elements) {
          NeedPicture("_BGSET", 0, "picture", ParseDefinitionElement(element).name);
        }
      }
    }
  }

  void CheckDefinitions() {
    if (const LoadedScript* view = FindScript("view")) {
      DefinitionWarnings warnings;
      // The view is read with an empty second argument only to collect its warnings.
      ReadGalleryView(Lines(*view), "", &warnings);
      for (const std::string& warning : warnings) Report("VIEW", 0, warning);
    }
    if (const LoadedScript* flashback = FindScript("sys_flashbak")) {
      const RecollectionDefinition recollection = ReadRecollectionDefinition(
          Lines(*flashback), [&](const std::string& warning) { Report("SYS_FLASHBAK", 0, Utf8(warning)); });
      // Each non-empty script named in the recollection list must be a loaded script.
      for (const std::string& name : recollection.scripts) {
        if (!name.empty() && !FindScript(name)) Report("SYS_FLASHBAK", 0, "no script " + Quoted(name));
      }
    }
    if (const LoadedScript* tree = FindScript("seltree")) {
      DefinitionWarnings warnings;
      ReadSelectionTree(Lines(*tree), &warnings);
      for (const std::string& warning : warnings) Report("SELTREE", 0, Utf8(warning));
    }
    if (const LoadedScript* map = FindScript("mapctrl")) {
      std::vector<std::string> problems;
      const MapPlaces places = ReadMapDefinition(Lines(*map), &problems);
      for (const std::string& problem : problems) Report("MAPCTRL", 0, Utf8(problem));
      for (const MapPlace& place : places) {
        // Only places marked as defined have their script checked.
        if (place.defined && !FindScript(place.script)) Report("MAPCTRL", 0, "no script " + Quoted(place.script));
      }
    }
  }

  const EngineOptions& options_;
  std::FILE* out_;
  ArchiveSet archives_;
  ScriptStore store_;
  LayoutParams layout_;
  GameDefinition definition_;
  DefinitionSet sprite_sets_, background_sets_;
  std::vector<LoadedScript> scripts_;
  std::set<std::string> roll_scripts_;
  const LoadedScript* labelled_ = nullptr;  ///< the script in the story buffer
  FolderNames names_;
  std::string key_;  ///< the script key in use
  int problems_ = 0;
  int lines_ = 0;  ///< story lines checked
};

}  // namespace

// Each call builds a fresh checker, so no state is carried from one check to the next.
int RunGameCheck(const EngineOptions& options, std::FILE* out) {
  GameCheck check(options, out);
  return check.Run();
}

}  // namespace tallow
