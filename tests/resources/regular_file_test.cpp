/*
 * Checks ReadRegularFile and CheckRegularFile, which accept only a regular file no larger than a
 * byte limit and otherwise report why as a FileReadStatus. DescribeFileRead turns a result that is
 * not ok into a message. Each case runs both functions on the same path and expects the same
 * status. A refused read must leave the caller's buffer as it was.
 */
#include "resources/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::TempFolder;
using testing_fixtures::WriteText;

// The exact and over files sit at and one past this limit, so the limit is inclusive.
constexpr uint64_t kLimit = 16;

// Every kind of thing that can sit where a small file is expected, read with a 16-byte limit.
TEST(RegularFile, RefusesWhatIsNotASmallRegularFileWithoutHanging) {
  TempFolder folder;
  WriteText(folder / "small", "hello");
  WriteText(folder / "exact", std::string(kLimit, 'x'));
  WriteText(folder / "over", std::string(kLimit + 1, 'x'));
  WriteText(folder / "empty", "");
  std::filesystem::create_directory(folder / "folder");
  // Opening a FIFO that has no writer blocks, so accepting it would hang; the elapsed-time check
  // below catches that.
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(folder / "small", folder / "link");
  // The link leads to a character device with no end, which must be refused by its kind.
  std::filesystem::create_symlink("/dev/zero", folder / "zero");
  std::filesystem::create_symlink(folder / "nowhere", folder / "dangling");
  // A terabyte that takes no disk space: refused from its size alone.
  WriteText(folder / "sparse", "");
  // Grows the file to 2^40 bytes without writing data, so the refusal can come only from the
  // reported size.
  std::filesystem::resize_file(folder / "sparse", uint64_t{1} << 40);

  const struct {
    const char* name;
    FileReadStatus status;
    const char* contents;
  } cases[] = {
      {"small", FileReadStatus::kOk, "hello"},
      {"exact", FileReadStatus::kOk, "xxxxxxxxxxxxxxxx"},
      {"empty", FileReadStatus::kOk, ""},
      {"link", FileReadStatus::kOk, "hello"},
      {"over", FileReadStatus::kTooLarge, nullptr},
      {"sparse", FileReadStatus::kTooLarge, nullptr},
      {"folder", FileReadStatus::kNotRegular, nullptr},
      {"fifo", FileReadStatus::kNotRegular, nullptr},
      {"zero", FileReadStatus::kNotRegular, nullptr},
      {"missing", FileReadStatus::kMissing, nullptr},
      {"dangling", FileReadStatus::kMissing, nullptr},
      {"small/below", FileReadStatus::kMissing, nullptr},
  };
  const auto started = std::chrono::steady_clock::now();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every refusal must leave this sentinel as it is; only an ok read replaces it.
    std::string text = "untouched";
    const FileReadResult result = ReadRegularFile(folder / c.name, kLimit, text);
    EXPECT_EQ(result.status, c.status) << DescribeFileRead(result, kLimit);
    EXPECT_EQ(text, c.contents ? c.contents : "untouched");
    // The description is empty exactly when the result is ok.
    EXPECT_EQ(DescribeFileRead(result, kLimit).empty(), result.ok());
    EXPECT_EQ(CheckRegularFile(folder / c.name, kLimit).status, c.status);
  }
  // A blocked FIFO open would push the run past this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(RegularFile, FilesWithoutATrueSizeAreStillCappedWhileReading) {
  // /proc files report a size of 0 and then deliver more.
  std::vector<uint8_t> bytes;
  // With a 4-byte limit the read must stop once the bytes delivered exceed 4, rather than trust
  // the reported size.
  EXPECT_EQ(ReadRegularFile("/proc/self/status", 4, bytes).status, FileReadStatus::kTooLarge);
  ASSERT_TRUE(ReadRegularFile("/proc/self/status", 1 << 20, bytes).ok());
  EXPECT_GT(bytes.size(), 4u);
}

TEST(RegularFile, AReadErrorIsReturnedNotThrown) {
  // A regular file whose first read fails with EIO: nothing is mapped at address 0.
  std::vector<uint8_t> bytes = {7};
  const FileReadResult result = ReadRegularFile("/proc/self/mem", kLimit, bytes);
  EXPECT_EQ(result.status, FileReadStatus::kFailed);
  // The failure comes back as kFailed with errno kept in error_number, and DescribeFileRead gives
  // the system's text for that errno.
  EXPECT_EQ(result.error_number, EIO);
  EXPECT_EQ(DescribeFileRead(result, kLimit), "Input/output error");
  // A failed read leaves the buffer's earlier byte in place.
  EXPECT_EQ(bytes, std::vector<uint8_t>{7});
}

}  // namespace
}  // namespace tallow
