#include "engine/flow_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/web_address.h"
#include "engine/tform1.h"
#include "platform/text_codec.h"
#include "script/command_keywords.h"
#include "script/inline_tags.h"
#include "script/script_jumps.h"

namespace tallow {

namespace {

constexpr int kBacktoVar = 10;          // S010, where a save made at a choice resumes
constexpr int kCustomNamesVar = 6;      // S006, the player changed the default names
constexpr int kClearCountVar = 100;     // S100
constexpr int kClearedFlag = 999;       // E999
constexpr int kSkipIndicatorVar = 60;   // S060
constexpr int kAutoLevelVar = 26;       // S026
constexpr int kRecordingVar = 161;      // S161: 1 recording choices, 2 replaying them
constexpr int kRecordedVar = 162;       // S162
constexpr int kReplayedVar = 163;       // S163

InterpreterState& State(TForm1& form) { return form.interpreter.state; }

// A skip state above 2 (fast skip, nothing drawn) ends: the screen is brought
// up to date and skipping stops.
void EndFastSkip(TForm1& form) {
  InterpreterState& st = State(form);
  if (st.SkipState <= 2) return;
  form.RefreshAfterFastSkip();
  st.SkipState = 0;
}

void Warn(TForm1& form, const std::string& message) { form.ReportScriptError(message); }

int GoCommand(TForm1& form, std::string_view label) {
  if (!form.interpreter.GoToLabel(label)) Warn(form, "go: no label \"" + std::string(label) + "\"");
  return 0;
}

// `chain`: the running script is replaced; the call stack is abandoned. A
// script that cannot be loaded changes nothing: the story goes on after the
// line, with its name and its calls, so that a later `end` still returns.
int ChainCommand(TForm1& form, std::string_view line) {
  const ScriptTarget target = ParseScriptTarget(line, CommandArgumentOffset(kCmdChain), kChainNameLimit);
  if (!form.LoadScript(target.name, 1)) {
    Warn(form, "chain: no script \"" + std::string(target.name) + "\" that can be loaded");
    return 0;
  }
  State(form).CallDepth = 0;
  form.interpreter.SetCurrentScriptName(target.name);
  form.interpreter.ResetTransientState();
  if (!target.label.empty()) GoCommand(form, target.label);
  return 1;
}

// `call`: the caller is pushed and the named script (or the one whose name
// is in a string variable, "$d") runs from its start or from the label.
int CallCommand(TForm1& form, std::string_view line) {
  const ScriptTarget target = ParseScriptTarget(line, CommandArgumentOffset(kCmdCall), kCallNameLimit);
  Interpreter& interp = form.interpreter;
  if (!interp.PushCaller()) return 1;
  std::string name = std::string(target.name);
  if (!name.empty() && name[0] == '$') {
    const int d = name.size() > 1 && name[1] >= '0' && name[1] <= '9' ? name[1] - '0' : 0;
    name = std::string(form.vars.String(d));
    interp.SetCurrentScriptName(name);
  }
  if (form.LoadScript(name, 1)) {
    interp.SetCurrentScriptName(name);
    interp.ResetTransientState();
    ++interp.state.CallDepth;
  } else {
    Warn(form, "call: no script \"" + name + "\"");
  }
  if (!target.label.empty()) GoCommand(form, target.label);
  return 1;
}

// `exit` and `vend`: a replay hands back to the screen it came from.
int ExitCommand(TForm1& form) {
  if (form.play.SceneOrigin == 1) form.ReturnToViewer();
  if (form.play.SceneOrigin == 2) form.ReturnFromScene(false);
  return 1;
}

int EndCommand(TForm1& form) {
  if (State(form).CallDepth > 0) {
    form.interpreter.ReturnFromCall();
    return 1;
  }
  return ExitCommand(form);
}

// `if (condition) target`: the target is a command or assignment run at once
// (the line is rewritten and dispatched again) or a label to jump to.
int IfCommand(TForm1& form, std::span<char> line) {
  const size_t arg = CommandArgumentOffset(kCmdIf);
  const std::string_view text(line.data());
  if (arg > text.size()) return 1;
  if (!EvaluateCondition(text.substr(arg), form.expressions)) return 1;
  const size_t target = IfTargetStart(text);
  if (target == std::string_view::npos) return 1;
  const char first = text[target];
  if (first != '*' && first != '@' && first != '!') {
    GoCommand(form, text.substr(target));
    return 1;
  }
  const std::string_view rest = text.substr(target);
  if (rest.size() >= kIfTargetBytes) return 1;  // no room for its NUL
  std::memmove(line.data(), rest.data(), rest.size());
  line[rest.size()] = '\0';
  return 2;
}

// `cjmp`: case v of the following "{" construct runs; too few cases skip it.
int CjmpCommand(TForm1& form, std::span<char> line) {
  const std::string_view text(line.data());
  const size_t keyword_end = 1 + CommandKeywords[kCmdCjmp].size();
  const int32_t v = text.size() > keyword_end ? EvaluateExpression(CommandArgument(text, kCmdCjmp), form.expressions)
                                              : form.vars.S[kCustomNamesVar];
  ScriptStore& scripts = form.scripts;
  scripts.ReadPos = CaseStart(form.interpreter, scripts.ReadPos, v);
  scripts.NeedLine = true;
  return 0;
}

// `string n text`: the text starts two bytes after the digit.
int StringCommand(TForm1& form, std::string_view arg) {
  if (arg.empty()) return 0;
  const int n = arg[0] - '0';
  if (n < 0 || n > 9) {
    Warn(form, "string: no string variable \"" + std::string(1, arg[0]) + "\"");
    return 0;
  }
  form.vars.SetString(n, arg.size() > 2 ? arg.substr(2) : std::string_view());
  return 0;
}

int MarkCommand(TForm1& form, int32_t n) {
  if (n < 0 || n >= kReadMarkCount) return 0;
  PlayState& play = form.play;
  if (play.ReadMarks.Test(n)) {
    play.AlreadyRead = true;
    return 0;
  }
  play.ReadMarks.Set(n);
  if (form.settings.Seen == 0) return 0;
  play.AlreadyRead = false;
  State(form).SkipState = 0;
  form.vars.S[kSkipIndicatorVar] = 0;
  form.RedrawQuickButtons();
  return 0;
}

int SleepCommand(TForm1& form, int32_t ms) {
  InterpreterState& st = State(form);
  if (st.SkipState != 0 || form.vars.S[kAutoLevelVar] != 0) return 0;
  st.HoldCounter = ms / 30 != 0 ? ms / 30 : -1;
  return 1;
}

int SetNameCommand(TForm1& form) {
  form.gates.PresentationBusy = true;
  form.input.LeaveAutoAndSkip(false);
  // The dialog closes on a later pass; S006 is set and the presentation
  // released then (TForm1::FinishNameEntry).
  form.EnterNames();
  return 1;
}

void RecCommand(TForm1& form) {
  Variables& vars = form.vars;
  vars.F.ClearAll();
  vars.V.fill(0);
  const auto& loaded = form.scripts.LoadedScriptName;
  std::copy(loaded.begin(), loaded.end(), form.play.RecollectionScript.begin());
  if (vars.S[kRecordingVar] != 2) {
    vars.S[kRecordingVar] = 1;
    vars.S[kRecordedVar] = 0;
  }
  vars.S[kReplayedVar] = 0;
}

void GameInitCommand(TForm1& form) {
  Variables& vars = form.vars;
  vars.F.ClearAll();
  vars.T.ClearAll();
  vars.V.fill(0);
  vars.V[200] = vars.G[6];
  vars.V[201] = vars.G[7];
  vars.V[202] = vars.G[8];
  form.ResetSpriteMotion();
}

void GameClearCommand(TForm1& form) {
  form.vars.S[kClearCountVar] = form.settings_store.IncrementClearCount();
  form.vars.E.Set(kClearedFlag);
  form.UpdateGlobalData();
}

void TitleCommand(TForm1& form, std::string_view rest) {
  auto& title = form.play.SaveTitle;
  title.fill('\0');
  const std::string_view kept = rest.substr(0, title.size() - 1);
  std::copy(kept.begin(), kept.end(), title.begin());
}

int SaveCommand(TForm1& form) {
  form.input.LeaveAutoAndSkip(false);
  form.OpenSaveScreen();
  return 1;
}

int LoadCommand(TForm1& form) {
  EndFastSkip(form);
  form.input.LeaveAutoAndSkip(false);
  form.OpenLoadScreen();
  return 1;
}

int SelectionTreeCommand(TForm1& form, std::string_view level) {
  form.input.LeaveAutoAndSkip(false);
  EndFastSkip(form);
  form.OpenSelectionTree(ParseLeadingInt(level));
  return 1;
}

int MapCommand(TForm1& form, std::string_view rest) {
  form.OpenMap(rest);
  EndFastSkip(form);
  form.input.LeaveAutoAndSkip(false);
  return 1;
}

// A document of the game folder that `web` names: its path, or none with the
// reason reported.
std::optional<std::string> GameDocumentPath(TForm1& form, std::string_view name) {
  const std::string utf8 = SjisToUtf8(name);
  if (!IsOpenableGameDocument(utf8)) {
    Warn(form, "web: only http, https and mailto addresses and documents (pages, texts, PDF, pictures) of the "
               "game folder are opened: \"" + utf8 + "\"");
    return std::nullopt;
  }
  std::string error;
  if (std::optional<std::string> path = form.GameFolderFile(name, error)) return path;
  Warn(form, "web: \"" + utf8 + "\": " + error);
  return std::nullopt;
}

int WebCommand(TForm1& form, std::string_view address) {
  std::string target(address);
  if (!IsOpenableWebAddress(address)) {
    std::optional<std::string> document = GameDocumentPath(form, address);
    if (!document) return 1;
    target = *document;
  }
  switch (form.web_pacer.Ask(form.platform.TickCount(), form.gates.WindowActive)) {
    case WebOpenVerdict::kOpen: break;
    case WebOpenVerdict::kTooSoon:
      Warn(form, "web: at most one address a second is opened; \"" + std::string(address) + "\" is not");
      return 1;
    case WebOpenVerdict::kInBackground:
      Warn(form, "web: nothing is opened while the window is in the background; \"" + std::string(address) +
                     "\" is not");
      return 1;
    case WebOpenVerdict::kRefusedAgain: return 1;
  }
  if (!form.platform.OpenAddress(target)) Warn(form, "web: could not open \"" + target + "\"");
  return 1;
}

}  // namespace

int RunFlowCommand(TForm1& form, int opcode, std::span<char> line) {
  const std::string_view text(line.data());
  const std::string_view arg = CommandArgument(text, opcode);
  switch (opcode) {
    case kCmdGo: return GoCommand(form, arg);
    case kCmdChain: return ChainCommand(form, text);
    case kCmdCall: return CallCommand(form, text);
    case kCmdEnd: return EndCommand(form);
    case kCmdExit:
    case kCmdVend: return ExitCommand(form);
    case kCmdIf: return IfCommand(form, line);
    case kCmdCalc: ExecuteAssignment(arg, form.expressions); return 0;
    case kCmdCjmp: return CjmpCommand(form, line);
    case kCmdString: return StringCommand(form, arg);
    case kCmdMark: return MarkCommand(form, ParseLeadingInt(arg));
    case kCmdSleep: return SleepCommand(form, ParseLeadingInt(arg));
    case kCmdWaitVEnd:
      if (form.sound.SoundReady()) State(form).VoiceWait = true;
      return 1;
    case kCmdTitle: TitleCommand(form, arg); return 0;
    case kCmdBackto: form.vars.S[kBacktoVar] = State(form).LineStartPos; return 0;
    case kCmdRec: RecCommand(form); return 0;
    case kCmdGameinit: GameInitCommand(form); return 0;
    case kCmdGameclr: GameClearCommand(form); return 0;
    case kCmdCgfull: form.unlocks.MarkAllPicturesSeen(); return 1;
    case kCmdSetname: return SetNameCommand(form);
    case kCmdSeltree: return SelectionTreeCommand(form, arg);
    case kCmdSave: return SaveCommand(form);
    case kCmdLoad: return LoadCommand(form);
    case kCmdBreak:
      form.input.StopSkip();
      form.input.LeaveAutoAndSkip(true);
      return 1;
    case kCmdConfig: form.OpenConfig(); return 1;
    case kCmdKaisou: form.OpenRecollection(); return 1;
    case kCmdViewer:
      form.input.LeaveAutoAndSkip(true);
      form.OpenViewer(arg);
      return 1;
    case kCmdMap: return MapCommand(form, arg);
    case kCmdChgprm: form.frame_loop.PBPaint(); return 1;
    case kCmdRoll:
      form.input.LeaveAutoAndSkip(true);
      form.RunRollScript(arg);
      return 1;
    case kCmdSroll: form.RunTextRoll(); return 1;
    case kCmdExitgame: form.Close(); return 1;
    case kCmdWeb: return WebCommand(form, arg);
    default: return -1;
  }
}

}  // namespace tallow
