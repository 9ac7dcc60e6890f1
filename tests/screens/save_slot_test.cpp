/*
 * Checks the save-slot codec and the helpers around it. Encode turns a SaveSlot into a fixed image
 * of 220738 bytes (kSlotFileBytes) in which every field has a byte range of its own.
 * DecodeSaveSlot reads such an image back; on a damaged one it returns false with an error text
 * and leaves the target slot unwritten. BlockCases sets one marker in an empty slot and compares
 * the whole image against zeros plus the marker bytes. DamageCases alters a good image built by
 * FullSlot and checks the decoder's verdict. The last tests cover the header's description and
 * comment builders, which cut text on whole two-byte characters, and MakeThumbnail's 5 x 5
 * averaging.
 */
#include "screens/save_slot.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/screens/save_fixtures.h"

namespace tallow {
namespace {

using save_fixtures::Encode;
using save_fixtures::FullSlot;
using save_fixtures::PokeWord;

// One marker set in an otherwise empty slot and the bytes it must produce.
struct BlockCase {
  // Passed to SCOPED_TRACE, so a failure names the field it belongs to.
  const char* name;
  // Absolute byte position in the encoded image where `expected` must begin.
  size_t offset;
  // Writes one marker into a fresh, all-zero slot; it must touch one field and nothing else.
  std::function<void(SaveSlot&)> set;
  // Bytes that must appear at `offset`; every other byte of the image must stay zero.
  std::vector<uint8_t> expected;
};

// The four bytes all differ, so a word written in the wrong byte order or one byte off fails the
// comparison.
const std::vector<uint8_t> kInt = {0x04, 0x03, 0x02, 0x01};  // 0x01020304 little-endian
constexpr int32_t kIntValue = 0x01020304;

// The offsets follow from blocks packed back to back. 1000 V words from 1280 end at 5280, where S
// starts. 200 S words end at 6080, 10240 read marks at 16320, 1250 T flags at 17570, 256 bytes of
// snapshot words at 17826, and 200 backlog lines of 70 bytes at 31826. The page blocks store one
// field for all 50 pages before the next field. For example, 50 layouts from 139538 take 200
// bytes, so x starts at 139738. Text fields are probed one byte before their end because the
// encoder writes a terminator in the last byte.
std::vector<BlockCase> BlockCases() {
  namespace o = slot_offset;
  // Name-record cases are relative to kNameRecord. Script names are 30 bytes each, so
  // call_scripts[8] starts at +240, current_script at +270 and loaded_script at +300. sprites[58]
  // at +418 puts sprites at +360, and speaker[18] at +558 puts speaker at +540.
  const size_t names = o::kNameRecord;
  return {
      {"description", 0, [](SaveSlot& s) { s.description[0] = '2'; }, {'2'}},
      {"comment", 96, [](SaveSlot& s) { s.comment[0] = 'c'; }, {'c'}},
      {"F flags first", 128, [](SaveSlot& s) { s.flags_f[0] = 0xA1; }, {0xA1}},
      {"F flags last", 255, [](SaveSlot& s) { s.flags_f[127] = 0xA2; }, {0xA2}},
      {"reserved first", 256, [](SaveSlot& s) { s.reserved[0] = 0xB1; }, {0xB1}},
      {"reserved last", 1279, [](SaveSlot& s) { s.reserved[1023] = 0xB2; }, {0xB2}},
      {"V000", 1280, [](SaveSlot& s) { s.v[0] = kIntValue; }, kInt},
      {"V999", 1280 + 4 * 999, [](SaveSlot& s) { s.v[999] = -2; }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"S000", 5280, [](SaveSlot& s) { s.s[0] = kIntValue; }, kInt},
      {"S199", 5280 + 4 * 199, [](SaveSlot& s) { s.s[199] = kIntValue; }, kInt},
      {"read marks first", 6080, [](SaveSlot& s) { s.read_marks[0] = 0xC1; }, {0xC1}},
      {"read marks last", 16319, [](SaveSlot& s) { s.read_marks[10239] = 0xC2; }, {0xC2}},
      {"T flags first", 16320, [](SaveSlot& s) { s.flags_t[0] = 0xD1; }, {0xD1}},
      {"T flags last", 17569, [](SaveSlot& s) { s.flags_t[1249] = 0xD2; }, {0xD2}},
      {"call depth", 17570, [](SaveSlot& s) { s.snapshot[0] = kIntValue; }, kInt},
      {"nothing-to-draw word", 17570 + 4 * 32, [](SaveSlot& s) { s.snapshot[32] = 1; }, {1, 0, 0, 0}},
      {"backlog first", 17826, [](SaveSlot& s) { s.backlog[0][0] = 'a'; }, {'a'}},
      {"backlog last", 17826 + 199 * 70 + 68, [](SaveSlot& s) { s.backlog[199][68] = 'z'; }, {'z'}},
      {"line buffer", 31826, [](SaveSlot& s) { s.line_buffer[0] = 'L'; }, {'L'}},
      {"line buffer end", 31826 + 2046, [](SaveSlot& s) { s.line_buffer[2046] = 'E'; }, {'E'}},
      {"call frame 9", names + 240, [](SaveSlot& s) { s.names.call_scripts[8][0] = 'K'; }, {'K'}},
      {"current script", names + 270, [](SaveSlot& s) { s.names.current_script[0] = 'C'; }, {'C'}},
      {"loaded script", names + 300, [](SaveSlot& s) { s.names.loaded_script[0] = 'D'; }, {'D'}},
      {"background", names + 330, [](SaveSlot& s) { s.names.background[0] = 'B'; }, {'B'}},
      {"sprites end", names + 418, [](SaveSlot& s) { s.names.sprites[58] = 'S'; }, {'S'}},
      {"overlay", names + 420, [](SaveSlot& s) { s.names.overlay[0] = 'O'; }, {'O'}},
      {"record script", names + 450, [](SaveSlot& s) { s.names.record_script[0] = 'R'; }, {'R'}},
      {"loop effect", names + 480, [](SaveSlot& s) { s.names.loop_effect[0] = 'E'; }, {'E'}},
      {"last voice", names + 510, [](SaveSlot& s) { s.names.last_voice[0] = 'V'; }, {'V'}},
      {"speaker end", names + 558, [](SaveSlot& s) { s.names.speaker[18] = 'N'; }, {'N'}},
      {"string 0", 34898, [](SaveSlot& s) { s.strings[0][0] = 's'; }, {'s'}},
      {"string 9 end", 34898 + 9 * 64 + 62, [](SaveSlot& s) { s.strings[9][62] = 't'; }, {'t'}},
      {"grid text", 35538, [](SaveSlot& s) { s.grid_text[0] = 'g'; }, {'g'}},
      {"grid text end", 37537, [](SaveSlot& s) { s.grid_text[1999] = 'h'; }, {'h'}},
      {"grid colour", 37538, [](SaveSlot& s) { s.grid_colour[0] = 4; }, {4}},
      {"grid colour end", 39537, [](SaveSlot& s) { s.grid_colour[1999] = 5; }, {5}},
      {"page 0 grid", 39538, [](SaveSlot& s) { s.pages[0].grid[0] = 'p'; }, {'p'}},
      {"page 49 grid end", 39538 + 49 * 2000 + 1999, [](SaveSlot& s) { s.pages[49].grid[1999] = 'q'; }, {'q'}},
      {"page 1 layout", 139538 + 4, [](SaveSlot& s) { s.pages[1].layout = kIntValue; }, kInt},
      {"page 49 layout", 139538 + 4 * 49, [](SaveSlot& s) { s.pages[49].layout = kIntValue; }, kInt},
      {"page 1 x0", 139738 + 40, [](SaveSlot& s) { s.pages[1].x[0] = kIntValue; }, kInt},
      {"page 49 x9", 139738 + 40 * 49 + 36, [](SaveSlot& s) { s.pages[49].x[9] = kIntValue; }, kInt},
      {"page 2 y1", 141738 + 80 + 4, [](SaveSlot& s) { s.pages[2].y[1] = kIntValue; }, kInt},
      {"page 3 scene", 143738 + 3 * 128, [](SaveSlot& s) { s.pages[3].scene[0] = 'b'; }, {'b'}},
      {"page 49 scene end", 143738 + 49 * 128 + 126, [](SaveSlot& s) { s.pages[49].scene[126] = 'e'; }, {'e'}},
      {"page 4 voices", 150138 + 4 * 256, [](SaveSlot& s) { s.pages[4].voices[0] = 'v'; }, {'v'}},
      {"page 49 voices end", 150138 + 49 * 256 + 254, [](SaveSlot& s) { s.pages[49].voices[254] = 'w'; }, {'w'}},
      {"page 5 spare", 162938 + 20, [](SaveSlot& s) { s.pages[5].spare = kIntValue; }, kInt},
      {"page 49 spare", 162938 + 4 * 49, [](SaveSlot& s) { s.pages[49].spare = kIntValue; }, kInt},
      {"thumbnail first", 163138, [](SaveSlot& s) { s.thumbnail[0] = 0xE1; }, {0xE1}},
      {"thumbnail last", 220737, [](SaveSlot& s) { s.thumbnail[kThumbnailBytes - 1] = 0xE2; }, {0xE2}},
  };
}

TEST(SaveSlotCodec, EveryBlockLandsAtItsOffsetAndNowhereElse) {
  const auto empty = std::make_unique<SaveSlot>();
  const std::vector<uint8_t> zeros = Encode(*empty);
  // Every case relies on a zero background, so the test stops here if an empty slot does not
  // encode to all zeros.
  ASSERT_EQ(zeros, std::vector<uint8_t>(kSlotFileBytes, 0));
  for (const BlockCase& c : BlockCases()) {
    SCOPED_TRACE(c.name);
    auto slot = std::make_unique<SaveSlot>();
    c.set(*slot);
    // The expected image is the zero image with the case's bytes copied in at its offset; for
    // "V999", FE FF FF FF goes to 1280 + 3996 = 5276.
    std::vector<uint8_t> expected = zeros;
    std::copy(c.expected.begin(), c.expected.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
    const std::vector<uint8_t> bytes = Encode(*slot);
    if (bytes == expected) continue;
    // On a mismatch only the first differing offset is reported, which points at the misplaced
    // block, instead of printing both images.
    size_t first = 0;
    while (bytes[first] == expected[first]) ++first;
    ADD_FAILURE() << "first wrong byte at offset " << first;
  }
}

TEST(SaveSlotCodec, OnlyTheNamedSnapshotWordsAreWritten) {
  auto slot = std::make_unique<SaveSlot>();
  // Each snapshot word gets its own value, 1000 + w, so a word written to the wrong place cannot
  // pass as the right one.
  for (int w = 0; w < snapshot_word::kCount; ++w) slot->snapshot[w] = 1000 + w;
  const std::vector<uint8_t> bytes = Encode(*slot);
  for (int w = 0; w < snapshot_word::kCount; ++w) {
    const bool named = w <= 30 || w == 32;
    int32_t value = 0;
    // Word w sits at kSnapshot + 4 w, which is 17570 for word 0.
    std::memcpy(&value, bytes.data() + slot_offset::kSnapshot + 4 * w, 4);
    // Word 31, set to 1031 in the slot, must read back 0 because it is not among the written
    // words.
    EXPECT_EQ(value, named ? 1000 + w : 0) << "word " << w;
  }
}

TEST(SaveSlotCodec, RoundTripKeepsEveryField) {
  // Seed 7 fills every field, so a field the decoder skips or misplaces changes the re-encoded
  // image.
  const auto slot = FullSlot(7);
  const std::vector<uint8_t> bytes = Encode(*slot);
  auto decoded = std::make_unique<SaveSlot>();
  std::string error;
  // The decoder's error text is printed if it refuses an image the encoder produced.
  ASSERT_TRUE(DecodeSaveSlot(bytes, *decoded, error)) << error;
  // Every field has bytes of its own (the table above), so equal images mean equal fields.
  EXPECT_EQ(Encode(*decoded), bytes);
  // Direct comparisons for a word array, one page's y coordinates, a name and one snapshot word.
  EXPECT_EQ(decoded->v, slot->v);
  EXPECT_EQ(decoded->pages[49].y, slot->pages[49].y);
  EXPECT_EQ(decoded->names.speaker, slot->names.speaker);
  // The resume-position word must come back with the value the fixture stored.
  EXPECT_EQ(decoded->snapshot[snapshot_word::kResumePos], 812);
}

TEST(SaveSlotCodec, TextFieldsAreAlwaysTerminated) {
  // A damaged file whose text fields run to their last byte: decoding cuts
  // each at its end, raw blocks keep every byte.
  std::vector<uint8_t> bytes = Encode(*FullSlot());
  std::memset(bytes.data() + slot_offset::kBacklog, 'x', 70);
  // Background is 30 bytes at name-record +330, so 30 'y' come back as 29.
  std::memset(bytes.data() + slot_offset::kNameRecord + 330, 'y', 30);  // background
  // The 96-byte description comes back as 95 'z'.
  std::memset(bytes.data() + slot_offset::kHeader, 'z', 96);
  // Grid text is a raw block, so byte 99 of the 100 'g' is kept as written.
  std::memset(bytes.data() + slot_offset::kGridText, 'g', 100);
  auto decoded = std::make_unique<SaveSlot>();
  std::string error;
  ASSERT_TRUE(DecodeSaveSlot(bytes, *decoded, error)) << error;
  EXPECT_EQ(std::string(decoded->backlog[0].data()), std::string(69, 'x'));
  EXPECT_EQ(std::string(decoded->names.background.data()), std::string(29, 'y'));
  EXPECT_EQ(std::string(decoded->description.data()), std::string(95, 'z'));
  EXPECT_EQ(decoded->grid_text[99], 'g');

  // The encoder terminates them too, so what it writes always reads back the same.
  auto slot = FullSlot();
  // All 30 bytes of the overlay name hold 'o', with no terminator.
  slot->names.overlay.fill('o');
  const std::vector<uint8_t> written = Encode(*slot);
  // Overlay starts at name-record +420; byte 28 keeps 'o' and byte 29 is written as 0.
  EXPECT_EQ(written[slot_offset::kNameRecord + 420 + 28], 'o');
  EXPECT_EQ(written[slot_offset::kNameRecord + 420 + 29], 0);
}

// A change to a good file image and whether the decoder must still take it.
struct DamageCase {
  // Passed to SCOPED_TRACE.
  const char* name;
  // Edits the copy of the good image in place: shortens, lengthens or overwrites it.
  std::function<void(std::vector<uint8_t>&)> damage;
  // When not null, this is a piece of text that the decoder's error must contain; it is matched
  // with find, not compared whole.
  const char* reason;  // nullptr: the file is still good
};

// Cases come in pairs around each limit, one refused and one accepted. Call depth 10 is refused
// and 9 accepted; text row 20 and 19; column 100 and 99; backlog count 201 and 200; write offset
// 70 and 69; resume 5001 and 5000. 220738 is the only accepted length. An empty call-frame name is
// accepted, while an empty current or loaded script name is refused.
std::vector<DamageCase> DamageCases() {
  namespace w = snapshot_word;
  const size_t names = slot_offset::kNameRecord;
  // word(index, value) returns a damage step that stores `value` in snapshot word `index` through
  // PokeWord. Both values are captured by copy, so each case keeps its own numbers after
  // DamageCases returns.
  const auto word = [](int index, int32_t value) {
    return [=](std::vector<uint8_t>& b) { PokeWord(b, index, value); };
  };
  return {
      {"one byte short", [](auto& b) { b.pop_back(); }, "220737 bytes instead of 220738"},
      {"one byte long", [](auto& b) { b.push_back(0); }, "220739 bytes"},
      {"empty", [](auto& b) { b.clear(); }, "0 bytes"},
      {"call depth 10", word(w::kCallDepth, 10), "call depth 10"},
      {"call depth -1", word(w::kCallDepth, -1), "call depth"},
      {"call depth 9", word(w::kCallDepth, 9), nullptr},
      {"negative return position", word(w::kReturnPos + 8, -5), "return position"},
      {"pause of 2^31 - 1 ticks", word(w::kPauseTimer, INT32_MAX), "pause timer 2147483647"},
      {"pause of -1", word(w::kPauseTimer, -1), "pause timer -1"},
      {"pause of an hour", word(w::kPauseTimer, 65454), nullptr},
      {"character delay 2^31 - 1", word(w::kCharDelay, INT32_MAX), "character delay 2147483647"},
      {"character delay -1", word(w::kCharDelay, -1), "character delay -1"},
      {"a minute a character", word(w::kCharDelay, 1091), nullptr},
      {"whole lines at once", word(w::kCharDelay, 0), nullptr},
      {"text row 20", word(w::kTextRow, 20), "text row 20"},
      {"text row 19", word(w::kTextRow, 19), nullptr},
      {"text column 100", word(w::kTextColumn, 100), "text column 100"},
      {"text column -1", word(w::kTextColumn, -1), "text column"},
      {"text column 99", word(w::kTextColumn, 99), nullptr},
      {"backlog count 201", word(w::kBacklogCount, 201), "backlog line count 201"},
      {"backlog count 200", word(w::kBacklogCount, 200), nullptr},
      {"backlog write offset 70", word(w::kBacklogWriteOffset, 70), "backlog write offset"},
      {"backlog write offset 69", word(w::kBacklogWriteOffset, 69), nullptr},
      {"negative line start", word(w::kLineStartPos, -1), "line start position"},
      {"resume past the script", word(w::kResumePos, 5001), "resume position 5001 is outside 0..5000"},
      {"resume at the script end", word(w::kResumePos, 5000), nullptr},
      {"negative resume", word(w::kResumePos, INT_MIN), "resume position"},
      {"negative script size", word(w::kScriptSize, -1), "script size"},
      {"line position past the buffer", word(w::kLinePos, 2048), "line position"},
      {"negative page count", word(w::kPageCount, -1), "page count"},
      {"current script unterminated",
       [=](auto& b) { std::memset(b.data() + names + 270, 'M', 30); }, "current script name is not NUL-terminated"},
      {"loaded script empty", [=](auto& b) { b[names + 300] = 0; }, "loaded script name is empty"},
      {"current script empty", [=](auto& b) { b[names + 270] = 0; }, "current script name is empty"},
      {"call frame unterminated",
       [=](auto& b) { std::memset(b.data() + names + 240, 'F', 30); }, "call frame script name is not NUL-terminated"},
      {"call frame empty", [=](auto& b) { b[names + 0] = 0; }, nullptr},
  };
}

TEST(SaveSlotCodec, DamagedFilesAreRefusedAndLeaveTheSlotAlone) {
  // A single good image is made once; each case damages its own copy.
  const std::vector<uint8_t> good = Encode(*FullSlot());
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    auto slot = std::make_unique<SaveSlot>();
    // A marker that a refused decode must not disturb.
    slot->v[5] = 12345;
    std::string error;
    const bool ok = DecodeSaveSlot(bytes, *slot, error);
    if (!c.reason) {
      // For a file that must be accepted, the refusal text is printed if the decoder refuses it.
      EXPECT_TRUE(ok) << error;
      continue;
    }
    EXPECT_FALSE(ok);
    // Only a substring is required, so "call depth" matches whatever value the message goes on to
    // name.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refused decode must leave every field as it was; the marker in v[5] shows whether any
    // field was written.
    EXPECT_EQ(slot->v[5], 12345) << "the slot was written although the file was refused";
  }
}

TEST(SaveSlotHeader, DescriptionWithAndWithoutMap) {
  const SaveTime time{2024, 3, 5, 7, 8, 9};
  // The description is the 19-character stamp, two spaces and the title, here 19 + 2 + 9 = 30
  // bytes; the map flag appends "(Map)".
  const auto plain = MakeSaveDescription(time, "Chapter 1", false);
  EXPECT_EQ(std::string(plain.data()), "2024/03/05 07:08:09  Chapter 1");
  EXPECT_TRUE(std::all_of(plain.begin() + 30, plain.end(), [](char c) { return c == 0; }));
  const auto map = MakeSaveDescription(time, "Chapter 1", true);
  EXPECT_EQ(std::string(map.data()), "2024/03/05 07:08:09  Chapter 1(Map)");

  // A header built by hand: the description at 0 and the comment at kSaveCommentOffset, in a
  // buffer of kSaveHeaderBytes.
  std::vector<uint8_t> header(kSaveHeaderBytes, 0);
  std::memcpy(header.data(), map.data(), map.size());
  const auto comment = MakeCommentField("Quick Save");
  std::memcpy(header.data() + kSaveCommentOffset, comment.data(), comment.size());
  SaveHeaderText text;
  ASSERT_TRUE(ReadSaveHeader(header, text));
  EXPECT_EQ(text.time, "2024/03/05 07:08:09");
  // time takes the first 19 characters and one separating space, so details keeps the second
  // space.
  EXPECT_EQ(text.details, " Chapter 1(Map)");
  EXPECT_EQ(text.comment, "Quick Save");
  // A header one byte short of kSaveHeaderBytes is refused.
  header.pop_back();
  EXPECT_FALSE(ReadSaveHeader(header, text));
}

TEST(SaveSlotHeader, LongTitlesAreCutOnWholeCharacters) {
  const SaveTime time{2024, 12, 31, 23, 59, 58};
  const std::string stamp = "2024/12/31 23:59:58  ";
  // Only the first 63 bytes of a title count.
  const auto ascii = MakeSaveDescription(time, std::string(70, 'x'), false);
  EXPECT_EQ(std::string(ascii.data()), stamp + std::string(63, 'x'));
  // "ab" and 31 two-byte characters: the 31st would end at byte 64 of the title.
  std::string wide = "ab";
  for (int i = 0; i < 31; ++i) wide += "\x82\xa0";
  const auto cut = MakeSaveDescription(time, wide, false);
  // The cut drops the whole 31st character, so 62 bytes of the title remain instead of 63.
  EXPECT_EQ(std::string(cut.data()), stamp + wide.substr(0, 62));

  // Absurd clock values make the text longer than the field: it is cut to 94
  // bytes, or short enough that "(Map)" and the terminator still fit.
  const SaveTime absurd{INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN};
  const auto full = MakeSaveDescription(absurd, std::string(63, 't'), false);
  EXPECT_EQ(std::strlen(full.data()), 94u);
  const auto map = MakeSaveDescription(absurd, std::string(63, 't'), true);
  const std::string map_text(map.data());
  EXPECT_EQ(map_text.size(), 95u);
  // With the map flag the text is cut to 90 bytes, "(Map)" fills bytes 90 to 94, and byte 95 holds
  // the terminator.
  EXPECT_EQ(map_text.substr(90), "(Map)");
  EXPECT_EQ(map[95], 0);
}

TEST(SaveSlotComment, CutsAtThirtyBytesWithoutSplittingACharacter) {
  std::string sixteen_wide;
  // Bytes from 0x81 to 0x9F and from 0xE0 to 0xFC start a two-byte Shift-JIS character; half-width
  // katakana such as 0xB1 are single bytes. Sixteen full-width characters are 32 bytes and are cut
  // to 15 characters (30 bytes). With "a" first only 29 bytes fit, because the 15th character
  // would end at byte 31. 28 'q' plus E0 40 fill exactly 30 bytes, so FC 40 is dropped.
  for (int i = 0; i < 16; ++i) sixteen_wide += "\x82\xa0";  // full-width あ
  const struct {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"empty", "", ""},
      {"sixteen full-width", sixteen_wide, sixteen_wide.substr(0, 30)},
      {"half-width first", std::string("a").append(sixteen_wide), std::string("a").append(sixteen_wide, 0, 28)},
      {"31 ASCII", std::string(31, 'q'), std::string(30, 'q')},
      {"half-width katakana are one byte", std::string(31, '\xb1'), std::string(30, '\xb1')},
      {"upper lead range", std::string(28, 'q') + "\xe0\x40\xfc\x40", std::string(28, 'q') + "\xe0\x40"},
      {"lone lead byte at the end", "ab\x82", "ab"},
      {"stops at a NUL", std::string("ab\0cd", 5), "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // CutComment and MakeCommentField must agree; the field holds the cut text followed only by
    // zeros.
    EXPECT_EQ(CutComment(c.input), c.expected);
    const auto field = MakeCommentField(c.input);
    EXPECT_EQ(std::string(field.data()), c.expected);
    EXPECT_TRUE(std::all_of(field.begin() + static_cast<std::ptrdiff_t>(c.expected.size()), field.end(),
                            [](char b) { return b == 0; }));
  }
}

TEST(SaveSlotThumbnail, AveragesEachFiveByFiveBox) {
  // 800 x 600 with 4 padding bytes a row that must never be read as pixels.
  const size_t stride = 800 * 3 + 4;
  // Every byte starts at 0xFF, so any padding byte read as a pixel would raise a box's mean.
  std::vector<uint8_t> screen(stride * 600, 0xFF);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      uint8_t* p = screen.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
      p[0] = static_cast<uint8_t>(x / 5);  // blue: the thumbnail column
      p[1] = static_cast<uint8_t>(y / 5);  // green: the thumbnail row
      // red: 13 of the 25 pixels of every box at 255: mean 132.6
      p[2] = (y % 5) * 5 + (x % 5) < 13 ? 255 : 0;
    }
  }
  std::array<uint8_t, kThumbnailBytes> thumb{};
  MakeThumbnail(screen, 800, 600, stride, thumb);
  // Corner and middle boxes: blue must equal the column and green the row, so a box read from the
  // wrong place shows at once.
  for (int ty : {0, 61, 119}) {
    for (int tx : {0, 77, 159}) {
      // Thumbnail rows are 160 pixels of 3 bytes with no padding.
      const uint8_t* t = thumb.data() + (static_cast<size_t>(ty) * 160 + static_cast<size_t>(tx)) * 3;
      EXPECT_EQ(t[0], tx) << tx << "," << ty;
      EXPECT_EQ(t[1], ty) << tx << "," << ty;
      // The mean of 132.6 must come out as 133, so the average is rounded to nearest; truncating
      // would give 132.
      EXPECT_EQ(t[2], 133) << tx << "," << ty;
    }
  }
  // A picture smaller than it claims gives a black thumbnail rather than a read past its end.
  thumb.fill(9);
  // The buffer is one row short of stride * 600.
  MakeThumbnail(std::span<const uint8_t>(screen).first(stride * 599), 800, 600, stride, thumb);
  EXPECT_TRUE(std::all_of(thumb.begin(), thumb.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace tallow
