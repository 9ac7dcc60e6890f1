// tlw key ARCHIVE: the script key of a script archive, found in its scripts.
#include <cstdio>

#include "apps/tlw/archive_open.h"
#include "apps/tlw/archive_options.h"
#include "apps/tlw/tlw_commands.h"
#include "resources/script_key_choice.h"

namespace tallow::tlw {

namespace {

constexpr const char* kUsage =
    "usage: tlw key [--format fixed|variable] ARCHIVE\n"
    "Prints on one line the 5-character key that unmasks every entry of a script\n"
    "archive into script text (NUL-ended lines of Shift-JIS): the built-in key when\n"
    "it does, else the one found in the entries. Exit status 1, with a message, when\n"
    "no key makes them scripts. Script archives (qz_data*.tlw) use the fixed index\n"
    "unless --format says otherwise.\n";

constexpr std::string_view kValued[] = {"--format"};

}  // namespace

int KeyCommand(const std::vector<std::string>& args) {
  CommandLine line;
  ArchiveOptions options;
  // StartOneArchiveCommand handles help, usage errors and the options. A value in `done` is the
  // exit status to return at once; otherwise positional[0] is used as the archive.
  if (const std::optional<int> done = StartOneArchiveCommand("key", kUsage, args, kValued, line, options)) {
    return *done;
  }
  const std::string& path = line.positional[0];
  ArchiveIndex index;
  // The archive is opened without a script key, since ChooseScriptKey below looks for one in the
  // entries.
  if (!OpenArchive(path, options.format, index)) return 1;
  const ScriptKeyChoice choice = ChooseScriptKey(index);
  if (choice.source == ScriptKeySource::kNotFound) {
    std::fprintf(stderr, "tlw key: %s: no key makes its entries scripts\n", path.c_str());
    return 1;
  }
  // Only the key goes to stdout; the failure message above goes to stderr with status 1.
  std::printf("%s\n", choice.key.c_str());
  return 0;
}

}  // namespace tallow::tlw
