// tlw list ARCHIVE: name, offset, size and kind of every entry.
#include <cstdio>

#include "apps/tlw/archive_open.h"
#include "apps/tlw/entry_name_text.h"
#include "apps/tlw/archive_options.h"
#include "apps/tlw/entry_kind.h"
#include "apps/tlw/tlw_commands.h"

namespace tallow::tlw {

namespace {

constexpr const char* kUsage =
    "usage: tlw list [--format fixed|variable] [--script-key KEY] ARCHIVE\n"
    "Lists every entry, one a line: name, offset, size in bytes and the kind guessed\n"
    "from its content (packed picture, JPEG, WADY block, WADY byte, Ogg, animation,\n"
    "script, other). Script archives (qz_data*.tlw) use the fixed index, every other\n"
    "archive the variable one, unless --format says otherwise. The script key is\n"
    "needed to recognise scripts; without --script-key it is the built-in one when\n"
    "that reads them, else the one `tlw key` finds.\n";

constexpr std::string_view kValued[] = {"--format", "--script-key"};

}  // namespace

int ListCommand(const std::vector<std::string>& args) {
  CommandLine line;
  ArchiveOptions options;
  if (const std::optional<int> done = StartOneArchiveCommand("list", kUsage, args, kValued, line, options)) {
    return *done;
  }
  ArchiveIndex index;
  if (!OpenArchiveWithKey(line.positional[0], options, index)) return 1;
  int status = 0;
  // A single buffer is refilled by ReadEntry for every entry.
  std::vector<uint8_t> entry;
  for (int i = 0; i < index.Count; ++i) {
    // An entry that cannot be read is still listed, with kind "unreadable". It makes the exit
    // status 1 without stopping the listing.
    const char* kind = "unreadable";
    if (index.ReadEntry(i, entry)) {
      kind = EntryKindName(GuessEntryKind(entry, options.format == IndexFormat::Fixed, options.script_key));
    } else {
      status = 1;
    }
    // The name is padded to 24 columns, and the offset and size are right-aligned in 10. A display
    // name longer than 24 columns pushes the rest of its line to the right.
    std::printf("%-24s %10d %10d  %s\n", EntryNameForDisplay(index.Names[i]).c_str(), index.Offsets[i],
                index.Sizes[i], kind);
  }
  return status;
}

}  // namespace tallow::tlw
