// The subcommands of the archive tool `tlw`: list, info, extract, key and pack,
// each called by main() with the arguments after its name.
#pragma once

#include <string>
#include <vector>

namespace tallow::tlw {

/// Each command takes the arguments after its name and returns the exit
/// status: 0 done, 1 a file was damaged or foreign, 2 bad arguments.
int PackCommand(const std::vector<std::string>& args);
int ListCommand(const std::vector<std::string>& args);
int InfoCommand(const std::vector<std::string>& args);
int ExtractCommand(const std::vector<std::string>& args);
int KeyCommand(const std::vector<std::string>& args);

}  // namespace tallow::tlw
