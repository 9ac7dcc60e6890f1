/*
 * Checks the PNG code: EncodePng and DecodePng turn a Surface into bytes and back, and WritePng
 * and ReadPng do the same with files. Decoding damaged bytes fails and leaves the output picture
 * unchanged. Writing does not follow links planted at temporary names. A write that fails part way
 * leaves neither the new file nor a temporary file, and an older file keeps its bytes. Reading a
 * pipe or a folder fails at once with a "not a regular file" message.
 */
#include "platform/png_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "tests/support/test_files.h"

namespace tallow {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::ReadText;
using test_support::TempFolder;
using test_support::WriteBytes;
using test_support::WriteText;

// Pixels that do not compress, so the file is about as large as the picture.
Surface Noise(int w, int h) {
  Surface s(w, h);
  // A linear congruential generator with a fixed seed, so every call with the same size gives the
  // same pixels, which the planted-link test relies on; uint32_t arithmetic wraps modulo 2^32, and
  // bits 16 and up give each byte.
  uint32_t x = 12345;
  for (uint8_t& p : s.pixels) {
    x = x * 1103515245 + 12345;
    p = static_cast<uint8_t>(x >> 16);
  }
  return s;
}

TEST(PngFile, RoundTripsAndRefusesDamagedBytesLeavingThePictureAlone) {
  const Surface picture = Noise(7, 5);
  std::vector<uint8_t> png;
  std::string error;
  ASSERT_TRUE(EncodePng(picture, png, &error)) << error;
  Surface back;
  ASSERT_TRUE(DecodePng(png, back, &error)) << error;
  EXPECT_EQ(back.pixels, picture.pixels);
  // Prefixes of the encoded bytes: empty, the first 8 bytes, half, and all but the last byte.
  for (const size_t keep : {size_t{0}, size_t{8}, png.size() / 2, png.size() - 1}) {
    Surface untouched(1, 1);
    EXPECT_FALSE(DecodePng(std::span(png).first(keep), untouched, &error)) << keep;
    // The one-pixel picture keeps its width, so a failed decode does not resize the output.
    EXPECT_EQ(untouched.width, 1) << keep;
  }
}

// Links planted where the old writer put its temporary file, or where this one will try first:
// neither is followed, and the picture still arrives.
TEST(PngFile, PlantedLinksAtTemporaryNamesAreNeverFollowed) {
  TempFolder dir;
  WriteText(dir / "victim", "precious");
  const std::string path = dir / "shot.png";
  fs::create_symlink(dir / "victim", path + ".tmp");
  // A link at the writer's first per-process temporary name as well as at the plain .tmp name.
  fs::create_symlink(dir / "victim", path + ".tmp-" + std::to_string(getpid()) + "-0");
  std::string error;
  ASSERT_TRUE(WritePng(path, Noise(4, 4), &error)) << error;
  EXPECT_EQ(ReadText(dir / "victim"), "precious");
  Surface back;
  ASSERT_TRUE(ReadPng(path, back, &error)) << error;
  EXPECT_EQ(back.pixels, Noise(4, 4).pixels);
}

// A file-size limit stands in for a full disk: the write stops part way.
TEST(PngFile, AWriteThatRunsOutOfSpaceLeavesNoFileBehind) {
  TempFolder dir;
  WriteBytes(dir / "old.png", {1, 2, 3});
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, going over the size limit makes the write fail with an error instead of
  // ending the test process.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error_new, error_old;
  const bool wrote_new = WritePng(dir / "new.png", Noise(64, 64), &error_new);
  const bool wrote_old = WritePng(dir / "old.png", Noise(64, 64), &error_old);
  // The limit and the signal are restored before any check runs or the folder is read.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(wrote_new);
  EXPECT_FALSE(wrote_old);
  EXPECT_NE(error_new.find(dir / "new.png"), std::string::npos) << error_new;
  EXPECT_EQ(ReadBytes(dir / "old.png"), (std::vector<uint8_t>{1, 2, 3}));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  // Only old.png remains: no new.png and no temporary file were left behind.
  EXPECT_EQ(left, std::vector<std::string>{"old.png"});
}

TEST(PngFile, ReadingWhatIsNotARegularFileFailsAtOnce) {
  TempFolder dir;
  // With no writer, an ordinary open of a FIFO for reading would block, so this checks that the
  // read fails without waiting.
  ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.png");
  for (const char* name : {"pipe.png", "folder.png"}) {
    Surface picture;
    std::string error;
    EXPECT_FALSE(ReadPng(dir / name, picture, &error));
    EXPECT_EQ(error, dir / name + ": not a regular file");
  }
}

}  // namespace
}  // namespace tallow
