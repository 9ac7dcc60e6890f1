// The selection tree's host on the engine object: the chosen entry's script
// is called as `call` does, so that its `end` comes back after `seltree`.
#include "engine/tree_engine_host.h"

#include <string>
#include <vector>

#include "engine/tform1.h"

namespace tallow {

void SelectionTreeEngineHost::LoadDefinition() {
  ScriptStore& scripts = form_.scripts;
  const bool found = scripts.Load(form_.archives, "seltree", kDefinitionScript, form_.script_key.key);
  form_.selection_tree.Load(found ? scripts.DefinitionLines() : std::vector<std::string_view>{}, found);
}

void SelectionTreeEngineHost::CopyToWindow(const Surface& picture, Rect area, int x, int y) {
  form_.platform.CopyToWindow(picture, area, x, y);
}

void SelectionTreeEngineHost::Sleep(int ms) {
  form_.platform.ProcessMessages();
  form_.platform.Sleep(static_cast<uint32_t>(ms));
}

void SelectionTreeEngineHost::CrossfadeToScene() { form_.transitions.CrossfadeTransition(CrossfadeSpeed{8, 15}); }

void SelectionTreeEngineHost::TreeOpened() {
  form_.interpreter.state.InteractionMode = kSelectionTreeMode;
  form_.gates.PresentationBusy = 0;
}

void SelectionTreeEngineHost::TreeClosed() { form_.interpreter.state.InteractionMode = 0; }

void SelectionTreeEngineHost::CallTarget(std::string_view script, std::string_view label) {
  Interpreter& interp = form_.interpreter;
  // ReadPos already points at the line after `seltree`. The script's name
  // becomes the current one only once it has loaded: a missing target leaves
  // the story, and what a save records of it, as it was.
  if (interp.PushCaller()) {
    if (form_.LoadScript(script, 1)) {
      interp.SetCurrentScriptName(script);
      interp.ResetTransientState();
      ++interp.state.CallDepth;
      if (!label.empty() && !interp.GoToLabel(label)) {
        Warn("seltree: no label \"" + std::string(label) + "\" in \"" + std::string(script) + "\"");
      }
      form_.glyphs.SetTextColour(0);
    } else {
      Warn("seltree: no script \"" + std::string(script) + "\"; the story goes on after seltree");
    }
  }
  interp.state.InteractionMode = 0;
}

void SelectionTreeEngineHost::Warn(std::string_view message) { form_.ReportScriptError(message); }

}  // namespace tallow
