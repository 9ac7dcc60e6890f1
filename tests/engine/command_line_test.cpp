// The `tallow` command line: every option, defaults and the errors that
// make it exit with status 2.
#include "engine/command_line.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

// Every test parses with /demo and /config as the defaults, so the expected directories are known.
CommandLineResult Parse(std::vector<std::string> args) { return ParseCommandLine(args, "/demo", "/config"); }

TEST(CommandLine, DefaultsAndEveryOption) {
  // No arguments must still succeed and fill in only the defaults.
  CommandLineResult r = Parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.game_dir, "/demo");
  EXPECT_EQ(r.options.config_dir, "/config");
  EXPECT_FALSE(r.options.headless);
  EXPECT_EQ(r.options.debug_out_dir, "") << "nothing is exported unless asked for";
  EXPECT_EQ(r.options.script_key, "") << "no key given: the engine chooses one at start-up";

  // Every option at once; --screenshot-at twice appends both entries in order, and the lone
  // positional "game" becomes the game folder.
  r = Parse({"--headless", "--input", "in.txt", "--run-for", "2000", "--screenshot-at", "500:a.png",
             "--screenshot-at", "900:b.png", "--dump-state", "s.json", "--config-dir", "cfg", "--script-key",
             "ABCDE", "--fullscreen", "--debug-out", "bmp-out", "game"});
  ASSERT_EQ(r.error, "");
  const EngineOptions& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.input_file, "in.txt");
  EXPECT_EQ(*o.run_for, 2000u);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[1].ms, 900u);
  EXPECT_EQ(o.screenshots[1].file, "b.png");
  EXPECT_EQ(o.dump_state_file, "s.json");
  EXPECT_EQ(o.config_dir, "cfg");
  EXPECT_EQ(o.script_key, "ABCDE");
  EXPECT_EQ(*o.screen_mode, 1);
  EXPECT_EQ(o.debug_out_dir, "bmp-out");
  EXPECT_EQ(o.game_dir, "game");
  EXPECT_EQ(*Parse({"--window"}).options.screen_mode, 0);
}

TEST(CommandLine, BadOptionsAreRefused) {
  const struct {
    std::vector<std::string> args;
    const char* expect;
  } cases[] = {
      {{"--run-for"}, "needs a value"},
      {{"--run-for", "10s"}, "--run-for takes"},
      {{"--run-for", "-5"}, "--run-for takes"},
      {{"--screenshot-at", "500"}, "--screenshot-at takes"},
      {{"--screenshot-at", "x:a.png"}, "--screenshot-at takes"},
      {{"--script-key", "ABC"}, "--script-key takes"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"a", "b"}, "only one game folder"},
      {{"--input", "in.txt"}, "need --headless"},
      {{"--debug-out"}, "needs a value"},
      {{"--debug-out", ""}, "--debug-out needs a folder"},
  };
  // Each bad argument list must produce an error containing its expected text; args[0] labels the
  // case on failure.
  for (const auto& c : cases) {
    const CommandLineResult r = Parse(c.args);
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.args[0] << " gave: " << r.error;
  }
  // --help is reported through its own flag rather than as an error.
  EXPECT_TRUE(Parse({"--help"}).help);
}

}  // namespace
}  // namespace tallow
