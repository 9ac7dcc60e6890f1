// tlw pack: builds an archive from source files. UTF-8 scripts (.txt) become
// masked Shift-JIS scripts; every other file is stored as it is.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/tlw/tlw_commands.h"
#include "platform/text_codec.h"
#include "resources/archive_writer.h"
#include "resources/atomic_file.h"
#include "resources/script_mask.h"

namespace tallow::tlw {

namespace {

constexpr const char* kUsage =
    "usage: tlw pack --format fixed|variable [--name-width W] [--script-key KEY] -o ARCHIVE FILES...\n"
    "  --format fixed      the script archive index (qz_data.tlw, qz_data2.tlw)\n"
    "  --format variable   every other archive\n"
    "  --name-width W      name field width of the variable index (default: longest name + 1)\n"
    "  --script-key KEY    the 5-character script key (default: the built-in one)\n"
    "An entry is named after its file without the extension, upper-cased.\n"
    "FILE.txt is a UTF-8 script: converted to Shift-JIS, one NUL-terminated line\n"
    "a line, and masked with the key. Other files are stored as they are.\n";

struct PackOptions {
  std::string format;
  int name_width = 0;
  std::string key{kDefaultScriptKey};
  std::string output;
  std::vector<std::string> inputs;
};

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

std::string EntryName(const std::string& path) {
  std::string name = std::filesystem::path(path).stem().string();
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// UTF-8 text lines to Shift-JIS lines, each ended by a NUL.
std::string ScriptBytes(const std::string& utf8) {
  std::string out;
  std::istringstream in(utf8);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += Utf8ToSjis(line);
    out += '\0';
  }
  return out;
}

// Returns an error message, empty when the options are complete.
std::string ParseOptions(const std::vector<std::string>& args, PackOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if ((a == "--format" || a == "--name-width" || a == "-o" || a == "--script-key") && !has_value) {
      return a + " needs a value";
    }
    if (a == "--format") {
      o.format = args[++i];
    } else if (a == "--name-width") {
      try {
        o.name_width = std::stoi(args[++i]);
      } catch (...) {
        return "--name-width takes a number";
      }
    } else if (a == "-o") {
      o.output = args[++i];
    } else if (a == "--script-key") {
      o.key = args[++i];
      if (!IsValidScriptKey(o.key)) return "--script-key takes exactly 5 printable ASCII characters";
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else {
      o.inputs.push_back(a);
    }
  }
  if (o.format != "fixed" && o.format != "variable") return "--format must be fixed or variable";
  if (o.output.empty()) return "-o ARCHIVE is missing";
  return "";
}

}  // namespace

int PackCommand(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  PackOptions o;
  if (const std::string error = ParseOptions(args, o); !error.empty()) {
    std::fprintf(stderr, "tlw pack: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  std::vector<ArchiveEntrySource> entries;
  for (const std::string& path : o.inputs) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
      std::fprintf(stderr, "tlw pack: %s: cannot read the file\n", path.c_str());
      return 1;
    }
    if (std::filesystem::path(path).extension() == ".txt") {
      bytes = ScriptBytes(bytes);
      const std::vector<uint8_t> masked = MaskScript(bytes, o.key);
      entries.push_back({EntryName(path), masked});
    } else {
      entries.push_back({EntryName(path), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
  }
  std::vector<uint8_t> archive;
  std::string error;
  const bool built = o.format == "fixed" ? BuildFixedArchive(entries, archive, &error)
                                         : BuildVariableArchive(entries, o.name_width, archive, &error);
  if (!built) {
    std::fprintf(stderr, "tlw pack: %s\n", error.c_str());
    return 1;
  }
  if (!WriteFileAtomically(o.output, archive)) {
    std::fprintf(stderr, "tlw pack: cannot write %s\n", o.output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace tallow::tlw
