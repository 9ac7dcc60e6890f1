// The map and plug screens on the engine object: their hosts, the `map`
// command, the plug screen's entry, the day indicator and the mouse.
#include "engine/game_screen_hosts.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/tform1.h"
#include "graphics/picture_loader.h"

namespace tallow {

namespace {

// DrawDayIndicator draws only while system variable 4 is nonzero, and it loads the picture for the
// value in variable 110.
constexpr int kDayIndicatorVar = 4;
constexpr int kDayVar = 110;
constexpr int kMapShowEffect = 4;
constexpr const char* kMapDefinitionScript = "mapctrl";

}  // namespace

bool MapScreenEngineHost::LoadPicture(std::string_view name, Surface& out) {
  return tallow::LoadPicture(form_.archives, name, out);
}
void MapScreenEngineHost::CopyToWindow(const Surface& picture, Rect area, int x, int y) {
  form_.platform.CopyToWindow(picture, area, x, y);
}
void MapScreenEngineHost::DrawDayIndicator(Surface& screen) { form_.DrawDayIndicator(screen); }
// The effect number is handed to ShowTransition unchanged.
void MapScreenEngineHost::ShowScreen() { form_.transitions.ShowTransition(kMapShowEffect); }

// The mode goes back to story before anything that can fail, so the story carries on even when the
// caller cannot be pushed or the script does not load.
void MapScreenEngineHost::RunTarget(std::string_view script, std::string_view label) {
  TForm1& f = form_;
  Interpreter& interp = f.interpreter;
  f.gates.GameMode = kModeStory;
  if (!interp.PushCaller()) return;
  interp.SetCurrentScriptName(script);
  if (!f.LoadScript(script, kStoryScript)) {
    // As after a failed call: the story goes on where the map was opened.
    f.ReportScriptError("map: no script \"" + std::string(script) + "\" for the place");
    return;
  }
  // CallDepth counts the pushed caller, so when the place's script ends the interpreter returns to
  // the line after `map`.
  interp.ResetTransientState();
  ++interp.state.CallDepth;
  // An empty label runs the script as loaded; a label that is not found is reported, and the page
  // still starts.
  if (!label.empty() && !interp.GoToLabel(label)) {
    f.ReportScriptError("map: no label \"" + std::string(label) + "\" in \"" + std::string(script) + "\"");
  }
  f.message_window.StartNewPage();
}

FrameClock& PlugScreenEngineHost::Clock() { return form_.platform; }
bool PlugScreenEngineHost::LoadPicture(std::string_view name, Surface& out) {
  return tallow::LoadPicture(form_.archives, name, out);
}
void PlugScreenEngineHost::LockMenus(bool locked) {
  form_.gates.MenusLocked = locked;
  form_.UpdateMenus();
}
void PlugScreenEngineHost::SetBusy(bool busy) { form_.gates.PresentationBusy = busy ? 1 : 0; }

void TForm1::DrawDayIndicator(Surface& screen) {
  // Nothing is drawn while SceneOrigin is nonzero, even with the indicator switched on.
  if (vars.S[kDayIndicatorVar] == 0 || play.SceneOrigin != 0) return;
  day_indicator.Load(archives, vars.S[kDayVar]);
  day_indicator.Draw(screen);
}

void TForm1::ReadMapDefinition() {
  std::vector<std::string_view> lines;
  // When the map script does not load, the reader gets no lines at all. Each problem it collects
  // is printed on its own line, and the place it concerns is left off the map.
  if (LoadScript(kMapDefinitionScript, kDefinitionScript)) lines = scripts.DefinitionLines();
  std::vector<std::string> problems;
  map_screen.SetPlaces(tallow::ReadMapDefinition(lines, &problems));
  for (const std::string& problem : problems) std::fprintf(stderr, "tallow: %s; the place is left out\n", problem.c_str());
}

// The argument is ignored; the screen opens first and the mode changes afterwards.
void TForm1::OpenMap(std::string_view) {
  map_screen.Open();
  gates.GameMode = kModeMap;
}

void TForm1::OpenPlug() {
  // The plug screen opens only from story mode; a call from any other mode does nothing.
  if (gates.GameMode != kModeStory) return;
  plug_screen.Open();
  gates.GameMode = kModePlug;
}

}  // namespace tallow
