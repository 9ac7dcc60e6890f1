/*
 * Maps script command lines to opcodes and their arguments. LookupCommand matches the text after a
 * line's first byte against the keyword table by case-folded prefix. CommandArgument then uses
 * that opcode to cut the argument from the whole line, starting at CommandArgumentOffset.
 */
#include "script/command_keywords.h"

namespace tallow {

// Order decides overlaps, since the first prefix match wins: "exitgame" sits before "exit", so
// "exitgame" text is not taken as "exit".
const std::array<std::string_view, kCommandCount> CommandKeywords = {
    "gra ",      "music ",  "cv ",       "go ",      "clrb",     "select",   "clickmap ", "switch",
    "chain ",    "wait_v_end", "spr ",   "calc ",    "if ",      "ptset ",   "call ",     "end",
    "mode ",     "load",    "gameinit",  "grb ",     "win_close", "special ", "gameclr",  "partsload ",
    "movie ",    "mark ",   "bg ",       "fix",      "sleep ",   "seltree",  "string ",   "direct ",
    "save",      "break",   "win_open",  "title ",   "backto",   "map",      "bg_anim",   "roll ",
    "anim",      "shake",   "cjmp",      "setname",  "ovr",      "viewer",   "se ",       "seloop ",
    "seoff",     "exitgame", "rec",      "tw_set ",  "exit",     "obj_",     "sroll",     "scroll ",
    "kaisou",    "chgprm",  "cgfull",    "effect",   "vend",     "manpu ",   "sprmv ",    "efxanim ",
    "wipeset ",  "config",  "web ",      "char ",    "fadein",   "fadeout",
};

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view keyword) {
  if (text.size() < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    // Only the text is lowered, so every keyword must be written in lower case.
    if (LowerAscii(text[i]) != keyword[i]) return false;
  }
  return true;
}

}  // namespace

int LookupCommand(std::string_view text) {
  for (int op = 0; op < kCommandCount; ++op) {
    if (StartsWithNoCase(text, CommandKeywords[op])) return op;
  }
  return -1;
}

size_t CommandArgumentOffset(int opcode) {
  if (opcode < 0 || opcode >= kCommandCount) return 0;
  const std::string_view keyword = CommandKeywords[opcode];
  // The 1 skips the "*" or "@": "gra " gives 1+4+0=5, and "clrb" gives 1+4+1=6.
  return 1 + keyword.size() + (keyword.back() == ' ' ? 0 : 1);
}

std::string_view CommandArgument(std::string_view line, int opcode) {
  if (opcode < 0 || opcode >= kCommandCount) return {};
  const size_t start = CommandArgumentOffset(opcode);
  if (start >= line.size()) return {};
  return line.substr(start);
}

}  // namespace tallow
