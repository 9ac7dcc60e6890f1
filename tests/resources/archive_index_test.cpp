/*
 * These tests cover reading an archive's index in both the fixed and the variable format from
 * files built by the archive writer. The index read back holds upper-cased names with offsets and
 * sizes, and looks entries up by name without regard to ASCII case. ReadEntry goes to the file on
 * each call, so a file that shrinks or disappears later makes reads fail and empties the buffer.
 * Any damaged header or record gives an empty index and a single warning line on stderr naming the
 * file. A missing file or an empty path gives an empty index without a warning.
 */
#include "resources/archive_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "resources/archive_writer.h"
#include "tests/resources/resource_fixtures.h"

namespace tallow {
namespace {

using testing_fixtures::Bytes;
using testing_fixtures::StoreU32;
using testing_fixtures::TempFolder;
using testing_fixtures::WriteBytes;

// The width goes only to the variable writer. A failed build records a test failure but still
// returns whatever bytes were produced.
std::vector<uint8_t> Build(IndexFormat format, const std::vector<ArchiveEntrySource>& entries, int width = 0) {
  std::vector<uint8_t> bytes;
  std::string error;
  const bool built = format == IndexFormat::Fixed ? BuildFixedArchive(entries, bytes, &error)
                                                  : BuildVariableArchive(entries, width, bytes, &error);
  EXPECT_TRUE(built) << error;
  return bytes;
}

// Each TEST_P below runs once per format listed in INSTANTIATE_TEST_SUITE_P.
class ArchiveIndexFormats : public ::testing::TestWithParam<IndexFormat> {};

TEST_P(ArchiveIndexFormats, ReadsNamesUpperCasedAndEntriesByName) {
  TempFolder folder;
  const std::string path = folder / "a.tlw";
  // A two-byte character whose trail byte is "a" (0x61) must keep it lower-case.
  const std::string sjis_name = "\x83\x61x";
  // The two spellings of bg01 are both stored, so the index must keep duplicates.
  WriteBytes(path, Build(GetParam(), {{"bg01", Bytes("first")},
                                      {"Voice_A", Bytes("")},
                                      {sjis_name, Bytes("kana")},
                                      {"BG01", Bytes("duplicate")}}));

  const ArchiveIndex index = ReadArchiveIndex(path, GetParam());
  ASSERT_EQ(index.Count, 4);
  EXPECT_EQ(index.FileName, path);
  // Only ASCII letters are upper-cased, and the trail byte after lead byte 0x83 is left alone.
  // With width 0 passed to the writer, the variable index reports a name width of 8.
  EXPECT_EQ(index.Names, (std::vector<std::string>{"BG01", "VOICE_A", "\x83\x61X", "BG01"}));
  EXPECT_EQ(index.NameWidth, GetParam() == IndexFormat::Variable ? 8 : 0);

  struct Lookup {
    std::string name;
    int position;
  };
  // Lookups ignore case and return the first match, so BG01 finds 0 and never 3. A trail byte of
  // 'A' instead of 'a' does not match, a prefix does not match, and an empty name finds nothing.
  const Lookup lookups[] = {{"bg01", 0},  {"BG01", 0},  {"Bg01", 0},        {"voice_a", 1},
                            {sjis_name, 2}, {"\x83\x41X", -1}, {"bg0", -1}, {"", -1}};
  for (const Lookup& lookup : lookups) {
    EXPECT_EQ(index.FindEntry(lookup.name), lookup.position) << lookup.name;
  }

  std::vector<uint8_t> out;
  ASSERT_TRUE(index.ReadEntry(0, out));
  EXPECT_EQ(out, Bytes("first"));
  // Filling the buffer with "stale" first shows that ReadEntry replaces its contents rather than
  // appending.
  out = Bytes("stale");
  ASSERT_TRUE(index.ReadEntry(1, out));  // an empty entry reads as empty
  EXPECT_TRUE(out.empty());
  // Entry 3 cannot be reached by name, but it is still readable by position.
  ASSERT_TRUE(index.ReadEntry(3, out));
  EXPECT_EQ(out, Bytes("duplicate"));
}

TEST_P(ArchiveIndexFormats, EmptyArchiveIsHarmless) {
  TempFolder folder;
  const std::string path = folder / "empty.tlw";
  WriteBytes(path, Build(GetParam(), {}));
  ::testing::internal::CaptureStderr();
  const ArchiveIndex index = ReadArchiveIndex(path, GetParam());
  // An archive with no entries is valid, so no warning may be printed.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(index.Count, 0);
  EXPECT_EQ(index.FindEntry("ANY"), -1);
  std::vector<uint8_t> out;
  EXPECT_FALSE(index.ReadEntry(0, out));
}

INSTANTIATE_TEST_SUITE_P(Both, ArchiveIndexFormats, ::testing::Values(IndexFormat::Fixed, IndexFormat::Variable));

TEST(ArchiveIndex, MissingFileOrEmptyPathGivesEmptyIndexSilently) {
  TempFolder folder;
  for (const std::string& path : {std::string(), folder / "absent.tlw"}) {
    ::testing::internal::CaptureStderr();
    const ArchiveIndex index = ReadArchiveIndex(path, IndexFormat::Variable);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << path;
    EXPECT_EQ(index.Count, 0);
    EXPECT_EQ(index.FileName, path);
  }
}

TEST(ArchiveIndex, NameFillingItsWholeFieldEndsAtTheFieldEnd) {
  // N = 2, W = 4: "abcd" has no NUL inside its field; "xy" has one.
  std::vector<uint8_t> bytes(8 + 2 * 12, 0);
  StoreU32(bytes, 0, 2);
  StoreU32(bytes, 4, 4);
  const std::string names[] = {"abcd", "xy"};
  for (int i = 0; i < 2; ++i) {
    // "abcd" fills all four bytes, so the name must stop at the field end rather than run into the
    // offset.
    std::copy(names[i].begin(), names[i].end(), bytes.begin() + 8 + 12 * i);
    StoreU32(bytes, 8 + 12 * i + 4, static_cast<uint32_t>(bytes.size()));
  }
  TempFolder folder;
  WriteBytes(folder / "w.tlw", bytes);
  const ArchiveIndex index = ReadArchiveIndex(folder / "w.tlw", IndexFormat::Variable);
  EXPECT_EQ(index.Names, (std::vector<std::string>{"ABCD", "XY"}));
}

// A valid archive damaged in one place must give an empty index and one warning naming the file.
struct DamageCase {
  const char* label;
  IndexFormat format;
  std::function<void(std::vector<uint8_t>&)> damage;
  const char* reason;  // part of the warning
};

// Both base archives hold "ONE" (4 bytes) and "TWO" (3 bytes). Variable: W = 4, records at 8 and 20.
// Fixed: records at 4 and 68; offset fields at 60 and 124.
const DamageCase kDamageCases[] = {
    {"count larger than the file", IndexFormat::Variable, [](auto& b) { StoreU32(b, 0, 1000); }, "do not fit"},
    {"count negative", IndexFormat::Variable, [](auto& b) { StoreU32(b, 0, 0x80000000u); }, "negative entry count"},
    {"count at the 32-bit limit", IndexFormat::Variable, [](auto& b) { StoreU32(b, 0, 0xFFFFFFFFu); }, "negative entry count"},
    {"name width 0", IndexFormat::Variable, [](auto& b) { StoreU32(b, 4, 0); }, "name width 0"},
    // Nine-byte records that the file really holds, one more than an index may have.
    {"count past the entry limit", IndexFormat::Variable,
     [](auto& b) {
       // With a name width of 1, each record is 9 bytes. Resizing makes the file really hold all
       // the records, so the entry limit, not "do not fit", is what must be reported.
       StoreU32(b, 0, kMaxArchiveEntries + 1);
       StoreU32(b, 4, 1);
       b.resize(8 + 9 * (size_t{kMaxArchiveEntries} + 1));
     }, "more than the 1048576 an index may hold"},
    {"name width huge", IndexFormat::Variable, [](auto& b) { StoreU32(b, 4, 0x7FFFFFF0u); }, "do not fit"},
    {"name width negative", IndexFormat::Variable, [](auto& b) { StoreU32(b, 4, 0xFFFFFFF8u); }, "negative name width"},
    {"offset past the end", IndexFormat::Variable, [](auto& b) { StoreU32(b, 20 + 4, b.size()); }, "entry 1 lies past the end"},
    {"size past the end", IndexFormat::Variable, [](auto& b) { StoreU32(b, 20 + 8, b.size()); }, "entry 1 lies past the end"},
    {"offset negative", IndexFormat::Variable, [](auto& b) { StoreU32(b, 8 + 4, 0xFFFFFFFFu); }, "negative offset or size in entry 0"},
    {"size negative", IndexFormat::Variable, [](auto& b) { StoreU32(b, 8 + 8, 0x80000000u); }, "negative offset or size in entry 0"},
    {"offset plus size wraps 32 bits", IndexFormat::Variable,
     [](auto& b) {
       // Each value is positive as a signed 32-bit number, but their sum is not; the entry must
       // still be reported as past the end.
       StoreU32(b, 8 + 4, 0x7FFFFFFFu);
       StoreU32(b, 8 + 8, 0x7FFFFFFFu);
     }, "entry 0 lies past the end"},
    {"record block truncated", IndexFormat::Variable, [](auto& b) { b.resize(8 + 12 + 5); }, "do not fit"},
    {"file shorter than the header", IndexFormat::Variable, [](auto& b) { b.resize(6); }, "shorter than its header"},
    {"file of zero bytes", IndexFormat::Variable, [](auto& b) { b.clear(); }, "shorter than its header"},
    {"fixed: count larger than the file", IndexFormat::Fixed, [](auto& b) { StoreU32(b, 0, 3); }, "do not fit"},
    {"fixed: count negative", IndexFormat::Fixed, [](auto& b) { StoreU32(b, 0, 0xFFFFFFFFu); }, "negative entry count"},
    {"fixed: size past the end", IndexFormat::Fixed, [](auto& b) { StoreU32(b, 68 + 60, 0x100000u); }, "entry 1 lies past the end"},
    {"fixed: record block truncated", IndexFormat::Fixed, [](auto& b) { b.resize(4 + 64 + 10); }, "do not fit"},
    {"fixed: file shorter than the header", IndexFormat::Fixed, [](auto& b) { b.resize(2); }, "shorter than its header"},
};

TEST(ArchiveIndex, DamagedIndexGivesEmptyIndexAndOneWarning) {
  TempFolder folder;
  for (const DamageCase& c : kDamageCases) {
    // The width 4 applies only to the variable format; the fixed writer ignores it.
    std::vector<uint8_t> bytes = Build(c.format, {{"one", Bytes("1111")}, {"two", Bytes("222")}}, 4);
    c.damage(bytes);
    const std::string path = folder / "damaged.tlw";
    // Each case writes over the same file, starting from a fresh, undamaged build.
    WriteBytes(path, bytes);

    ::testing::internal::CaptureStderr();
    const ArchiveIndex index = ReadArchiveIndex(path, c.format);
    const std::string warning = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(index.Count, 0) << c.label;
    // Every array must be empty, not just the count.
    EXPECT_TRUE(index.Names.empty() && index.Offsets.empty() && index.Sizes.empty()) << c.label;
    EXPECT_EQ(index.FindEntry("ONE"), -1) << c.label;
    EXPECT_NE(warning.find(path), std::string::npos) << c.label << ": " << warning;
    // Exactly one newline means exactly one warning line.
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << c.label << ": " << warning;
    EXPECT_NE(warning.find(c.reason), std::string::npos) << c.label << ": " << warning;
  }
}

TEST(ArchiveIndex, ReadEntryFailsSafelyAndEmptiesTheBuffer) {
  TempFolder folder;
  const std::string path = folder / "r.tlw";
  const std::vector<uint8_t> bytes = Build(IndexFormat::Variable, {{"one", Bytes("1111")}, {"two", Bytes("222")}});
  WriteBytes(path, bytes);
  const ArchiveIndex index = ReadArchiveIndex(path, IndexFormat::Variable);
  ASSERT_EQ(index.Count, 2);

  std::vector<uint8_t> out = Bytes("stale");
  // Positions -1 and 2 (equal to Count) are both out of range, and a failed read must leave the
  // buffer empty.
  EXPECT_FALSE(index.ReadEntry(-1, out));
  EXPECT_TRUE(out.empty());
  out = Bytes("stale");
  EXPECT_FALSE(index.ReadEntry(2, out));
  EXPECT_TRUE(out.empty());

  // The archive shrinks after its index was read: the last entry now reaches past the end.
  WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
  EXPECT_TRUE(index.ReadEntry(0, out));
  EXPECT_FALSE(index.ReadEntry(1, out));
  EXPECT_TRUE(out.empty());

  std::filesystem::remove(path);
  out = Bytes("stale");
  EXPECT_FALSE(index.ReadEntry(0, out));
  EXPECT_TRUE(out.empty());

  std::vector<uint8_t> small(3);
  // The original bytes are written back. ReadEntryInto keeps the buffer's size: 4 bytes do not fit
  // in 3, while entry 1's 3 bytes fit exactly.
  WriteBytes(path, bytes);
  EXPECT_FALSE(index.ReadEntryInto(0, small));  // 4 bytes do not fit in 3
  EXPECT_TRUE(index.ReadEntryInto(1, small));
  EXPECT_EQ(small, Bytes("222"));
}

}  // namespace
}  // namespace tallow
