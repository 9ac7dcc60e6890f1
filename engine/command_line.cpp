/*
 * Turns the program's arguments into EngineOptions and holds the usage text. ParseCommandLine
 * walks the list once. An option that needs a value takes the next argument, and the first error
 * ends parsing with result.error set. Defaults for the game and config folders are filled in only
 * after the loop, and the headless-only options are checked last.
 */
#include "engine/command_line.h"

#include <charconv>

#include "resources/script_mask.h"

namespace tallow {

namespace {

// Only a whole unsigned decimal number passes: "250" parses, while "", "250ms" and "-5" fail, as
// does a value beyond uint32_t.
bool ParseMs(const std::string& text, uint32_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// --screenshot-at MS:FILE
bool ParseScreenshot(const std::string& value, ScreenshotRequest& out) {
  // The split is at the first colon, so a file name may itself hold colons: "1500:a:b.png" gives
  // 1500 and "a:b.png". An empty file part fails.
  const size_t colon = value.find(':');
  if (colon == std::string::npos || colon + 1 == value.size()) return false;
  out.file = value.substr(colon + 1);
  return ParseMs(value.substr(0, colon), out.ms);
}

}  // namespace

const char* UsageText() {
  return "usage: tallow [options] [GAME_DIR]\n"
         "  --headless                 no window, no sound device, virtual clock\n"
         "  --input FILE               scripted input, one event a line\n"
         "  --run-for MS               end after MS of (virtual) time\n"
         "  --screenshot-at MS:FILE    write the window's picture as PNG at time MS (repeatable)\n"
         "  --dump-state FILE          at the end write the engine's state as JSON\n"
         "  --config-dir DIR           where registry.ini lives\n"
         "  --save-dir DIR             where the slot files, save0.dat and kaiso.dat live\n"
         "  --script-key KEY           the 5-character script key (default: the built-in one, else the\n"
         "                             one found in the scripts and remembered for the game)\n"
         "  --fullscreen | --window    override the stored screen mode\n"
         "  --debug-out DIR            let a _bgset with $DEBUG_OUT write its backgrounds as BMP into DIR\n"
         "  --check                    check GAME_DIR (archives, scripts, every name a line uses) and exit:\n"
         "                             0 clean, 1 with one line per problem\n"
         "  --help                     this text\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args,
                                   const std::string& default_game_dir,
                                   const std::string& default_config_dir) {
  CommandLineResult result;
  EngineOptions& o = result.options;
  bool have_game_dir = false;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // value consumes the next argument by advancing the loop index i, so that argument is never
    // parsed as an option; at the end of the list it records the error instead.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // Flags may repeat, and the last of --fullscreen and --window wins.
    if (arg == "--help" || arg == "-h") {
      result.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--check") {
      o.check = true;
    } else if (arg == "--fullscreen") {
      o.screen_mode = 1;
    } else if (arg == "--window") {
      o.screen_mode = 0;
    } else if (arg == "--input") {
      if (!value(o.input_file)) return result;
    } else if (arg == "--run-for") {
      if (!value(v)) return result;
      uint32_t ms = 0;
      if (!ParseMs(v, ms)) {
        result.error = "--run-for takes a whole number of milliseconds, not \"" + v + "\"";
        return result;
      }
      o.run_for = ms;
    } else if (arg == "--screenshot-at") {
      if (!value(v)) return result;
      ScreenshotRequest shot;
      if (!ParseScreenshot(v, shot)) {
        result.error = "--screenshot-at takes MS:FILE, not \"" + v + "\"";
        return result;
      }
      o.screenshots.push_back(shot);
    } else if (arg == "--dump-state") {
      if (!value(o.dump_state_file)) return result;
    } else if (arg == "--config-dir") {
      if (!value(o.config_dir)) return result;
    } else if (arg == "--save-dir") {
      if (!value(o.save_dir)) return result;
    } else if (arg == "--debug-out") {
      if (!value(o.debug_out_dir)) return result;
      if (o.debug_out_dir.empty()) {
        result.error = "--debug-out needs a folder";
        return result;
      }
    } else if (arg == "--script-key") {
      if (!value(o.script_key)) return result;
      if (!IsValidScriptKey(o.script_key)) {
        result.error = "--script-key takes exactly 5 printable ASCII characters";
        return result;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      result.error = "unknown option " + arg;
      return result;
    } else if (have_game_dir) {
      result.error = "only one game folder may be given (\"" + arg + "\" is a second)";
      return result;
    } else {
      o.game_dir = arg;
      have_game_dir = true;
    }
  }
  // Defaults apply only when nothing was given; an empty --config-dir is replaced as well.
  if (!have_game_dir) o.game_dir = default_game_dir;
  if (o.config_dir.empty()) o.config_dir = default_config_dir;
  // This check runs after the whole list, so --headless may come before or after these options;
  // result.options stays filled in when it fails.
  if (!o.headless && (!o.input_file.empty() || !o.screenshots.empty())) {
    result.error = "--input and --screenshot-at need --headless";
  }
  return result;
}

}  // namespace tallow
