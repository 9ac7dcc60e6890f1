// tlw pack of a movie folder: the frame list, the JPEG frames checked
// against the movie's size, and the WAV track coded as WADY.
#include "apps/tlw/anim_source.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "apps/tlw/entry_name_text.h"
#include "apps/tlw/file_bytes.h"
#include "apps/tlw/wav_file.h"
#include "audio/wady_encoder.h"
#include "graphics/anim_entry.h"
#include "graphics/jpeg_picture.h"

namespace tallow::tlw {
namespace {

namespace fs = std::filesystem;

// Bytes of the frame tables per frame: type, x, y (16 bits each), offset and size (32).
constexpr uint64_t kTableBytesPerFrame = 14;

constexpr uint32_t kNoFile = UINT32_MAX;

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

struct FramePlan {
  AnimFrameType type = AnimFrameType::kKey;
  uint16_t x = 0;
  uint16_t y = 0;
  uint32_t file = kNoFile;  ///< into MoviePlan::files; kNoFile for a resync frame
};

// The frames, and the files they name: each once, however many frames show it.
struct MoviePlan {
  uint32_t period = kAnimDefaultPeriod;
  std::vector<FramePlan> frames;
  std::vector<std::string> files;
  std::map<std::string, uint32_t, std::less<>> file_numbers;

  void Add(FramePlan frame, const std::string& file) {
    const auto [at, fresh] = file_numbers.emplace(file, static_cast<uint32_t>(files.size()));
    if (fresh) files.push_back(file);
    frame.file = at->second;
    frames.push_back(frame);
  }
};

// One frame file, read and decoded once.
struct FrameFile {
  bool loaded = false;
  std::vector<uint8_t> bytes;
  uint32_t width = 0;
  uint32_t height = 0;
};

bool IsJpegName(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".jpg" || ext == ".jpeg";
}

void AddFolderFrames(const fs::path& folder, MoviePlan& plan) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    if (item.is_regular_file(ec) && IsJpegName(item.path())) names.push_back(item.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) plan.Add({}, name);
}

// Reads one line of frames.txt into `plan`. Returns an error text, empty on success.
std::string ReadFrameLine(const std::string& line, int number, MoviePlan& plan) {
  std::istringstream words(line);
  std::string word;
  if (!(words >> word) || word[0] == '#') return "";
  const std::string where = std::string(kAnimListFile) + " line " + std::to_string(number) + ": ";
  FramePlan frame;
  if (word == "period") {
    long value = 0;
    if (!(words >> value) || value < 1 || value > kAnimMaxPeriodMs) {
      return where + "period takes milliseconds (1 to " + std::to_string(kAnimMaxPeriodMs) + ")";
    }
    plan.period = static_cast<uint32_t>(value);
    return "";
  }
  if (word == "resync") {
    frame.type = AnimFrameType::kResync;
    plan.frames.push_back(frame);
    return "";
  }
  if (word == "partial") {
    frame.type = AnimFrameType::kPartial;
    long x = 0;
    long y = 0;
    if (!(words >> x >> y) || x < 0 || y < 0 || x > 65535 || y > 65535) {
      return where + "partial takes X Y (0 to 65535) and a file";
    }
    frame.x = static_cast<uint16_t>(x);
    frame.y = static_cast<uint16_t>(y);
  } else if (word != "key") {
    return where + "expected period, key, partial or resync, not \"" + TextForDisplay(word) + "\"";
  }
  std::string file;
  std::getline(words >> std::ws, file);
  if (file.empty()) return where + word + " needs a file";
  plan.Add(frame, file);
  return "";
}

// Reads frames.txt into `plan`, stopping once it lists more frames than a
// movie may hold. Returns an error text, empty on success.
std::string ReadFrameList(std::string_view text, MoviePlan& plan) {
  int number = 0;
  for (size_t start = 0; start < text.size() && plan.frames.size() <= kAnimMaxFrames;) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string line(text.substr(start, end - start));
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string reason = ReadFrameLine(line, number, plan);
    if (!reason.empty()) return reason;
  }
  return "";
}

// The entry's size from the frame files' sizes on disk, before any is read;
// a file that cannot be measured counts 0 and fails when it is read.
uint64_t PlannedEntryBytes(const fs::path& folder, const MoviePlan& plan) {
  std::vector<uint64_t> sizes(plan.files.size(), 0);
  for (size_t i = 0; i < plan.files.size(); ++i) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(folder / plan.files[i], ec);
    if (!ec) sizes[i] = size;
  }
  uint64_t total = kAnimHeaderSize + plan.frames.size() * kTableBytesPerFrame;
  for (const FramePlan& frame : plan.frames) {
    if (frame.file != kNoFile) total += sizes[frame.file];
  }
  return total;
}

// Refuses a plan the player could not take: too many frames, or an entry
// larger than an archive can hold. Returns an error text, empty when it fits.
std::string CheckPlanSize(const MoviePlan& plan, uint64_t entry_bytes) {
  if (plan.frames.size() > kAnimMaxFrames) {
    return "more than " + std::to_string(kAnimMaxFrames) + " frames, more than a movie may hold";
  }
  if (entry_bytes > kAnimMaxEntryBytes) {
    return "the movie would take " + std::to_string(entry_bytes) + " bytes, more than the " +
           std::to_string(kAnimMaxEntryBytes) + " an archive entry can hold";
  }
  return "";
}

// Reads and decodes the frame file `name` into `file`. Returns an error text, empty on success.
std::string LoadFrameFile(const fs::path& folder, const std::string& name, FrameFile& file) {
  std::string reason;
  if (!ReadWholeFile((folder / name).string(), file.bytes, &reason)) return reason;
  Surface picture;
  if (!DecodeJpegPicture(file.bytes, picture, &reason)) return "not a readable JPEG picture: " + reason;
  file.width = static_cast<uint32_t>(picture.width);
  file.height = static_cast<uint32_t>(picture.height);
  file.loaded = true;
  return "";
}

// Checks one frame's picture against the movie's size (set by the first
// frame). Returns an error text, empty on success.
std::string CheckFrame(const FramePlan& frame, const FrameFile& file, bool first, uint32_t& width, uint32_t& height) {
  const uint32_t w = file.width;
  const uint32_t h = file.height;
  if (first) {
    if (frame.type != AnimFrameType::kKey) return "the first frame must be a key frame";
    width = w;
    height = h;
    return "";
  }
  const std::string size = std::to_string(w) + " x " + std::to_string(h);
  const std::string movie = std::to_string(width) + " x " + std::to_string(height);
  if (frame.type == AnimFrameType::kKey && (w != width || h != height)) {
    return "a key frame of " + size + " in a movie of " + movie;
  }
  if (frame.type == AnimFrameType::kPartial && (frame.x + w > width || frame.y + h > height)) {
    return size + " at " + std::to_string(frame.x) + ", " + std::to_string(frame.y) + " lies outside the movie's " +
           movie;
  }
  return "";
}

// Reads every frame file once and checks each frame in order; the movie's
// size goes to `width` and `height`. Returns an error text, empty on success.
std::string LoadFrames(const fs::path& folder, const MoviePlan& plan, std::vector<FrameFile>& files, uint32_t& width,
                       uint32_t& height) {
  files.resize(plan.files.size());
  for (size_t i = 0; i < plan.frames.size(); ++i) {
    const FramePlan& frame = plan.frames[i];
    if (frame.type == AnimFrameType::kResync) {
      if (i == 0) return "the first frame must be a key frame";
      continue;
    }
    const std::string& name = plan.files[frame.file];
    FrameFile& file = files[frame.file];
    std::string reason = file.loaded ? "" : LoadFrameFile(folder, name, file);
    if (reason.empty()) reason = CheckFrame(frame, file, i == 0, width, height);
    if (!reason.empty()) return TextForDisplay(name) + ": " + reason;
  }
  return "";
}

bool ImportTrack(const fs::path& path, std::vector<uint8_t>& track, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadWholeFile(path.string(), bytes, &reason)) return Fail(error, std::string(kAnimSoundFile) + ": " + reason);
  WavSound sound;
  if (!ParseWav(bytes, sound, &reason)) return Fail(error, std::string(kAnimSoundFile) + ": " + reason);
  WadyEncoded encoded = EncodeWadyByteSound(sound.samples, sound.channels, sound.rate, WadyByteOptions{});
  if (encoded.entry.empty()) return Fail(error, std::string(kAnimSoundFile) + ": the sound cannot be coded as WADY");
  track = std::move(encoded.entry);
  return true;
}

}  // namespace

bool ImportAnimFolder(const std::string& folder_name, std::vector<uint8_t>& entry, std::string* error) {
  const fs::path folder(folder_name);
  MoviePlan plan;
  std::error_code ec;
  const fs::path list = folder / kAnimListFile;
  if (fs::is_regular_file(list, ec)) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(list.string(), bytes, &reason)) return Fail(error, reason);
    reason = ReadFrameList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), plan);
    if (!reason.empty()) return Fail(error, reason);
  }
  if (plan.frames.empty()) AddFolderFrames(folder, plan);
  if (plan.frames.empty()) return Fail(error, "no frames: neither " + std::string(kAnimListFile) + " lines nor JPEG files");
  std::string reason = CheckPlanSize(plan, PlannedEntryBytes(folder, plan));
  if (!reason.empty()) return Fail(error, reason);

  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<FrameFile> files;
  reason = LoadFrames(folder, plan, files, width, height);
  if (!reason.empty()) return Fail(error, reason);
  std::vector<uint8_t> track;
  if (fs::is_regular_file(folder / kAnimSoundFile, ec) && !ImportTrack(folder / kAnimSoundFile, track, error)) {
    return false;
  }
  std::vector<AnimFrameSource> sources;
  sources.reserve(plan.frames.size());
  uint64_t entry_bytes = kAnimHeaderSize + plan.frames.size() * kTableBytesPerFrame + track.size();
  for (const FramePlan& frame : plan.frames) {
    const std::span<const uint8_t> jpeg =
        frame.file == kNoFile ? std::span<const uint8_t>() : std::span<const uint8_t>(files[frame.file].bytes);
    sources.push_back({frame.type, frame.x, frame.y, jpeg});
    entry_bytes += jpeg.size();
  }
  // The files may have grown since they were measured, and the track adds its own bytes.
  reason = CheckPlanSize(plan, entry_bytes);
  if (!reason.empty()) return Fail(error, reason);
  entry = WriteAnimEntry(plan.period, width, height, sources, track);
  if (entry.empty()) return Fail(error, "the movie cannot be written (a side above 8192)");
  return true;
}

}  // namespace tallow::tlw
