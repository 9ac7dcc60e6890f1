#include "apps/tlw/file_bytes.h"

#include <filesystem>
#include <fstream>

namespace tallow::tlw {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
  auto fail = [&](const char* reason) {
    if (error) *error = reason;
    return false;
  };
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return fail("no such file");
  if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot read the file");
  if (size > kMaxInputFileBytes) return fail("larger than 2 GiB, more than an archive can hold");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the file");
  std::vector<uint8_t> data(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (static_cast<uintmax_t>(in.gcount()) != size) return fail("cannot read the whole file");
  bytes = std::move(data);
  return true;
}

}  // namespace tallow::tlw
