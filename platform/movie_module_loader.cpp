// Finds and opens the movie module (libtallow-movie.so) when the first movie
// plays, so that a player that shows none never maps the movie codecs.
#include "platform/movie_module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace tallow {

MovieModuleLoader::MovieModuleLoader(std::vector<std::string> dirs)
    : dirs_(dirs.empty() ? DefaultDirs() : std::move(dirs)) {}

MovieModuleLoader::~MovieModuleLoader() {
  // Opened with RTLD_NODELETE: the codecs stay mapped for the process once
  // used (they do not all unload cleanly); this only returns the reference.
  if (handle_) dlclose(handle_);
}

std::vector<std::string> MovieModuleLoader::DefaultDirs() {
  std::vector<std::string> dirs;
  std::error_code failed;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (!failed) dirs.push_back(exe.parent_path().string());
  dirs.push_back(TALLOW_MODULE_DIR);
  return dirs;
}

const TallowMovieApi* MovieModuleLoader::Api() {
  if (tried_) return api_;
  tried_ = true;
  std::string looked;
  for (const std::string& dir : dirs_) {
    const std::string file = (std::filesystem::path(dir) / TALLOW_MOVIE_MODULE_FILE).string();
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
      looked += (looked.empty() ? "" : ", ") + dir;
      continue;
    }
    if (Load(file)) return api_;
    // A module that does not load is the one to hear about; a later folder
    // may still hold one that does.
  }
  if (error_.empty()) error_ = "no " TALLOW_MOVIE_MODULE_FILE " in " + looked;
  return nullptr;
}

bool MovieModuleLoader::Load(const std::string& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* why = dlerror();
    error_ = file + " does not load: " + (why ? why : "unknown reason");
    return false;
  }
  auto entry = reinterpret_cast<TallowMovieEntry>(dlsym(handle, TALLOW_MOVIE_ENTRY_SYMBOL));
  const TallowMovieApi* api = entry ? entry() : nullptr;
  if (!api || api->abi != TALLOW_MOVIE_ABI) {
    error_ = file + " is of another build";
    dlclose(handle);
    return false;
  }
  handle_ = handle;
  api_ = api;
  error_.clear();
  return true;
}

}  // namespace tallow
