// tlw info ARCHIVE ENTRY: the header fields of one entry.
#include <cstdio>

#include "apps/tlw/archive_open.h"
#include "apps/tlw/entry_name_text.h"
#include "apps/tlw/archive_options.h"
#include "apps/tlw/entry_details.h"
#include "apps/tlw/tlw_commands.h"

namespace tallow::tlw {

namespace {

// Printed on --help, and after a usage error, which then exits with status 2.
constexpr const char* kUsage =
    "usage: tlw info [--format fixed|variable] [--script-key KEY] ARCHIVE ENTRY\n"
    "Shows where ENTRY lies, its kind and its header fields: picture size and stages,\n"
    "WADY coding, channels, rate, frames and loop, Ogg format, animation frames and\n"
    "period, script lines. Pictures and sounds are decoded as a check; an entry that\n"
    "does not decode gives exit status 1. Without --script-key, scripts are read with\n"
    "the built-in key when it reads them, else with the one `tlw key` finds.\n";

// The options followed by a value; unlike extract, there is no -o.
constexpr std::string_view kValued[] = {"--format", "--script-key"};

}  // namespace

int InfoCommand(const std::vector<std::string>& args) {
  const CommandLine line = ParseCommandLine(args, kValued);
  if (line.help && line.error.empty()) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string error = line.error;
  // Exactly two positionals are required, the archive and one entry name. This keeps positional[0]
  // and positional[1] in range below.
  if (error.empty() && line.positional.size() != 2) error = "give an ARCHIVE and one ENTRY";
  ArchiveOptions options;
  if (error.empty()) error = ReadArchiveOptions(line, line.positional[0], options);
  if (!error.empty()) {
    std::fprintf(stderr, "tlw info: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  const std::string& path = line.positional[0];
  ArchiveIndex index;
  if (!OpenArchiveWithKey(path, options, index)) return 1;
  // The typed UTF-8 name is converted to its stored form for the lookup. A missing entry is a
  // usage error (2), while an unreadable one is a file error (1).
  const int position = index.FindEntry(EntryNameFromUser(line.positional[1]));
  if (position < 0) {
    std::fprintf(stderr, "tlw info: %s has no entry \"%s\"\n", path.c_str(), line.positional[1].c_str());
    return 2;
  }
  std::vector<uint8_t> entry;
  if (!index.ReadEntry(position, entry)) {
    std::fprintf(stderr, "tlw info: %s: cannot read entry \"%s\"\n", path.c_str(), line.positional[1].c_str());
    return 1;
  }
  const EntryKind kind = GuessEntryKind(entry, options.format == IndexFormat::Fixed, options.script_key);
  // Where the entry lies and its kind come first; DescribeEntry adds the header fields to these
  // four lines.
  std::vector<DetailLine> lines = {{"name", EntryNameForDisplay(index.Names[position])},
                                   {"offset", std::to_string(index.Offsets[position])},
                                   {"size", std::to_string(index.Sizes[position])},
                                   {"kind", EntryKindName(kind)}};
  // The result says whether the entry decodes, not whether it is a sound. The lines are printed
  // either way, so a damaged entry still shows what its header said.
  const bool sound = DescribeEntry(entry, kind, options.script_key, lines, &error);
  for (const DetailLine& l : lines) std::printf("%s: %s\n", l.first.c_str(), l.second.c_str());
  if (!sound) {
    std::fprintf(stderr, "tlw info: %s: entry \"%s\" is damaged: %s\n", path.c_str(), line.positional[1].c_str(),
                 error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace tallow::tlw
