// The save files on disk: exact-size reads that never trust a file's length
// or kind, atomic replacement for every write, and the save folder choice.
#include "screens/save_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "resources/decimal.h"
#include "resources/folder_names.h"
#include "resources/kept_copy.h"

namespace tallow {
namespace {

constexpr const char* kSlotFolder = "save";
constexpr const char* kGlobalDataName = "save0.dat";
constexpr const char* kRecollectionName = "kaiso.dat";

/// The slot file's path below the save folder, "save/saveNN.dat", as a new file is spelled.
std::string SlotName(int slot) {
  char name[32];
  std::snprintf(name, sizeof(name), "%s/save%02d.dat", kSlotFolder, slot);
  return name;
}

/// The one stderr line of a failure: "tallow: <path>: <reason>".
void Warn(std::string_view path, std::string_view reason) {
  std::cerr << "tallow: " << path << ": " << reason << "\n";
}

/// A read-only file descriptor, closed when the object goes.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile() {
    if (fd_ >= 0) close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  /// Opens `path`; false with errno set on failure. Non-blocking, so that a
  /// FIFO put where a save belongs cannot hang the engine before it is refused.
  bool Open(const std::string& path) {
    // A link planted where a save belongs is refused (ELOOP), not followed.
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    return fd_ >= 0;
  }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

/// Opens `path` and checks that it is a regular file of exactly `expected` bytes.
SaveFileState OpenExact(const std::string& path, size_t expected, ReadOnlyFile& file, std::string& error) {
  if (!file.Open(path)) {
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR) {
      error = "the file does not exist";
      return SaveFileState::Missing;
    }
    error = code == ELOOP ? "a symbolic link, not followed" : std::strerror(code);
    return SaveFileState::Damaged;
  }
  struct stat info {};
  if (fstat(file.fd(), &info) != 0) {
    error = std::strerror(errno);
    return SaveFileState::Damaged;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return SaveFileState::Damaged;
  }
  if (static_cast<uint64_t>(info.st_size) != expected) {
    error = "the file holds " + std::to_string(info.st_size) + " bytes instead of " + std::to_string(expected);
    return SaveFileState::Damaged;
  }
  return SaveFileState::Ok;
}

/// Fills `into` from byte `offset` of the open file.
bool ReadAt(int fd, size_t offset, std::span<uint8_t> into, std::string& error) {
  while (!into.empty()) {
    const ssize_t got = pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (got == 0) {
      error = "the file ended early";
      return false;
    }
    into = into.subspan(static_cast<size_t>(got));
    offset += static_cast<size_t>(got);
  }
  return true;
}

/// Reads the whole of `path`, which must be a regular file of `expected` bytes.
SaveFileState ReadExact(const std::string& path, size_t expected, std::vector<uint8_t>& bytes, std::string& error) {
  ReadOnlyFile file;
  const SaveFileState state = OpenExact(path, expected, file, error);
  if (state != SaveFileState::Ok) return state;
  bytes.resize(expected);
  return ReadAt(file.fd(), 0, bytes, error) ? SaveFileState::Ok : SaveFileState::Damaged;
}

/// Whether `path` exists (a symbolic link counts by what it points to).
bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

/// Whether anything at all is at `path`, a symbolic link counting as itself.
bool Present(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

/// Whether `name` is one of the files of a save folder's top, in any case.
bool IsSystemFileName(std::string_view name) {
  const std::string folded = FoldNameCase(name);
  return folded == "save0.dat" || folded == "kaiso.dat";
}

/// Whether `name` is a slot file's name, "saveNN.dat" in any case.
bool IsSlotFileName(std::string_view name) {
  const std::string folded = FoldNameCase(name);
  return folded.size() == 10 && folded.starts_with("save") && folded.ends_with(".dat") && AllDigits(name.substr(4, 2));
}

bool DecodesAsGlobalData(std::span<const uint8_t> bytes, std::string& error) {
  auto data = std::make_unique<GlobalData>();
  return DecodeGlobalData(bytes, *data, error);
}

bool DecodesAsRecollection(std::span<const uint8_t> bytes, std::string& error) {
  auto data = std::make_unique<RecollectionData>();
  return DecodeRecollection(bytes, *data, error);
}

bool DecodesAsSlot(std::span<const uint8_t> bytes, std::string& error) {
  auto slot = std::make_unique<SaveSlot>();
  return DecodeSaveSlot(bytes, *slot, error);
}

/// Whether the program may create and replace its save files in `folder`:
/// the folder itself and whichever of its save files already exist.
bool IsWritableSaveFolder(const std::string& folder, const SaveFolderEnvironment& env) {
  const auto writable = [&](const std::string& path) {
    return env.writable ? env.writable(path) : access(path.c_str(), W_OK) == 0;
  };
  if (!writable(folder)) return false;
  FolderNames names;
  for (const char* name : {"save", "save0.dat", "kaiso.dat"}) {
    const std::string path = names.Find(folder, name);
    if (Exists(path) && !writable(path)) return false;
  }
  return true;
}

/// Creates `folder` and its parents when missing; reports a failure.
void EnsureFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Warn(folder, "cannot create the save folder: " + ec.message());
}

/// `game_id` as one path component.
std::string FolderNameOf(std::string_view game_id) {
  std::string name(game_id);
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "game";
  return name;
}

/// `folder` without trailing "/" (the root "/" stays).
std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

SaveFolderEnvironment SaveFolderEnvironmentFromProcess() {
  SaveFolderEnvironment env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) env.xdg_data_home = xdg;
  if (const char* home = std::getenv("HOME")) env.home = home;
  return env;
}

std::string ChooseSaveFolder(std::string_view save_dir_option, std::string_view game_dir, std::string_view game_id,
                             const SaveFolderEnvironment& env) {
  if (!save_dir_option.empty()) {
    const std::string folder = WithoutTrailingSlashes(std::string(save_dir_option));
    EnsureFolder(folder);
    return folder;
  }
  const std::string game = game_dir.empty() ? "." : WithoutTrailingSlashes(std::string(game_dir));
  if (IsWritableSaveFolder(game, env)) return game;
  // Only an absolute XDG_DATA_HOME counts; a relative one is ignored as unset.
  std::string data_home;
  if (!env.xdg_data_home.empty() && env.xdg_data_home.front() == '/') {
    data_home = WithoutTrailingSlashes(env.xdg_data_home);
  } else if (!env.home.empty()) {
    data_home = WithoutTrailingSlashes(env.home) + "/.local/share";
  } else {
    Warn(game, "the game folder is not writable and neither XDG_DATA_HOME nor HOME is set");
    return game;
  }
  const std::string folder = data_home + "/tallow/" + FolderNameOf(game_id);
  EnsureFolder(folder);
  return folder;
}

SaveFiles::SaveFiles(std::string folder, AtomicWriteOptions write_options)
    : folder_(WithoutTrailingSlashes(std::move(folder))), write_options_(write_options) {
  write_options_.follow_links = false;
}

void SaveFiles::RemoveStaleTemporaries() const {
  tallow::RemoveStaleTemporaries(folder_, IsSystemFileName);
  const std::string slots = names_.Find(folder_, kSlotFolder);
  struct stat info {};
  if (lstat(slots.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) tallow::RemoveStaleTemporaries(slots, IsSlotFileName);
}

bool SaveFiles::SlotFolderUsable() const {
  const std::string slots = names_.FindFresh(folder_, kSlotFolder);
  struct stat info {};
  if (lstat(slots.c_str(), &info) != 0) {
    EnsureFolder(slots);
    if (lstat(slots.c_str(), &info) != 0) return false;
  }
  if (S_ISDIR(info.st_mode)) return true;
  Warn(slots, S_ISLNK(info.st_mode) ? "a symbolic link; no save is written through it" : "not a folder");
  return false;
}

bool SaveFiles::Replace(const std::string& path, std::span<const uint8_t> bytes, size_t expected,
                        Decodes decodes) const {
  // Whatever happens below changes the folder: later look-ups read it anew.
  names_.Forget();
  std::vector<uint8_t> old;
  std::string error;
  const SaveFileState state = ReadExact(path, expected, old, error);
  if (state == SaveFileState::Missing || (state == SaveFileState::Ok && decodes(old, error))) {
    return WriteFileAtomically(path, bytes, write_options_);
  }
  std::string why;
  const std::optional<std::string> kept = KeepAside(path, kKeptCopies, why);
  if (!kept) {
    Warn(path, "not replaced: it is damaged (" + error + ") and cannot be kept aside: " + why);
    return false;
  }
  Warn(path, "damaged (" + error + "); kept as " + *kept);
  return WriteFileAtomically(path, bytes, write_options_);
}

std::string SaveFiles::SlotPath(int slot) const { return names_.Find(folder_, SlotName(slot)); }

std::string SaveFiles::GlobalDataPath() const { return names_.Find(folder_, kGlobalDataName); }

std::string SaveFiles::RecollectionPath() const { return names_.Find(folder_, kRecollectionName); }

bool SaveFiles::CheckSlot(int slot) const {
  if (slot >= kFirstSlot && slot <= kLastSlot) return true;
  Warn(folder_, "slot " + std::to_string(slot) + " is outside " + std::to_string(kFirstSlot) + ".." +
                    std::to_string(kLastSlot));
  return false;
}

bool SaveFiles::WriteSlot(int slot, std::span<const uint8_t> bytes) const {
  if (!CheckSlot(slot)) return false;
  if (bytes.size() != kSlotFileBytes) {
    Warn(SlotPath(slot), "refusing to write " + std::to_string(bytes.size()) + " bytes instead of " +
                             std::to_string(kSlotFileBytes));
    return false;
  }
  if (!SlotFolderUsable()) return false;
  return Replace(names_.FindFresh(folder_, SlotName(slot)), bytes, kSlotFileBytes, DecodesAsSlot);
}

bool SaveFiles::ReadSlot(int slot, std::vector<uint8_t>& bytes, std::string& error) const {
  bytes.clear();
  if (!CheckSlot(slot)) {
    error = "no such slot";
    return false;
  }
  const std::string path = SlotPath(slot);
  if (ReadExact(path, kSlotFileBytes, bytes, error) == SaveFileState::Ok) return true;
  bytes.clear();
  Warn(path, error);
  return false;
}

SaveFileState SaveFiles::ReadSlotPart(int slot, size_t offset, std::span<uint8_t> into) const {
  if (!CheckSlot(slot)) return SaveFileState::Missing;
  const std::string path = SlotPath(slot);
  ReadOnlyFile file;
  std::string error;
  const SaveFileState state = OpenExact(path, kSlotFileBytes, file, error);
  if (state == SaveFileState::Missing) return state;
  if (state == SaveFileState::Ok && ReadAt(file.fd(), offset, into, error)) return state;
  Warn(path, error);
  return SaveFileState::Damaged;
}

SaveFileState SaveFiles::ReadSlotHeader(int slot, SaveHeaderText& header) const {
  std::array<uint8_t, kSaveHeaderBytes> bytes{};
  const SaveFileState state = ReadSlotPart(slot, slot_offset::kHeader, bytes);
  if (state != SaveFileState::Ok) return state;
  return ReadSaveHeader(bytes, header) ? state : SaveFileState::Damaged;
}

bool SaveFiles::ReadSlotThumbnail(int slot, std::array<uint8_t, kThumbnailBytes>& thumbnail) const {
  return ReadSlotPart(slot, slot_offset::kThumbnail, thumbnail) == SaveFileState::Ok;
}

bool SaveFiles::SlotExists(int slot) const {
  return slot >= kFirstSlot && slot <= kLastSlot && Present(SlotPath(slot));
}

bool SaveFiles::DeleteSlot(int slot) const {
  if (!CheckSlot(slot)) return false;
  if (!Present(SlotPath(slot))) return true;
  if (!SlotFolderUsable()) return false;
  const std::string path = names_.FindFresh(folder_, SlotName(slot));
  names_.Forget();
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Warn(path, std::string("cannot delete: ") + std::strerror(errno));
  return false;
}

bool SaveFiles::WriteSlotComment(int slot, std::string_view sjis) const {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadSlot(slot, bytes, error)) return false;
  // Only a slot that would load gets a comment: rewriting a damaged one
  // would make it look like a good save in the list.
  const auto decoded = std::make_unique<SaveSlot>();
  const std::string path = SlotPath(slot);
  if (!DecodeSaveSlot(bytes, *decoded, error)) {
    Warn(path, "not storing the comment in a damaged save: " + error);
    return false;
  }
  const auto field = MakeCommentField(sjis);
  std::memcpy(bytes.data() + kSaveCommentOffset, field.data(), field.size());
  return SlotFolderUsable() && WriteFileAtomically(names_.FindFresh(folder_, SlotName(slot)), bytes, write_options_);
}

SaveFileState SaveFiles::ReadGlobalData(GlobalData& data) const {
  const std::string path = GlobalDataPath();
  std::vector<uint8_t> bytes;
  std::string error;
  const SaveFileState state = ReadExact(path, kGlobalDataBytes, bytes, error);
  if (state == SaveFileState::Missing) return state;
  if (state == SaveFileState::Ok && DecodeGlobalData(bytes, data, error)) return state;
  Warn(path, error);
  return SaveFileState::Damaged;
}

bool SaveFiles::ReadEarlierGlobalData(GlobalData& data) const {
  std::vector<uint8_t> bytes;
  std::string error;
  return ReadExact(GlobalDataPath(), kGlobalDataBytes, bytes, error) == SaveFileState::Ok &&
         DecodeEarlierGlobalData(bytes, data);
}

bool SaveFiles::WriteGlobalData(const GlobalData& data) const {
  std::array<uint8_t, kGlobalDataBytes> bytes{};
  EncodeGlobalData(data, bytes);
  return Replace(names_.FindFresh(folder_, kGlobalDataName), bytes, kGlobalDataBytes, DecodesAsGlobalData);
}

SaveFileState SaveFiles::ReadRecollection(RecollectionData& data) const {
  const std::string path = RecollectionPath();
  std::vector<uint8_t> bytes;
  std::string error;
  const SaveFileState state = ReadExact(path, kRecollectionBytes, bytes, error);
  if (state == SaveFileState::Missing) return state;
  if (state == SaveFileState::Ok && DecodeRecollection(bytes, data, error)) return state;
  Warn(path, error);
  return SaveFileState::Damaged;
}

bool SaveFiles::WriteRecollection(const RecollectionData& data) const {
  std::array<uint8_t, kRecollectionBytes> bytes{};
  EncodeRecollection(data, bytes);
  return Replace(names_.FindFresh(folder_, kRecollectionName), bytes, kRecollectionBytes, DecodesAsRecollection);
}

}  // namespace tallow
