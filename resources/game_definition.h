// The game definition script "_config": the layout parameters, texts, names
// and screen layouts that one game sets for the engine, and the reader of its lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "resources/archive_set.h"
#include "resources/script_store.h"

namespace tallow {

/// Indexes of LayoutParams filled by the game definition (51..97). Entries
/// 0..50 of the same table hold the recollection play queue.
enum LayoutIndex : int {
  TXW_OFS_X = 51, TXW_OFS_Y, TXW_SIZE_X, TXW_SIZE_Y,
  TX_OFS_X, TX_OFS_Y, TX_PITCH_X, TX_PITCH_Y, MOJI_MAX_X, MOJI_MAX_Y,
  TX2_OFS_X, TX2_OFS_Y, TX2_PITCH_X, TX2_PITCH_Y, MOJI_MAX2_X, MOJI_MAX2_Y,
  NP_SZ_X, NP_SZ_Y, NP_OFS_X, NP_OFS_Y,
  SELECT_Y_POS, SELECT_Y_PITCH, SELECT_EXPAND,
  FONT_NAME,  // 74: the one text entry, kept in LayoutParams::font_name
  FONT_SIZE,
  CLICK_WAIT_OFS_X, CLICK_WAIT_OFS_Y, CLICK_WAIT_SIZE_X, CLICK_WAIT_SIZE_Y, CLICK_WAIT_PAT, CLICK_WAIT_TIMING,
  TXW_COLOR_R, TXW_COLOR_G, TXW_COLOR_B, TXW_ALPHA, TXW_ALPHA2,
  TWD_GRA, TWD_GJP, TWD_GDT, TWD_WAV, TWD_OGG, TWD_SE, TWD_ANIM,
  VOLUME1, VOLUME2, VOLUME3, VOLUME4,  // 94..97
};

inline constexpr int kLayoutParamCount = 98;
/// The first index the game definition fills.
inline constexpr int kFirstDefinitionParam = TXW_OFS_X;

/// The layout table: 98 signed integers by index, all 0 until set, plus the text of entry 74.
struct LayoutParams {
  std::array<int32_t, kLayoutParamCount> values{};
  std::string font_name;  ///< FONT_NAME (entry 74); values[74] stays 0

  /// `index` 0..97.
  int32_t& operator[](int index) { return values[index]; }
  int32_t operator[](int index) const { return values[index]; }
};

/// One entry of the speaker-name table (NAME lines).
struct SpeakerName {
  std::string name;
  bool used = false;
  uint32_t colour = 0;  ///< 0x00BBGGRR, red in the lowest byte
};

inline constexpr int kSpeakerNameCount = 60;

/// Rows of GameDefinition::ConfigRects, in key order.
enum ConfigRectIndex : int {
  CFG_WM_WIN, CFG_WM_FULL, CFG_GM_NORMAL, CFG_GM_FAST, CFG_TM_NORMAL, CFG_TM_FAST, CFG_MS_STOP, CFG_MS_NONE,
  CFG_MW_SCENE, CFG_MW_LOG, CFG_CLOSE, CFG_DETAIL, CFG_DEFAULT, CFG_VOL_DEFAULT, CFG_VOL_CVTEST, CFG_AUTO,
  kConfigRectCount
};

/// Rows of GameDefinition::LogRects, in key order.
enum LogRectIndex : int { LOG_BAR, LOG_BAR_INSIDE, LOG_BAR_UP, LOG_BAR_DOWN, LOG_WINDOW, kLogRectCount };

/// Every value of the game definition that is not a LayoutParams entry. Texts are Shift-JIS bytes.
struct GameDefinition {
  std::string Title;         ///< TITLE
  std::string RegistryKey;   ///< MAKER_REG: the settings key path, e.g. Software\Maker
  std::string GameId;        ///< GAME_ID: the sub-key of RegistryKey
  std::string DefaultName1;  ///< DEFAULT_NAME
  std::string DefaultName2;  ///< DEFAULT_NAME2
  std::string Maker;         ///< MAKER (read, no effect)
  std::string DefaultName3;  ///< DEFAULT_NAME3 (read, no effect)
  std::string DefaultName4;  ///< DEFAULT_NAME4 (read, no effect)
  int32_t SpriteType = 0;    ///< TACHI_TYPE

  std::array<std::string, 2> ConfigPictures;                          ///< CFG_GRA
  std::array<std::array<int32_t, 4>, kConfigRectCount> ConfigRects{};  ///< by ConfigRectIndex
  std::array<int32_t, 2> ConfigVolumeBar{};                           ///< CFG_VOL_BAR
  std::array<std::string, 2> ConfigKnobPictures;                      ///< CFG_VOL_KNOB, CFG_AUTO_KNOB
  /// CFG_VOL1..4 by row; [row][0] goes to the row's first list, [row][1] to its second.
  std::array<std::array<int32_t, 2>, 4> ConfigVolumeRows{};
  std::array<std::array<int32_t, 12>, 2> ConfigButtonRows{};  ///< CFG_RIGHT_CLICK, CFG_HSE
  std::array<int32_t, 10> ConfigSound{};                      ///< CFG_SOUND
  std::array<int32_t, 2> ConfigShaselSize{};                  ///< CFG_SHASEL_SIZE
  std::array<std::array<int32_t, 6>, 3> ConfigShasel{};       ///< CFG_SHASEL1..3

  int32_t PanelUse = 0;                ///< PANEL_USE
  std::array<int32_t, 2> PanelBase{};  ///< PANEL_BASE
  std::array<int32_t, 2> PanelYes{};   ///< PANEL_YES
  std::array<int32_t, 2> PanelNo{};    ///< PANEL_NO

  std::array<std::array<int32_t, 4>, kLogRectCount> LogRects{};  ///< by LogRectIndex
  int32_t LogFontSize = 0;                                       ///< LOG_FONTSIZE
  int32_t LogPitch = 0;                                          ///< LOG_PITCH
  int32_t LogLines = 0;                                          ///< LOG_LINES

  std::array<SpeakerName, kSpeakerNameCount> SpeakerNames{};  ///< NAME, indexes 0..59
};

/// Receives one problem of a definition line: its number (from 1) and what
/// is wrong with it (Shift-JIS text of the line included).
using DefinitionWarning = std::function<void(int line_number, const std::string& message)>;

/// Applies one definition line (line_number counts from 1, for messages). Returns false when the line
/// ends the script ("END", in capitals only). Keys match in any letter case; unknown keys, lines without
/// ":", empty lines and lines starting with ";" or "*" are ignored. A value that is not a decimal number
/// where one is expected (or too few fields for a multi-value key) skips the whole line with a warning
/// to `warn` (on stderr when it is empty) naming the line number and the line.
bool ApplyDefinitionLine(std::string_view line, int line_number, LayoutParams& layout, GameDefinition& def,
                         const DefinitionWarning& warn = {});

/// The colour of a NAME line's colour field: empty gives white; otherwise the first three characters
/// (upper-cased) give red, green and blue: "0".."9"/"A".."F" the digit times 16, "G" 255, else 0.
uint32_t SpeakerColour(std::string_view field);

/// Loads "_config" in definition mode and applies every line up to "END". Missing _config: nothing applied.
void ReadGameDefinition(ScriptStore& scripts, const ArchiveSet& archives, std::string_view key,
                        LayoutParams& layout, GameDefinition& def);

/// True when `upper_key` (a line's key, upper-cased) is one ApplyDefinitionLine applies.
bool IsGameDefinitionKey(std::string_view upper_key);

/// The CDDir rules (LayoutParams 87..93).
ArchiveFolderRules FolderRules(const LayoutParams& layout);

}  // namespace tallow
