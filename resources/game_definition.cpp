/*
 * Reads the "_config" definition script into a LayoutParams table and a GameDefinition.
 * ApplyDefinitionLine upper-cases the key before the first colon and tries the targets in a fixed
 * order: TextTarget for text fields, then CFG_GRA and NAME, then NumberTarget. NumberTarget
 * returns a span over the integers a key fills, so one or many values are stored by the same
 * StoreNumbers call. ReadGameDefinition feeds lines in order until ApplyDefinitionLine returns
 * false at END. IsGameDefinitionKey runs the same two target lookups on scratch objects, and
 * SpeakerColour and FolderRules turn stored values into a colour and into archive folder rules.
 */
#include "resources/game_definition.h"

#include <algorithm>
#include <iostream>
#include <span>

#include "resources/decimal.h"
#include "resources/name_case.h"

namespace tallow {
namespace {

// Keys of LayoutParams 51..97 in index order; entry 74 (FONT_NAME) is text.
constexpr std::string_view kLayoutKeys[] = {
    "TXW_OFS_X", "TXW_OFS_Y", "TXW_SIZE_X", "TXW_SIZE_Y", "TX_OFS_X", "TX_OFS_Y", "TX_PITCH_X", "TX_PITCH_Y",
    "MOJI_MAX_X", "MOJI_MAX_Y", "TX2_OFS_X", "TX2_OFS_Y", "TX2_PITCH_X", "TX2_PITCH_Y", "MOJI_MAX2_X",
    "MOJI_MAX2_Y", "NP_SZ_X", "NP_SZ_Y", "NP_OFS_X", "NP_OFS_Y", "SELECT_Y_POS", "SELECT_Y_PITCH",
    "SELECT_EXPAND", "FONT_NAME", "FONT_SIZE", "CLICK_WAIT_OFS_X", "CLICK_WAIT_OFS_Y", "CLICK_WAIT_SIZE_X",
    "CLICK_WAIT_SIZE_Y", "CLICK_WAIT_PAT", "CLICK_WAIT_TIMING", "TXW_COLOR_R", "TXW_COLOR_G", "TXW_COLOR_B",
    "TXW_ALPHA", "TXW_ALPHA2", "TWD_GRA", "TWD_GJP", "TWD_GDT", "TWD_WAV", "TWD_OGG", "TWD_SE", "TWD_ANIM",
    "VOLUME1", "VOLUME2", "VOLUME3", "VOLUME4"};
// Ties the key table to indexes 51..97, so 98 − 51 = 47 keys: a LayoutIndex added without its key
// fails to compile.
static_assert(std::size(kLayoutKeys) == kLayoutParamCount - kFirstDefinitionParam);

// Sized by the enum count, so key i fills row i of ConfigRectIndex; "CFG_CLOSE" (i = 10) fills
// ConfigRects[10].
constexpr std::string_view kConfigRectKeys[kConfigRectCount] = {
    "CFG_WM_WIN", "CFG_WM_FULL", "CFG_GM_NORMAL", "CFG_GM_FAST", "CFG_TM_NORMAL", "CFG_TM_FAST",
    "CFG_MS_STOP", "CFG_MS_NONE", "CFG_MW_SCENE", "CFG_MW_LOG", "CFG_CLOSE", "CFG_DETAIL",
    "CFG_DEFAULT", "CFG_VOL_DEFAULT", "CFG_VOL_CVTEST", "CFG_AUTO"};
constexpr std::string_view kLogRectKeys[kLogRectCount] = {"LOG_BAR", "LOG_BAR_INSIDE", "LOG_BAR_UP",
                                                          "LOG_BAR_DOWN", "LOG_WINDOW"};
constexpr std::string_view kVolumeRowKeys[] = {"CFG_VOL1", "CFG_VOL2", "CFG_VOL3", "CFG_VOL4"};
constexpr std::string_view kShaselKeys[] = {"CFG_SHASEL1", "CFG_SHASEL2", "CFG_SHASEL3"};

// When no callback is given, the message goes to stderr with the line number.
void WarnBadNumber(const DefinitionWarning& warn, int line_number, std::string_view line) {
  const std::string message = "expected a decimal number, line skipped: " + std::string(line);
  if (warn) {
    warn(line_number, message);
    return;
  }
  std::cerr << "tallow: game definition line " << line_number << ": " << message << "\n";
}

// Returns a pointer to the field that holds a text key's value, or nullptr when the key is not a
// text key. FONT_NAME is stored in layout.font_name, not in values[74].
std::string* TextTarget(std::string_view key, LayoutParams& layout, GameDefinition& def) {
  if (key == "FONT_NAME") return &layout.font_name;
  if (key == "TITLE") return &def.Title;
  if (key == "MAKER_REG") return &def.RegistryKey;
  if (key == "GAME_ID") return &def.GameId;
  if (key == "DEFAULT_NAME") return &def.DefaultName1;
  if (key == "DEFAULT_NAME2") return &def.DefaultName2;
  if (key == "MAKER") return &def.Maker;
  if (key == "DEFAULT_NAME3") return &def.DefaultName3;
  if (key == "DEFAULT_NAME4") return &def.DefaultName4;
  if (key == "CFG_VOL_KNOB") return &def.ConfigKnobPictures[0];
  if (key == "CFG_AUTO_KNOB") return &def.ConfigKnobPictures[1];
  return nullptr;
}

// The integers a numeric key fills, in field order; empty for a key that is not numeric.
std::span<int32_t> NumberTarget(std::string_view key, LayoutParams& layout, GameDefinition& def) {
  for (int i = 0; i < static_cast<int>(std::size(kLayoutKeys)); ++i) {
    // i = 23 is index 74 (FONT_NAME). It is skipped here, so values[74] stays 0 and the text goes
    // only through TextTarget.
    if (key == kLayoutKeys[i] && kFirstDefinitionParam + i != FONT_NAME) {
      return {&layout.values[kFirstDefinitionParam + i], 1};
    }
  }
  for (int i = 0; i < kConfigRectCount; ++i) {
    // Each row converts to a span of its four ints.
    if (key == kConfigRectKeys[i]) return def.ConfigRects[i];
  }
  for (int i = 0; i < kLogRectCount; ++i) {
    if (key == kLogRectKeys[i]) return def.LogRects[i];
  }
  for (int i = 0; i < 4; ++i) {
    if (key == kVolumeRowKeys[i]) return def.ConfigVolumeRows[i];
  }
  for (int i = 0; i < 3; ++i) {
    if (key == kShaselKeys[i]) return def.ConfigShasel[i];
  }
  if (key == "TACHI_TYPE") return {&def.SpriteType, 1};
  if (key == "CFG_VOL_BAR") return def.ConfigVolumeBar;
  if (key == "CFG_RIGHT_CLICK") return def.ConfigButtonRows[0];
  if (key == "CFG_HSE") return def.ConfigButtonRows[1];
  if (key == "CFG_SOUND") return def.ConfigSound;
  if (key == "CFG_SHASEL_SIZE") return def.ConfigShaselSize;
  if (key == "PANEL_USE") return {&def.PanelUse, 1};
  if (key == "PANEL_BASE") return def.PanelBase;
  if (key == "PANEL_YES") return def.PanelYes;
  if (key == "PANEL_NO") return def.PanelNo;
  if (key == "LOG_FONTSIZE") return {&def.LogFontSize, 1};
  if (key == "LOG_PITCH") return {&def.LogPitch, 1};
  if (key == "LOG_LINES") return {&def.LogLines, 1};
  return {};
}

// Stores the value's fields in order into `target`: a line with fewer fields than the key takes
// stores those it has and leaves the rest as they were. False (nothing stored) when a field is bad.
bool StoreNumbers(std::string_view value, std::span<int32_t> target) {
  // A single-value key is parsed straight into its field. Multi-value keys are parsed into
  // `parsed` first, so a bad field leaves every target value unchanged.
  if (target.size() == 1) return ParseDecimal(value, target[0]);
  std::array<int32_t, 12> parsed{};
  // 12 is the widest target (a row of ConfigButtonRows); any larger span is refused.
  if (target.size() > parsed.size()) return false;
  const std::vector<std::string_view> fields = SplitFields(value);
  // Extra fields are ignored. "1,2,3" for a four-int rect stores three values and keeps the
  // fourth.
  const size_t count = std::min(fields.size(), target.size());
  for (size_t i = 0; i < count; ++i) {
    if (!ParseDecimal(fields[i], parsed[i])) return false;
  }
  std::copy_n(parsed.begin(), count, target.begin());
  return true;
}

// NAME:index,name,colour. False when the index is not a number.
bool ApplySpeakerName(std::string_view value, GameDefinition& def) {
  const std::vector<std::string_view> fields = SplitFields(value);
  int32_t index = 0;
  if (!ParseDecimal(fields[0], index)) return false;
  // Returns true so that no warning is given, but nothing is stored.
  if (index < 0 || index >= kSpeakerNameCount) return true;  // outside the table: ignored
  SpeakerName& entry = def.SpeakerNames[index];
  // A line with only an index still marks the entry as used, with an empty name and, through the
  // empty colour field, white.
  entry.name = fields.size() > 1 ? std::string(fields[1]) : std::string();
  entry.used = true;
  entry.colour = SpeakerColour(fields.size() > 2 ? fields[2] : std::string_view());
  return true;
}

uint32_t ColourChannel(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // A digit times 16 can reach only 240 ('F'); only 'G' gives 255. For example, '8' gives 128.
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0') * 16;
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10) * 16;
  if (c == 'G') return 255;
  return 0;
}

}  // namespace

uint32_t SpeakerColour(std::string_view field) {
  if (field.empty()) return 0xFFFFFF;
  uint32_t colour = 0;
  // Character i is shifted by 8·i, so the first one is red in the low byte. "F08" gives 240 | 0<<8
  // | 128<<16 = 0x8000F0, and a shorter field such as "F" leaves the missing channels 0.
  for (size_t i = 0; i < 3 && i < field.size(); ++i) colour |= ColourChannel(field[i]) << (8 * i);
  return colour;
}

bool ApplyDefinitionLine(std::string_view line, int line_number, LayoutParams& layout, GameDefinition& def,
                         const DefinitionWarning& warn) {
  // Checked before the key is upper-cased and as the whole line, so "end" or "END " does not stop
  // reading.
  if (line == "END") return false;
  if (line.empty() || line.front() == ';' || line.front() == '*') return true;
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return true;
  // Only the key is upper-cased. The value is everything after the first colon, untrimmed, so any
  // later colons stay in it.
  const std::string key = UpperCaseName(line.substr(0, colon));
  const std::string_view value = line.substr(colon + 1);

  if (std::string* text = TextTarget(key, layout, def)) {
    *text = value;
    return true;
  }
  if (key == "CFG_GRA") {
    const std::vector<std::string_view> fields = SplitFields(value);
    def.ConfigPictures[0] = fields[0];
    // A missing second name clears the second picture instead of keeping an earlier one.
    def.ConfigPictures[1] = fields.size() > 1 ? fields[1] : std::string_view();
    return true;
  }
  if (key == "NAME") {
    if (!ApplySpeakerName(value, def)) WarnBadNumber(warn, line_number, line);
    return true;
  }
  const std::span<int32_t> target = NumberTarget(key, layout, def);
  // An unknown key gives an empty span and is ignored without a warning.
  if (!target.empty() && !StoreNumbers(value, target)) WarnBadNumber(warn, line_number, line);
  return true;
}

void ReadGameDefinition(ScriptStore& scripts, const ArchiveSet& archives, std::string_view key,
                        LayoutParams& layout, GameDefinition& def) {
  // When loading fails, layout and def are left exactly as passed in.
  if (!scripts.Load(archives, "_config", kDefinitionScript, key)) return;
  int line_number = 0;
  while (scripts.definition_pos < scripts.definition_size) {
    const std::string_view line = scripts.NextDefinitionLine(scripts.definition_pos);
    // The counter is advanced before the call, so the first line is numbered 1. No callback is
    // passed, so warnings go to stderr.
    if (!ApplyDefinitionLine(line, ++line_number, layout, def)) break;
  }
}

bool IsGameDefinitionKey(std::string_view upper_key) {
  // These two keys are handled outside both target lookups, so they are named here.
  if (upper_key == "CFG_GRA" || upper_key == "NAME") return true;
  // Scratch targets: only whether the key has one matters.
  LayoutParams layout;
  GameDefinition def;
  return TextTarget(upper_key, layout, def) != nullptr || !NumberTarget(upper_key, layout, def).empty();
}

ArchiveFolderRules FolderRules(const LayoutParams& layout) {
  ArchiveFolderRules rules;
  // Six TWD_ entries are copied; TWD_GDT is not among them.
  rules.twd_gra = layout[TWD_GRA];
  rules.twd_gjp = layout[TWD_GJP];
  rules.twd_wav = layout[TWD_WAV];
  rules.twd_ogg = layout[TWD_OGG];
  rules.twd_se = layout[TWD_SE];
  rules.twd_anim = layout[TWD_ANIM];
  return rules;
}

}  // namespace tallow
