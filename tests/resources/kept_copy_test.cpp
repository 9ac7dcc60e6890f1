/*
 * Checks how a damaged file is moved aside under a name that records when it was kept.
 * KeptCopyName builds that name from a local time and a sequence number, and KeptCopyOrder parses
 * it back into a sortable key for one base name. KeepAside renames the file to a free name of that
 * form and leaves only the newest copies up to a limit. KeptCopyNames lists the copies that
 * remain, oldest first.
 */
#include "resources/kept_copy.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

// Temporary folders and whole-file reads and writes.
using namespace testing_fixtures;
namespace fs = std::filesystem;

// Fills a std::tm by hand so names can be checked against fixed times without the clock; the year
// counts from 1900 and the month from zero, as the struct expects.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(KeptCopy, NamesSayWhenAndSortFromTheOldest) {
  const std::tm t = Time(2025, 3, 4, 5, 6, 7);
  // The first copy in a second has no sequence suffix, so the name ends at the six time digits.
  EXPECT_EQ(KeptCopyName("save0.dat", t, 1), "save0.dat.bad-20250304-050607");
  // From the second copy within the same second, the sequence follows as a decimal suffix.
  EXPECT_EQ(KeptCopyName("save0.dat", t, 2), "save0.dat.bad-20250304-050607-2");
  // In the order they were kept: by time, then the sequence within a second (10 after 9).
  const std::vector<std::string> in_order = {
      KeptCopyName("kaiso.dat", Time(2024, 12, 31, 23, 59, 59), 1), KeptCopyName("kaiso.dat", t, 1),
      KeptCopyName("kaiso.dat", t, 9), KeptCopyName("kaiso.dat", t, 10), KeptCopyName("kaiso.dat", Time(2025, 3, 4, 5, 6, 8), 1)};
  // Each neighbouring pair must parse and compare strictly increasing, so the sequence is ordered
  // as a number: compared as strings, -10 would sort before -9.
  for (size_t i = 0; i + 1 < in_order.size(); ++i) {
    const auto older = KeptCopyOrder("kaiso.dat", in_order[i]);
    const auto newer = KeptCopyOrder("kaiso.dat", in_order[i + 1]);
    ASSERT_TRUE(older && newer) << in_order[i] << " " << in_order[i + 1];
    EXPECT_LT(*older, *newer) << in_order[i] << " " << in_order[i + 1];
  }
  // Each of these must be refused for base save0.dat: a wrong digit count, an explicit -1, a
  // zero-padded or three-digit sequence, trailing text, another scheme, another base, or a
  // non-digit in the date.
  for (const char* other : {"save0.dat", "save0.dat.bad", "save0.dat.bad-2025030-050607", "save0.dat.bad-20250304050607",
                            "save0.dat.bad-20250304-050607-1", "save0.dat.bad-20250304-050607-02",
                            "save0.dat.bad-20250304-050607-100", "save0.dat.bad-20250304-050607x",
                            "save0.dat.tmp-1-0", "kaiso.dat.bad-20250304-050607", "save0.dat.bad-2025a304-050607"}) {
    EXPECT_FALSE(KeptCopyOrder("save0.dat", other)) << other;
  }
}

TEST(KeptCopy, EveryCopyKeepsItsOwnNameAndOnlyTheNewestStay) {
  TempFolder folder;
  const std::string path = folder / "save0.dat";
  WriteText(folder / "save0.dat.bad", "an older copy of another naming, left alone");
  for (size_t i = 1; i <= kKeptCopies + 2; ++i) {
    WriteText(path, "damaged " + std::to_string(i));
    std::string error;
    const auto kept = KeepAside(path, kKeptCopies, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(ReadText(*kept), "damaged " + std::to_string(i));
    EXPECT_FALSE(fs::exists(path));
  }
  // Only the newest kKeptCopies survive, oldest first, so entry i holds copy i+3; the plain .bad
  // file matches no kept name and is left in place.
  const std::vector<std::string> kept = KeptCopyNames(folder.path(), "save0.dat");
  ASSERT_EQ(kept.size(), kKeptCopies);
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ReadText(folder / kept[i]), "damaged " + std::to_string(i + 3));
  EXPECT_TRUE(fs::exists(folder / "save0.dat.bad"));
}

TEST(KeptCopy, NeverReplacesAnEntryAndMovesALinkNotItsTarget) {
  TempFolder folder;
  // Copies of every second around now already exist: the new one takes the next sequence.
  const std::time_t now = std::time(nullptr);
  // Fills every second from one before now to three after with a first copy, so whatever second
  // KeepAside reads, it must take sequence 2.
  for (std::time_t t = now - 1; t <= now + 3; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    WriteText(folder / KeptCopyName("kaiso.dat", local, 1), "earlier");
  }
  WriteText(folder / "target.txt", "the user's own file");
  fs::create_symlink(folder / "target.txt", folder / "kaiso.dat");
  std::string error;
  const auto kept = KeepAside(folder / "kaiso.dat", 10, error);
  ASSERT_TRUE(kept) << error;
  EXPECT_TRUE(kept->ends_with("-2")) << *kept;
  EXPECT_TRUE(fs::is_symlink(*kept));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "kaiso.dat")));
  EXPECT_EQ(ReadText(folder / "target.txt"), "the user's own file");
  // Five earlier copies plus the new one make six, under the limit of 10, so none is removed.
  EXPECT_EQ(KeptCopyNames(folder.path(), "kaiso.dat").size(), 6u);

  EXPECT_FALSE(KeepAside(folder / "kaiso.dat", 10, error)) << "nothing there to keep";
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tallow
