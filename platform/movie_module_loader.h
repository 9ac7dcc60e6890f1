// Finds and opens the movie module (libtallow-movie.so) when the first movie
// plays, so that a player that shows none never maps the movie codecs.
#pragma once

#include <string>
#include <vector>

#include "graphics/movie_module.h"

namespace tallow {

class MovieModuleLoader {
 public:
  /// Looks in `dirs`, in order; with none, in DefaultDirs().
  explicit MovieModuleLoader(std::vector<std::string> dirs = {});
  ~MovieModuleLoader();
  MovieModuleLoader(const MovieModuleLoader&) = delete;
  MovieModuleLoader& operator=(const MovieModuleLoader&) = delete;

  /// The module's table, the module opened on the first call. Null when no
  /// folder holds a module this build can use (the reason in Error());
  /// later calls answer the same without looking again.
  const TallowMovieApi* Api();
  /// Why Api() is null: no module in any folder, one that does not load
  /// (with the loader's words), or one of another build.
  const std::string& Error() const { return error_; }

  /// Where the player looks: beside its executable, then in the library
  /// folder of the prefix it was built to be installed in.
  static std::vector<std::string> DefaultDirs();

 private:
  /// Opens `file` and takes its table; false with the reason in error_.
  bool Load(const std::string& file);

  std::vector<std::string> dirs_;
  void* handle_ = nullptr;
  const TallowMovieApi* api_ = nullptr;
  bool tried_ = false;
  std::string error_;
};

}  // namespace tallow
