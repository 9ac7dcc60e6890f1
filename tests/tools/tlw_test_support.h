// Runs the `tlw` binary from tests and builds the small files they feed it:
// a temporary folder, WAV files written by hand, and file helpers.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace tallow::tlw_test {

using test_support::ReadBytes;
using test_support::ReadText;
using test_support::TempFolder;
using test_support::WriteBytes;
using test_support::WriteText;


/// The files in `folder` (names only), sorted; empty when it does not exist.
inline std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

/// Runs `tlw` with `args` (each passed as one argument) and collects its
/// output in files of `scratch`. A run that hangs is stopped after a minute
/// (status 124), so a test of hostile input fails instead of stalling.
inline Outcome RunTlw(const TempFolder& scratch, const std::vector<std::string>& args) {
  std::string command = "timeout 60 " + std::string(TALLOW_BINARY_DIR) + "/apps/tlw";
  for (const std::string& a : args) {
    std::string quoted = "'";
    for (const char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += " " + quoted + "'";
  }
  const std::string out = scratch.Sub(".stdout"), err = scratch.Sub(".stderr");
  const int raw = std::system((command + " >" + out + " 2>" + err).c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = ReadText(out);
  o.err = ReadText(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return o;
}

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutId(std::vector<uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

/// A PCM WAV written the plain way: samples are 16-bit values, stored as
/// 8-bit unsigned when `bits` is 8 (value / 256 + 128). With `loop` a
/// "smpl" chunk with one loop from that frame is written before the data.
inline std::vector<uint8_t> MakeWav(int channels, uint32_t rate, int bits, const std::vector<int16_t>& samples,
                                    std::optional<uint32_t> loop = std::nullopt) {
  std::vector<uint8_t> data;
  for (const int16_t s : samples) {
    if (bits == 8) data.push_back(static_cast<uint8_t>((s >> 8) + 128));
    else Put16(data, static_cast<uint16_t>(s));
  }
  std::vector<uint8_t> body;
  PutId(body, "WAVE");
  PutId(body, "fmt ");
  Put32(body, 16);
  Put16(body, 1);
  Put16(body, channels);
  Put32(body, rate);
  Put32(body, rate * channels * bits / 8);
  Put16(body, channels * bits / 8);
  Put16(body, bits);
  if (loop) {
    PutId(body, "smpl");
    Put32(body, 60);
    for (int i = 0; i < 7; ++i) Put32(body, 0);
    Put32(body, 1);  // one loop
    Put32(body, 0);
    Put32(body, 0);
    Put32(body, 0);
    Put32(body, *loop);
    Put32(body, static_cast<uint32_t>(samples.size() / channels - 1));
    Put32(body, 0);
    Put32(body, 0);
  }
  PutId(body, "data");
  Put32(body, static_cast<uint32_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  std::vector<uint8_t> file;
  PutId(file, "RIFF");
  Put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

/// What a 16-bit PCM WAV holds, read with a plain chunk walk.
struct WavContent {
  int channels = 0;
  uint32_t rate = 0;
  int bits = 0;
  std::vector<int16_t> samples;
  std::optional<uint32_t> loop;
};

inline bool ReadWav16(const std::vector<uint8_t>& file, WavContent& wav) {
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(file[at] | file[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0) return false;
  for (size_t at = 12; at + 8 <= file.size();) {
    const uint32_t size = u32(at + 4);
    if (at + 8 + size > file.size()) return false;
    const char* id = reinterpret_cast<const char*>(&file[at]);
    if (std::memcmp(id, "fmt ", 4) == 0) {
      wav.channels = static_cast<int>(u16(at + 10));
      wav.rate = u32(at + 12);
      wav.bits = static_cast<int>(u16(at + 22));
    } else if (std::memcmp(id, "smpl", 4) == 0 && u32(at + 8 + 28) > 0) {
      wav.loop = u32(at + 8 + 36 + 8);
    } else if (std::memcmp(id, "data", 4) == 0) {
      for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(static_cast<int16_t>(u16(at + 8 + i)));
    }
    at += 8 + size + (size & 1);
  }
  return wav.bits == 16;
}

}  // namespace tallow::tlw_test
