// tlw pack of a movie folder: the frame list, the JPEG frames checked
// against the movie's size, and the WAV track coded as WADY.
#include "apps/tlw/anim_source.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "apps/tlw/file_bytes.h"
#include "apps/tlw/wav_file.h"
#include "audio/wady_encoder.h"
#include "graphics/anim_entry.h"
#include "graphics/jpeg_picture.h"

namespace tallow::tlw {
namespace {

namespace fs = std::filesystem;

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

struct FramePlan {
  AnimFrameType type = AnimFrameType::kKey;
  long x = 0;
  long y = 0;
  std::string file;  ///< empty for a resync frame
  int line = 0;      ///< in frames.txt; 0 when taken from the folder
};

bool IsJpegName(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".jpg" || ext == ".jpeg";
}

std::vector<FramePlan> FolderFrames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    if (item.is_regular_file(ec) && IsJpegName(item.path())) names.push_back(item.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<FramePlan> plan;
  for (const std::string& name : names) plan.push_back({AnimFrameType::kKey, 0, 0, name, 0});
  return plan;
}

// Reads frames.txt into `period` and `plan`. Returns an error text, empty
// on success.
std::string ReadFrameList(const std::string& text, uint32_t& period, std::vector<FramePlan>& plan) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    const std::string where = std::string(kAnimListFile) + " line " + std::to_string(number) + ": ";
    FramePlan frame;
    frame.line = number;
    if (word == "period") {
      long value = 0;
      if (!(words >> value) || value < 1 || value > kAnimMaxPeriodMs) {
        return where + "period takes milliseconds (1 to " + std::to_string(kAnimMaxPeriodMs) + ")";
      }
      period = static_cast<uint32_t>(value);
      continue;
    }
    if (word == "key") {
      frame.type = AnimFrameType::kKey;
    } else if (word == "partial") {
      frame.type = AnimFrameType::kPartial;
      if (!(words >> frame.x >> frame.y) || frame.x < 0 || frame.y < 0 || frame.x > 65535 || frame.y > 65535) {
        return where + "partial takes X Y (0 to 65535) and a file";
      }
    } else if (word == "resync") {
      frame.type = AnimFrameType::kResync;
      plan.push_back(frame);
      continue;
    } else {
      return where + "expected period, key, partial or resync, not \"" + word + "\"";
    }
    std::getline(words >> std::ws, frame.file);
    if (frame.file.empty()) return where + word + " needs a file";
    plan.push_back(frame);
  }
  return "";
}

// Reads and checks one frame's JPEG against the movie's size (set by the
// first frame). Returns an error text, empty on success.
std::string LoadFrame(const fs::path& folder, const FramePlan& frame, bool first, uint32_t& width, uint32_t& height,
                      std::vector<uint8_t>& bytes) {
  const std::string where = frame.file + ": ";
  std::string reason;
  if (!ReadWholeFile((folder / frame.file).string(), bytes, &reason)) return where + reason;
  Surface picture;
  if (!DecodeJpegPicture(bytes, picture, &reason)) return where + "not a readable JPEG picture: " + reason;
  const auto w = static_cast<uint32_t>(picture.width);
  const auto h = static_cast<uint32_t>(picture.height);
  if (first) {
    if (frame.type != AnimFrameType::kKey) return where + "the first frame must be a key frame";
    width = w;
    height = h;
    return "";
  }
  const std::string size = std::to_string(w) + " x " + std::to_string(h);
  const std::string movie = std::to_string(width) + " x " + std::to_string(height);
  if (frame.type == AnimFrameType::kKey && (w != width || h != height)) {
    return where + "a key frame of " + size + " in a movie of " + movie;
  }
  if (frame.type == AnimFrameType::kPartial && (frame.x + w > width || frame.y + h > height)) {
    return where + size + " at " + std::to_string(frame.x) + ", " + std::to_string(frame.y) +
           " lies outside the movie's " + movie;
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
  uint32_t period = kAnimDefaultPeriod;
  std::vector<FramePlan> plan;
  std::error_code ec;
  const fs::path list = folder / kAnimListFile;
  if (fs::is_regular_file(list, ec)) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(list.string(), bytes, &reason)) return Fail(error, reason);
    reason = ReadFrameList(std::string(bytes.begin(), bytes.end()), period, plan);
    if (!reason.empty()) return Fail(error, reason);
  }
  if (plan.empty()) plan = FolderFrames(folder);
  if (plan.empty()) return Fail(error, "no frames: neither " + std::string(kAnimListFile) + " lines nor JPEG files");

  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<std::vector<uint8_t>> jpegs(plan.size());
  for (size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].type == AnimFrameType::kResync) {
      if (i == 0) return Fail(error, "the first frame must be a key frame");
      continue;
    }
    const std::string reason = LoadFrame(folder, plan[i], i == 0, width, height, jpegs[i]);
    if (!reason.empty()) return Fail(error, reason);
  }
  std::vector<uint8_t> track;
  if (fs::is_regular_file(folder / kAnimSoundFile, ec) && !ImportTrack(folder / kAnimSoundFile, track, error)) {
    return false;
  }
  std::vector<AnimFrameSource> sources;
  for (size_t i = 0; i < plan.size(); ++i) {
    sources.push_back({plan[i].type, static_cast<uint16_t>(plan[i].x), static_cast<uint16_t>(plan[i].y), jpegs[i]});
  }
  entry = WriteAnimEntry(period, width, height, sources, track);
  if (entry.empty()) return Fail(error, "the movie cannot be written (more than 4 GiB, or a side above 8192)");
  return true;
}

}  // namespace tallow::tlw
