// Building .tlw archives in memory in either index format, and masking
// script text for the script archives: used by the tlw tool and by tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallow {

struct ArchiveEntrySource {
  std::string name;           ///< stored as given (readers upper-case it); no NUL bytes
  std::vector<uint8_t> data;  ///< stored as given
};

/// Fixed format (names up to 55 bytes; longer -> false with a message). Entry data follows the index
/// in entry order. False with a message in `*error` (when not null) and `out` emptied for a name that
/// is too long or holds a NUL byte, or an archive that would reach 2 GiB.
bool BuildFixedArchive(const std::vector<ArchiveEntrySource>& entries, std::vector<uint8_t>& out, std::string* error);

/// Variable format with name field width `name_width` (0 = the longest name + 1, rounded up to 4).
/// False as for BuildFixedArchive, and for a negative width or a name that leaves no room for its NUL.
bool BuildVariableArchive(const std::vector<ArchiveEntrySource>& entries, int name_width, std::vector<uint8_t>& out,
                          std::string* error);

/// Masks script text bytes with the key (same operation as removing it).
std::vector<uint8_t> MaskScript(std::string_view text, std::string_view key);

}  // namespace tallow
