// Whole input files for the tool, through the shared regular-file reader.
#include "apps/tlw/file_bytes.h"

#include "resources/regular_file.h"

namespace tallow::tlw {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
  const FileReadResult read = ReadRegularFile(path, kMaxInputFileBytes, bytes);
  if (read.ok()) return true;
  if (error) {
    *error = read.status == FileReadStatus::kTooLarge ? "larger than 2 GiB, more than an archive can hold"
                                                      : DescribeFileRead(read, kMaxInputFileBytes);
  }
  return false;
}

}  // namespace tallow::tlw
