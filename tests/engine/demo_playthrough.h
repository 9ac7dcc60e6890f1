// The demo's story played from a fresh start to its title, cleared, for the
// tests of what the cleared title offers. A player that looks at the engine
// before each move answers the name dialog, turns the pages, takes the
// window route's options, a map place that leads on, and lets the credits
// run to their end; what it did is kept as an input script with the time the
// title's menu came up, so that a test replays it (the headless run is
// deterministic) and goes on from there with its own lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tform1.h"
#include "platform/headless/headless_platform.h"
#include "platform/text_codec.h"
#include "resources/name_case.h"
#include "screens/dialog.h"
#include "tests/support/test_files.h"

namespace tallow::testing_support {

struct DemoPlaythrough {
  std::string input;             ///< the player's lines, as an input script
  uint32_t menu_at = 0;          ///< when the cleared title's menu was up
  std::vector<Rect> title_rows;  ///< the menu's rows: はじめから, つづきから, 回想, おまけ
  std::string trouble;           ///< empty when the title was reached

  /// Input lines whose times count from `menu_at`, moved to count from the start.
  std::string Later(const std::string& lines) const {
    std::string out;
    size_t at = 0;
    while (at < lines.size()) {
      size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      const std::string line = lines.substr(at, end - at);
      const size_t space = line.find(' ');
      if (!line.empty() && space != std::string::npos) {
        out += std::to_string(menu_at + std::stoul(line.substr(0, space))) + line.substr(space) + "\n";
      }
      at = end + 1;
    }
    return out;
  }
  /// "click X Y" on title row `row` (from 0): rows overlap, and the first
  /// that holds a point takes it, so the point lies below the row above.
  std::string ClickRow(int row) const {
    const Rect& r = title_rows.at(static_cast<size_t>(row));
    const int top = row == 0 ? r.top : std::max(r.top, title_rows[static_cast<size_t>(row) - 1].bottom);
    return "click " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((top + r.bottom) / 2);
  }
};

/// The title's menu with its four rows, once the game is cleared (E999).
inline bool AtClearedTitleMenu(const TForm1& f) {
  const InterpreterState& st = f.interpreter.state;
  return UpperCaseName(st.CurrentScriptName.data()) == "STITLE" && st.InteractionMode == kFullScreenChoiceList &&
         f.vars.E.Test(999) && f.choices.ChoiceCount == 4;
}

namespace demo_playthrough_detail {

/// The options the window route takes, by their text: the window at the
/// choice and in the room's click map, and back to the title at the end.
inline const char* const kWantedOptions[] = {"この家の窓から見守る", "窓", "タイトルへ戻る"};
/// The map place taken: the house, which shows a page and leads back.
inline constexpr const char* kMapTarget = "V_HOME";

inline int WantedOption(const Choices& choices) {
  for (int k = 1; k <= choices.ChoiceCount; ++k) {
    std::string text = SjisToUtf8(choices.table.options[static_cast<size_t>(k)].Text());
    if (text.starts_with('*')) text.erase(0, 1);  // a click map's spot
    for (const char* wanted : kWantedOptions) {
      if (text == wanted) return k;
    }
  }
  return 0;
}

/// The middle of option k (a click map's rectangle spot): the window
/// list's bands are centred on x 400.
inline bool OptionPoint(const TForm1& f, int k, int& x, int& y) {
  if (f.interpreter.state.InteractionMode == kWindowChoiceList) {
    const ChoiceListGeometry g =
        WindowListGeometry(f.layout[SELECT_Y_POS], f.layout[SELECT_Y_PITCH], f.choices.ChoiceCount, 2);
    x = 400;
    y = g.BandY(k) + g.pitch / 2;
    return true;
  }
  const ChoiceOption& option = f.choices.table.options[static_cast<size_t>(k)];
  if (f.interpreter.state.InteractionMode == kClickMapMode) {
    if (option.spot.kind != SpotKind::Rectangle) return false;
    x = (option.spot.x1 + option.spot.x2) / 2;
    y = (option.spot.y1 + option.spot.y2) / 2;
    return true;
  }
  const ChoiceRect& r = option.rect;
  if (!r.present) return false;
  x = (r.x0 + r.x1) / 2;
  y = (r.y0 + r.y1) / 2;
  return true;
}

/// The middle of the map place whose target is `script`.
inline bool PlacePoint(const MapScreen& map, const std::string& script, int& x, int& y) {
  int place = 0;
  for (size_t i = 0; i < map.places().size(); ++i) {
    if (map.places()[i].defined && map.places()[i].script == script) place = static_cast<int>(i) + 1;
  }
  if (place == 0) return false;
  int n = 0, sx = 0, sy = 0;
  for (int py = 0; py < kScreenHeight; py += 2) {
    for (int px = 0; px < kScreenWidth; px += 2) {
      if (map.PlaceAt(px, py) != place) continue;
      ++n;
      sx += px;
      sy += py;
    }
  }
  if (n == 0) return false;
  x = sx / n;
  y = sy / n;
  return map.PlaceAt(x, y) == place;  // not under another place's square
}

/// Plays the story from where `options` start to the cleared title's menu.
inline DemoPlaythrough Play(EngineOptions options) {
  DemoPlaythrough out;
  constexpr uint32_t kGiveUpAt = 400000;
  constexpr uint32_t kPause = 300;  // between two moves, as a reader would
  HeadlessConfig config;
  config.run_for = kGiveUpAt;
  options.run_for = kGiveUpAt;
  HeadlessPlatform platform(std::move(config));
  testing::internal::CaptureStderr();
  {
    TForm1 f(platform, options);
    platform.SetEventSink(&f);
    f.FormCreate();
    uint32_t next_move = 0;
    const auto click = [&](int x, int y) {
      out.input += std::to_string(platform.TickCount()) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
      f.PBMouseDown(MouseButton::Left, x, y);
      f.PBMouseUp(MouseButton::Left, x, y);
    };
    while (out.trouble.empty()) {
      // A move is made where the replay's input line is taken: at the top
      // of a pass, before its timer ticks.
      const uint32_t now = platform.TickCount();
      const InterpreterState& st = f.interpreter.state;
      if (f.Closed() || now >= kGiveUpAt) {
        out.trouble = "the title's menu never came up; at " + std::to_string(now) + " script " +
                      st.CurrentScriptName.data() + ", mode " + std::to_string(st.InteractionMode) + ", wait " +
                      std::to_string(st.WaitKind) + ", game mode " + std::to_string(f.gates.GameMode);
        break;
      }
      if (AtClearedTitleMenu(f)) {
        out.menu_at = now;
        for (int k = 1; k <= 4; ++k) {
          const ChoiceRect& r = f.choices.table.options[static_cast<size_t>(k)].rect;
          out.title_rows.push_back(Rect{r.x0, r.y0, r.x1, r.y1});
        }
        break;
      }
      if (now >= next_move && !f.staff_roll.running() && !f.text_roll.running()) {
        bool moved = true;
        int x = 0, y = 0;
        const bool options_up = st.InteractionMode == kWindowChoiceList ||
                                st.InteractionMode == kFullScreenChoiceList || st.InteractionMode == kClickMapMode;
        if (Dialog* dialog = platform.dialog()) {
          out.input += std::to_string(now) + " dialog click ok\n";
          if (!dialog->Click("ok")) out.trouble = "the dialog refused ok";
        } else if (f.gates.GameMode == kModeMap && f.map_screen.open()) {
          if (PlacePoint(f.map_screen, kMapTarget, x, y)) {
            click(x, y);
          } else {
            out.trouble = "the map has no place for " + std::string(kMapTarget);
          }
        } else if (options_up && f.gates.ClickCooldown != 0) {
          moved = false;  // options take no click while the click that ended the page cools down
        } else if (options_up) {
          const int k = WantedOption(f.choices);
          if (k != 0 && OptionPoint(f, k, x, y)) {
            click(x, y);
          } else {
            out.trouble = "none of these options is on the route:";
            for (int i = 1; i <= f.choices.ChoiceCount; ++i) {
              out.trouble += " [" + SjisToUtf8(f.choices.table.options[static_cast<size_t>(i)].Text()) + "]";
            }
          }
        } else if (st.InteractionMode == 0 && st.WaitKind != 0 && st.WaitKind != 3 && f.gates.GameMode == kModeStory) {
          click(400, 300);  // a page's end: clear of the quick buttons and the auto bar
        } else {
          moved = false;
        }
        if (moved) next_move = platform.TickCount() + kPause;
      }
      if (!out.trouble.empty()) break;
      platform.ProcessMessages();
      f.AppIdle();
    }
    platform.SetEventSink(nullptr);
  }
  testing::internal::GetCapturedStderr();
  return out;
}

}  // namespace demo_playthrough_detail

/// The demo's story from a fresh start (no settings, no saves) to the
/// cleared title's menu; played once and kept.
inline const DemoPlaythrough& DemoStoryToClearedTitle() {
  static const DemoPlaythrough played = [] {
    test_support::TempFolder folder;
    EngineOptions options;
    options.game_dir = std::string(TALLOW_BINARY_DIR) + "/demo-game";
    options.config_dir = folder.Sub("config");
    options.save_dir = folder.Sub("saves");
    options.script_key = std::string(kDefaultScriptKey);
    options.headless = true;
    return demo_playthrough_detail::Play(options);
  }();
  return played;
}

}  // namespace tallow::testing_support
