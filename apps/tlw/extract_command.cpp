// tlw extract ARCHIVE [ENTRY...] -o DIR: every entry (or the named ones) to
// a file of its own in DIR, converted to a format other programs read.
#include <cstdio>
#include <filesystem>
#include <set>

#include "apps/tlw/archive_open.h"
#include "apps/tlw/entry_name_text.h"
#include "apps/tlw/archive_options.h"
#include "apps/tlw/entry_export.h"
#include "apps/tlw/entry_file_name.h"
#include "apps/tlw/tlw_commands.h"

namespace tallow::tlw {

namespace {

// Printed on --help, and after any usage error, which then exits with status 2.
constexpr const char* kUsage =
    "usage: tlw extract [--format fixed|variable] [--script-key KEY] ARCHIVE [ENTRY...] -o DIR\n"
    "Writes every entry (or only the ENTRY names given) into DIR, which is created if needed:\n"
    "  packed pictures -> NAME.png (24-bit)      JPEG pictures -> NAME.jpg\n"
    "  WADY sounds     -> NAME.wav (16-bit PCM)  Ogg voices    -> NAME.ogg\n"
    "  scripts         -> NAME.txt (unmasked, UTF-8, one line a line; without --script-key\n"
    "                     with the built-in key when it reads them, else the one `tlw key` finds)\n"
    "  animations      -> NAME.anm               anything else -> NAME.bin\n"
    "Names are converted from Shift-JIS to UTF-8; a byte that is not Shift-JIS becomes %XX.\n"
    "When two names give the same file name, the later entry is written as NAME~2 (and so\n"
    "on) with a message. Entry names that would lead outside DIR are refused, and so is a\n"
    "symbolic link in DIR where an entry would go. An entry that is damaged or refused is\n"
    "skipped with a message, and the exit status is 1.\n";

// Passed to ParseCommandLine as the options that are followed by a value.
constexpr std::string_view kValued[] = {"--format", "--script-key", "-o"};

// The positions to extract: all, or the named ones in the order given.
bool ChooseEntries(const ArchiveIndex& index, const std::vector<std::string>& names, std::vector<int>& positions) {
  // With no names given, every position from 0 to Count-1 is taken, in archive order.
  if (names.empty()) {
    for (int i = 0; i < index.Count; ++i) positions.push_back(i);
    return true;
  }
  for (const std::string& name : names) {
    // The typed UTF-8 name is converted to the stored form before the lookup. The first unknown
    // name stops the command before any folder is made or anything is written.
    const int position = index.FindEntry(EntryNameFromUser(name));
    if (position < 0) {
      std::fprintf(stderr, "tlw extract: %s has no entry \"%s\"\n", index.FileName.c_str(), name.c_str());
      return false;
    }
    positions.push_back(position);
  }
  return true;
}

// Extracts one entry under a file name no earlier entry took (recorded in `taken`); false (with
// a message) when it was refused or damaged.
bool ExtractOne(const ArchiveIndex& index, int position, const ArchiveOptions& options, const std::string& folder,
                std::set<std::string>& taken) {
  // The display name is used only in messages. The stem is a different conversion, with %XX rather
  // than \xNN escapes, and only the stem is checked for safety.
  const std::string name = EntryNameForDisplay(index.Names[position]);
  const std::string stem = EntryFileStem(index.Names[position]);
  std::string reason;
  if (!IsSafeEntryFileName(stem, &reason)) {
    std::fprintf(stderr, "tlw extract: entry \"%s\" refused: %s\n", name.c_str(), reason.c_str());
    return false;
  }
  std::vector<uint8_t> entry;
  if (!index.ReadEntry(position, entry)) {
    std::fprintf(stderr, "tlw extract: entry \"%s\" cannot be read\n", name.c_str());
    return false;
  }
  // Scripts are looked for only in fixed-index archives. A fixed-index entry that ends as kOther
  // has failed every test, including the script test with this key. It is still written, as .bin,
  // and leaves the exit status unchanged.
  const EntryKind kind = GuessEntryKind(entry, options.format == IndexFormat::Fixed, options.script_key);
  if (options.format == IndexFormat::Fixed && kind == EntryKind::kOther) {
    std::fprintf(stderr, "tlw extract: entry \"%s\" is no script with this key; written as stored\n", name.c_str());
  }
  // The extension comes from the kind, so equal stems of different kinds do not collide. A renamed
  // file is reported but still written.
  const std::string file = UnusedFileName(stem, ExportExtension(kind), taken);
  if (file != stem + ExportExtension(kind)) {
    std::fprintf(stderr, "tlw extract: entry \"%s\" written as %s: an earlier entry's name gives the same file name\n",
                 name.c_str(), file.c_str());
  }
  const std::string path = (std::filesystem::path(folder) / file).string();
  // Files are written through links; a link here would lead the entry out of the folder.
  std::error_code ec;
  // When is_symlink fails, as for a path that does not exist yet, it returns false and the export
  // goes ahead.
  if (std::filesystem::is_symlink(path, ec)) {
    std::fprintf(stderr, "tlw extract: entry \"%s\" skipped: %s is a symbolic link, not followed\n", name.c_str(),
                 path.c_str());
    return false;
  }
  if (!ExportEntry(entry, kind, options.script_key, path, &reason)) {
    std::fprintf(stderr, "tlw extract: entry \"%s\" (%s) skipped: %s\n", name.c_str(), EntryKindName(kind),
                 reason.c_str());
    return false;
  }
  return true;
}

}  // namespace

int ExtractCommand(const std::vector<std::string>& args) {
  const CommandLine line = ParseCommandLine(args, kValued);
  // Help is honoured only when the command line parsed cleanly; otherwise the error and the usage
  // go to stderr.
  if (line.help && line.error.empty()) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string error = line.error;
  if (error.empty() && line.positional.empty()) error = "ARCHIVE is missing";
  if (error.empty() && line.Value("-o").empty()) error = "-o DIR is missing";
  ArchiveOptions options;
  // Each check runs only while no earlier one has failed, so the first error is the one shown.
  // positional[0] is read only after the emptiness check above.
  if (error.empty()) error = ReadArchiveOptions(line, line.positional[0], options);
  if (!error.empty()) {
    std::fprintf(stderr, "tlw extract: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  ArchiveIndex index;
  if (!OpenArchiveWithKey(line.positional[0], options, index)) return 1;
  std::vector<int> positions;
  // The positionals after the archive are the entry names.
  if (!ChooseEntries(index, {line.positional.begin() + 1, line.positional.end()}, positions)) return 2;
  const std::string folder = line.Value("-o");
  std::error_code ec;
  // The creation error is ignored. Whether DIR is a folder afterwards is what decides, so an
  // existing folder is accepted.
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "tlw extract: cannot make the folder %s\n", folder.c_str());
    return 1;
  }
  int status = 0;
  std::set<std::string> written;
  std::set<std::string> file_names;
  for (const int position : positions) {
    // Lookups take the first of two equal names, so the later one is never read.
    if (!written.insert(index.Names[position]).second) {
      std::fprintf(stderr, "tlw extract: entry \"%s\" appears twice; the later one is skipped\n",
                   EntryNameForDisplay(index.Names[position]).c_str());
      continue;
    }
    // A failed entry sets status 1, but the loop goes on with the rest.
    if (!ExtractOne(index, position, options, folder, file_names)) status = 1;
  }
  return status;
}

}  // namespace tallow::tlw
