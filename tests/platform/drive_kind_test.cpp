// Which mount holds a path, and whether that is an optical drive.
#include "platform/drive_kind.h"

#include <gtest/gtest.h>

namespace tallow {
namespace {

constexpr const char* kMounts =
    "overlay / overlay rw,relatime 0 0\n"
    "proc /proc proc rw 0 0\n"
    "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
    "/dev/sr1 /media/cd udf ro 0 0\n"
    "/dev/sr2 /media/my\\040disc iso9660 ro 0 0\n"
    "tmpfs /media/cdrom/inner tmpfs rw 0 0\n"
    "broken line\n"
    "/dev/sda1 /data/ ext4 rw 0 0\n";

struct MountCase {
  const char* path;
  const char* type;
};

TEST(DriveKindTest, LongestMountPointHoldingThePathWins) {
  const MountCase cases[] = {
      {"/home/player/game", "overlay"},
      {"/media/cdrom", "iso9660"},
      {"/media/cdrom/qz_gra.tlw", "iso9660"},
      {"/media/cd/qz_gra.tlw", "udf"},          // not taken for /media/cdrom
      {"/media/cdromx/file", "overlay"},        // a longer name is no folder below
      {"/media/my disc/qz_gra.tlw", "iso9660"}, // escaped space
      {"/media/cdrom/inner/x", "tmpfs"},
      {"/data/x", "ext4"},                      // trailing slash of the mount point
  };
  for (const MountCase& c : cases) EXPECT_EQ(MountTypeFor(kMounts, c.path), c.type) << c.path;
}

TEST(DriveKindTest, LaterMountOverTheSameFolderWins) {
  const char* mounts =
      "/dev/sr0 /mnt iso9660 ro 0 0\n"
      "tmpfs /mnt tmpfs rw 0 0\n";
  EXPECT_EQ(MountTypeFor(mounts, "/mnt/a"), "tmpfs");
  EXPECT_EQ(MountTypeFor(mounts, "relative/path"), "");
  EXPECT_EQ(MountTypeFor("", "/x"), "");
}

TEST(DriveKindTest, RealPathsAreAnsweredWithoutFailing) {
  EXPECT_FALSE(PathIsOnOpticalDrive(TALLOW_SOURCE_DIR));
  EXPECT_FALSE(PathIsOnOpticalDrive(""));
  EXPECT_FALSE(PathIsOnOpticalDrive("/no/such/folder/anywhere"));
}

}  // namespace
}  // namespace tallow
