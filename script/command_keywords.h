// The command keywords of script lines ("*" or "@" lines). A keyword's index
// in the table is its opcode.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tallow {

inline constexpr int kCommandCount = 70;

/// The opcodes: each keyword's index in CommandKeywords.
enum CommandOpcode : int {
  kCmdGra = 0,  ///< "gra "
  kCmdMusic = 1,  ///< "music "
  kCmdCv = 2,  ///< "cv "
  kCmdGo = 3,  ///< "go "
  kCmdClrb = 4,  ///< "clrb"
  kCmdSelect = 5,  ///< "select"
  kCmdClickmap = 6,  ///< "clickmap "
  kCmdSwitch = 7,  ///< "switch"
  kCmdChain = 8,  ///< "chain "
  kCmdWaitVEnd = 9,  ///< "wait_v_end"
  kCmdSpr = 10,  ///< "spr "
  kCmdCalc = 11,  ///< "calc "
  kCmdIf = 12,  ///< "if "
  kCmdPtset = 13,  ///< "ptset "
  kCmdCall = 14,  ///< "call "
  kCmdEnd = 15,  ///< "end"
  kCmdMode = 16,  ///< "mode "
  kCmdLoad = 17,  ///< "load"
  kCmdGameinit = 18,  ///< "gameinit"
  kCmdGrb = 19,  ///< "grb "
  kCmdWinClose = 20,  ///< "win_close"
  kCmdSpecial = 21,  ///< "special "
  kCmdGameclr = 22,  ///< "gameclr"
  kCmdPartsload = 23,  ///< "partsload "
  kCmdMovie = 24,  ///< "movie "
  kCmdMark = 25,  ///< "mark "
  kCmdBg = 26,  ///< "bg "
  kCmdFix = 27,  ///< "fix"
  kCmdSleep = 28,  ///< "sleep "
  kCmdSeltree = 29,  ///< "seltree"
  kCmdString = 30,  ///< "string "
  kCmdDirect = 31,  ///< "direct "
  kCmdSave = 32,  ///< "save"
  kCmdBreak = 33,  ///< "break"
  kCmdWinOpen = 34,  ///< "win_open"
  kCmdTitle = 35,  ///< "title "
  kCmdBackto = 36,  ///< "backto"
  kCmdMap = 37,  ///< "map"
  kCmdBgAnim = 38,  ///< "bg_anim"
  kCmdRoll = 39,  ///< "roll "
  kCmdAnim = 40,  ///< "anim"
  kCmdShake = 41,  ///< "shake"
  kCmdCjmp = 42,  ///< "cjmp"
  kCmdSetname = 43,  ///< "setname"
  kCmdOvr = 44,  ///< "ovr"
  kCmdViewer = 45,  ///< "viewer"
  kCmdSe = 46,  ///< "se "
  kCmdSeloop = 47,  ///< "seloop "
  kCmdSeoff = 48,  ///< "seoff"
  kCmdExitgame = 49,  ///< "exitgame"
  kCmdRec = 50,  ///< "rec"
  kCmdTwSet = 51,  ///< "tw_set "
  kCmdExit = 52,  ///< "exit"
  kCmdObj = 53,  ///< "obj_"
  kCmdSroll = 54,  ///< "sroll"
  kCmdScroll = 55,  ///< "scroll "
  kCmdKaisou = 56,  ///< "kaisou"
  kCmdChgprm = 57,  ///< "chgprm"
  kCmdCgfull = 58,  ///< "cgfull"
  kCmdEffect = 59,  ///< "effect"
  kCmdVend = 60,  ///< "vend"
  kCmdManpu = 61,  ///< "manpu "
  kCmdSprmv = 62,  ///< "sprmv "
  kCmdEfxanim = 63,  ///< "efxanim "
  kCmdWipeset = 64,  ///< "wipeset "
  kCmdConfig = 65,  ///< "config"
  kCmdWeb = 66,  ///< "web "
  kCmdChar = 67,  ///< "char "
  kCmdFadein = 68,  ///< "fadein"
  kCmdFadeout = 69,  ///< "fadeout"
};

/// The keywords in opcode order; a trailing blank is part of its keyword.
extern const std::array<std::string_view, kCommandCount> CommandKeywords;

/// Finds the opcode of the command whose keyword starts `text` (the bytes
/// after the line's "*" or "@"), compared without regard to ASCII case, the
/// first entry in table order winning. Returns -1 when none matches.
int LookupCommand(std::string_view text);

/// Where the argument of `opcode` starts in its line: after the first byte,
/// the keyword and one separator byte (the keyword's own trailing blank, or
/// whatever byte follows a keyword without one). 0 for an opcode outside the
/// keyword table.
size_t CommandArgumentOffset(int opcode);

/// The argument of a command line (from CommandArgumentOffset on); empty when
/// the line ends first.
std::string_view CommandArgument(std::string_view line, int opcode);

}  // namespace tallow
