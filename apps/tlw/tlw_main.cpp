// tlw: looks inside .tlw archives, extracts their entries and builds them
// from source files.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/tlw/tlw_commands.h"

namespace {

// Goes to stderr with status 2 when no command is given, and to stdout with status 0 for --help or
// -h. It also follows the message for an unknown command.
constexpr const char* kUsage =
    "usage: tlw COMMAND [options]\n"
    "commands:\n"
    "  list      list the entries of an archive with their kinds\n"
    "  info      show the header fields of one entry\n"
    "  extract   write entries out as PNG, WAV, Ogg, JPEG and UTF-8 text\n"
    "  key       print the script key of a script archive, found in its scripts\n"
    "  pack      build an archive from PNG, JPEG, WAV, Ogg and UTF-8 script files,\n"
    "            and movies from NAME.anim folders of JPEG frames\n"
    "Run `tlw COMMAND --help` for a command's options.\n"
    "Exit status: 0 done, 1 a file was damaged or foreign, 2 bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const std::string command = argv[1];
  // Each command sees only the arguments after its own name.
  const std::vector<std::string> args(argv + 2, argv + argc);
  // Command names must match exactly, with no abbreviation and no letter-case folding.
  if (command == "pack") return tallow::tlw::PackCommand(args);
  if (command == "list") return tallow::tlw::ListCommand(args);
  if (command == "info") return tallow::tlw::InfoCommand(args);
  if (command == "extract") return tallow::tlw::ExtractCommand(args);
  if (command == "key") return tallow::tlw::KeyCommand(args);
  // An unknown command counts as an argument error: status 2.
  std::fprintf(stderr, "tlw: unknown command \"%s\"\n%s", command.c_str(), kUsage);
  return 2;
}
