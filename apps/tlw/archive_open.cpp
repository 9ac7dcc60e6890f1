/*
 * Works out which index layout an archive uses, and opens one for the tool with a single stderr
 * line for any refusal. OpenArchive first checks that the path is a regular file. It then reads
 * the raw entry count from the header and has ReadArchiveIndex parse the index. Comparing the two
 * tells an empty archive from a damaged one.
 */
#include "apps/tlw/archive_open.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "resources/regular_file.h"

namespace tallow::tlw {

IndexFormat GuessIndexFormat(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // rfind from position 0 matches only at the start of the name: "QZ_DATA1.tlw" is Fixed, while
  // "my_qz_data.tlw" is Variable.
  return name.rfind("qz_data", 0) == 0 ? IndexFormat::Fixed : IndexFormat::Variable;
}

bool ParseIndexFormat(std::string_view name, IndexFormat& format) {
  if (name == "fixed") {
    format = IndexFormat::Fixed;
    return true;
  }
  if (name == "variable") {
    format = IndexFormat::Variable;
    return true;
  }
  return false;
}

bool OpenArchive(const std::string& path, IndexFormat format, ArchiveIndex& index) {
  // Checked first without blocking: opening a FIFO as a stream would wait for a writer.
  const FileReadResult check = CheckRegularFile(path, UINT64_MAX);
  std::ifstream in;
  if (check.ok()) in.open(path, std::ios::binary);
  if (!check.ok() || !in) {
    const std::string reason = check.ok() ? "cannot be opened" : DescribeFileRead(check, UINT64_MAX);
    std::fprintf(stderr, "tlw: %s: cannot open the file (%s)\n", path.c_str(), reason.c_str());
    return false;
  }
  // The count read below sits in the first four bytes of either header. A file shorter than its
  // own format's header is refused here, before the full parse.
  const size_t header_size = format == IndexFormat::Fixed ? 4 : 8;
  uint8_t header[8] = {};
  in.read(reinterpret_cast<char*>(header), static_cast<std::streamsize>(header_size));
  if (static_cast<size_t>(in.gcount()) != header_size) {
    std::fprintf(stderr, "tlw: %s: not a .tlw archive (shorter than the %zu-byte index header)\n", path.c_str(),
                 header_size);
    return false;
  }
  // The count is little-endian, and the top byte is widened before its 24-bit shift; bytes 03 00
  // 00 00 give 3.
  const uint32_t count = header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
  index = ReadArchiveIndex(path, format);
  // ReadArchiveIndex gives an empty index for a damaged one (and says why).
  if (count != 0 && index.Count == 0) {
    std::fprintf(stderr, "tlw: %s: not a .tlw archive of the %s index format\n", path.c_str(),
                 format == IndexFormat::Fixed ? "fixed" : "variable");
    return false;
  }
  return true;
}

}  // namespace tallow::tlw
