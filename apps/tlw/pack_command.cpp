// tlw pack: builds an archive from source files, converting each by its
// extension, and writes it only when every file converted.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "apps/tlw/anim_source.h"
#include "apps/tlw/command_line.h"
#include "apps/tlw/entry_name_text.h"
#include "apps/tlw/source_import.h"
#include "apps/tlw/tlw_commands.h"
#include "resources/archive_writer.h"
#include "resources/atomic_file.h"
#include "resources/script_mask.h"

namespace tallow::tlw {

namespace {

// Printed to stdout on --help, and to stderr below the message after any argument error. The rules
// it states for entry names and folders are the ones EntryNameForFile and ExpandFolders apply.
constexpr const char* kUsage =
    "usage: tlw pack --format fixed|variable [options] -o ARCHIVE FILES|FOLDERS...\n"
    "  --format fixed        the script archive index (qz_data.tlw, qz_data2.tlw)\n"
    "  --format variable     every other archive\n"
    "  --name-width W        name field width of the variable index (default: longest name + 1)\n"
    "  --script-key KEY      the 5-character script key (default: the built-in one)\n"
    "  --coding block|byte   WADY coding of WAV files: block for effects (default), byte for music\n"
    "  --loop FRAME          byte coding: the frame every sound loops back to (default: the\n"
    "                        WAV file's own \"smpl\" loop, else 0)\n"
    "A FOLDER stands for the files directly in it, in name order. Each file becomes an\n"
    "entry named after the file without its extension, upper-cased:\n"
    "  .png          a packed picture        .jpg .jpeg   kept as JPEG\n"
    "  .wav          a WADY sound (8- or 16-bit PCM, mono or stereo)\n"
    "  .txt          a UTF-8 script: Shift-JIS lines, each ended by a NUL, masked with the key\n"
    "  .ogg .anm     checked and kept        other files  kept as they are\n"
    "  NAME.anim/    a folder: one movie entry NAME from its JPEG frames, in name order\n"
    "                (all key frames, 33 = a frame every 33,333 us), or as listed in its\n"
    "                frames.txt: \"period P\", then one line a frame: \"key FILE\",\n"
    "                \"partial X Y FILE\" or \"resync\"; and sound.wav, its sound track;\n"
    "                at most 1048576 frames and 2 GiB, as the player takes them\n"
    "A file that is damaged or not what its extension says stops the pack: nothing is written.\n"
    "An ARCHIVE that is a symbolic link is refused, not written through.\n";

// The options handed to ParseCommandLine as valued ones. MakePlan reads each back with Value or
// Has; --format and -o must be given, and the rest have defaults.
constexpr std::string_view kValued[] = {"--format", "--name-width", "--script-key", "--coding", "--loop", "-o"};

// Everything MakePlan derives from the command line. `inputs` are the files after folder
// expansion, and each of them gives a distinct entry name.
struct PackPlan {
  bool fixed = false;
  int name_width = 0;
  ImportOptions import;
  std::string output;
  std::vector<std::string> inputs;
};

// Each folder among `paths` stands for the files in it (not those in its
// sub-folders, nor hidden ones), in name order; a movie folder (NAME.anim)
// is one entry, whether named or found inside a folder.
std::vector<std::string> ExpandFolders(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code ec;
    // A path that is not a folder, or whose status cannot be read, is passed on as a file, so
    // ImportSourceFile reports it if it cannot be opened.
    if (!std::filesystem::is_directory(path, ec)) {
      files.push_back(path);
      continue;
    }
    if (IsAnimFolder(path)) {
      // The trailing separator must go: the stem of "intro.anim/" is empty, while the stem of
      // "intro.anim" is "intro", giving the entry INTRO.
      files.push_back(WithoutTrailingSeparators(path));
      continue;
    }
    std::vector<std::string> inside;
    // Iteration order is unspecified, hence the sort below. A folder that cannot be opened sets ec
    // and contributes no files.
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
      const std::string name = entry.path().filename().string();
      const bool movie = entry.is_directory(ec) && IsAnimFolder(entry.path().string());
      if ((movie || entry.is_regular_file(ec)) && !name.empty() && name[0] != '.') {
        inside.push_back(entry.path().string());
      }
    }
    // Sorting the whole paths of one folder orders them by name, byte by byte, so "B.png" comes
    // before "a.png".
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return files;
}

// Returns an error message, empty when the plan is complete.
std::string MakePlan(const CommandLine& line, PackPlan& plan) {
  const std::string format = line.Value("--format");
  if (format != "fixed" && format != "variable") return "--format must be fixed or variable";
  plan.fixed = format == "fixed";
  long long number = 0;
  // Parsed before the format check below, so a malformed width is reported as such even with
  // --format fixed.
  if (line.Has("--name-width")) {
    if (!ParseNumber(line.Value("--name-width"), 0, 1 << 20, number)) return "--name-width takes a number of bytes";
    plan.name_width = static_cast<int>(number);
  }
  if (plan.fixed && line.Has("--name-width")) return "--name-width applies to the variable format only";
  plan.import.script_key = line.Value("--script-key", kDefaultScriptKey);
  if (!IsValidScriptKey(plan.import.script_key)) return "--script-key takes exactly 5 printable ASCII characters";
  const std::string coding = line.Value("--coding", "block");
  if (coding != "block" && coding != "byte") return "--coding must be block or byte";
  plan.import.coding = coding == "byte" ? WadyCoding::kByte : WadyCoding::kBlock;
  // --loop is refused rather than ignored under block coding. Any 32-bit value passes here;
  // ImportWav checks it against the length of each sound.
  if (line.Has("--loop")) {
    if (plan.import.coding != WadyCoding::kByte) return "--loop needs --coding byte";
    if (!ParseNumber(line.Value("--loop"), 0, UINT32_MAX, number)) return "--loop takes a frame number";
    plan.import.loop_frame = static_cast<uint32_t>(number);
  }
  plan.output = line.Value("-o");
  if (plan.output.empty()) return "-o ARCHIVE is missing";
  plan.inputs = ExpandFolders(line.positional);
  // Maps each entry name to the first path that gave it. A later path with the same name, such as
  // sfx/Boom.wav after music/boom.ogg (both BOOM), is reported together with that first path.
  std::map<std::string, std::string> seen;
  for (const std::string& path : plan.inputs) {
    const std::string name = EntryNameForFile(path);
    if (name.empty()) return TextForDisplay(path) + " gives an empty entry name";
    if (const auto [it, fresh] = seen.emplace(name, path); !fresh) {
      return TextForDisplay(it->second) + " and " + TextForDisplay(path) + " both give the entry name " +
             EntryNameForDisplay(name);
    }
  }
  return "";
}

// Archives are written through links (the atomic write replaces what a link
// leads to), so a link given as the output would put the archive wherever it
// points. True, with a message, when `path` is one.
bool RefusedAsLink(const std::string& path) {
  // is_symlink looks at the link itself, so a link to a missing target is refused too. When the
  // status cannot be read, the command goes on and the write reports any failure.
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return false;
  std::fprintf(stderr, "tlw pack: %s is a symbolic link, not followed; nothing written\n",
               TextForDisplay(path).c_str());
  return true;
}

}  // namespace

int PackCommand(const std::vector<std::string>& args) {
  const CommandLine line = ParseCommandLine(args, kValued);
  // Help takes effect only after a clean parse; with a parse error, the error and the usage go to
  // stderr with status 2.
  if (line.help && line.error.empty()) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  PackPlan plan;
  std::string error = line.error;
  if (error.empty()) error = MakePlan(line, plan);
  if (!error.empty()) {
    std::fprintf(stderr, "tlw pack: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // Checked before any conversion, so a refused output costs no work.
  if (RefusedAsLink(plan.output)) return 1;
  // Every entry is converted in memory before anything is written. The first file that fails ends
  // the command with status 1 and leaves the output untouched.
  std::vector<ArchiveEntrySource> entries;
  for (const std::string& path : plan.inputs) {
    std::vector<uint8_t> data;
    std::vector<std::string> notes;
    if (!ImportSourceFile(path, plan.import, data, &error, &notes)) {
      std::fprintf(stderr, "tlw pack: %s: %s; nothing written\n", TextForDisplay(path).c_str(), error.c_str());
      return 1;
    }
    // Notes are advice only: they are printed and the file is still packed.
    for (const std::string& note : notes) {
      std::fprintf(stderr, "tlw pack: %s: note: %s\n", TextForDisplay(path).c_str(), note.c_str());
    }
    // The name comes from the same path by the same function, so it matches the one MakePlan
    // checked for duplicates.
    entries.push_back({EntryNameForFile(path), std::move(data)});
  }
  std::vector<uint8_t> archive;
  const bool built = plan.fixed ? BuildFixedArchive(entries, archive, &error)
                                : BuildVariableArchive(entries, plan.name_width, archive, &error);
  // A refusal by the builder exits with 2 and the usage, as bad arguments do.
  if (!built) {
    std::fprintf(stderr, "tlw pack: %s; nothing written\n%s", error.c_str(), kUsage);
    return 2;
  }
  // Checked again: the archive may have taken a while to build.
  if (RefusedAsLink(plan.output)) return 1;
  if (!WriteFileAtomically(plan.output, archive)) {
    std::fprintf(stderr, "tlw pack: cannot write %s\n", TextForDisplay(plan.output).c_str());
    return 1;
  }
  return 0;
}

}  // namespace tallow::tlw
