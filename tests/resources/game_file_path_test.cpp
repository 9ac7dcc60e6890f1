/*
 * Checks that game file names written with either kind of slash become paths inside the game
 * folder. It also checks that ResolveGameFile refuses names that reach outside the folder through
 * links. GameRelativePath turns backslashes into slashes, drops "." and empty parts, and applies
 * ".." within the name. ResolveGameFile returns the game folder joined with that result.
 */
#include "resources/game_file_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::TempFolder;
using testing_fixtures::WriteText;

namespace fs = std::filesystem;

// Refused names are absolute paths, drive letters with or without a slash, a ".." that climbs
// above the folder, and names that reduce to nothing, such as "movies/.." or "".
TEST(GameFilePath, NamesStayInsideTheGameFolder) {
  const struct {
    const char* name;
    const char* path;  // nullptr: refused
  } cases[] = {
      {"op.avi", "op.avi"},
      {"movies\\op.avi", "movies/op.avi"},
      {"movies//./op.avi", "movies/op.avi"},
      {"movies/../op.avi", "op.avi"},
      {"a\\b\\..\\..\\op.avi", "op.avi"},
      {"movies/", "movies"},
      {"/abs/path.avi", nullptr},
      {"\\abs\\path.avi", nullptr},
      {"C:\\movies\\op.avi", nullptr},
      {"c:op.avi", nullptr},
      {"../outside/x.avi", nullptr},
      {"..\\..\\..\\..\\..\\etc\\passwd", nullptr},
      {"movies/../../op.avi", nullptr},
      {"movies/..", nullptr},
      {".", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> path = GameRelativePath(c.name);
    if (c.path) {
      EXPECT_EQ(path.value_or("(refused)"), c.path) << c.name;
    } else {
      // The streamed *path is evaluated only when the check fails, which is exactly when path
      // holds a value.
      EXPECT_FALSE(path) << c.name << " gave " << *path;
    }
  }
}

TEST(GameFilePath, LinksInsideTheFolderMayNotLeadOut) {
  TempFolder root;
  const std::string game = root / "game";
  WriteText(root / "outside.avi", "x");
  WriteText(game + "/movies/inside.avi", "x");
  fs::create_symlink(root / "outside.avi", game + "/out.avi");
  fs::create_symlink(root.path(), game + "/up");
  fs::create_symlink("movies/inside.avi", game + "/in.avi");
  fs::create_symlink("/dev/zero", game + "/zero.avi");
  fs::create_symlink(game, root / "linked-game");
  const struct {
    std::string game_dir;
    const char* name;
    bool inside;
  } cases[] = {
      {game, "movies/inside.avi", true},
      {game, "in.avi", true},
      {game, "missing/never.avi", true},  // whether it exists is the caller's to check
      {root / "linked-game", "movies/inside.avi", true},
      {game, "out.avi", false},
      {game, "up/outside.avi", false},
      {game, "zero.avi", false},
      {game, "../outside.avi", false},
  };
  // out.avi, up and zero.avi are links inside the folder whose ends lie outside it. A game folder
  // that is itself reached through a link is accepted.
  for (const auto& c : cases) {
    std::string error;
    const std::optional<std::string> path = ResolveGameFile(c.game_dir, c.name, error);
    EXPECT_EQ(path.has_value(), c.inside) << c.name << ": " << error;
    if (path) {
      // The link in.avi is not followed in the returned path, which stays the game folder followed
      // by "/in.avi".
      EXPECT_EQ(*path, c.game_dir + "/" + *GameRelativePath(c.name));
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace tallow
