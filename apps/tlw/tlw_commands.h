// The subcommands of the archive tool `tlw`.
#pragma once

#include <string>
#include <vector>

namespace tallow::tlw {

/// Each command takes the arguments after its name and returns the exit
/// status: 0 done, 1 a file was damaged or foreign, 2 bad arguments.
int PackCommand(const std::vector<std::string>& args);
int ListCommand(const std::vector<std::string>& args);

}  // namespace tallow::tlw
