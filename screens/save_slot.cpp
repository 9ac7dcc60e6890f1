// The slot file codec: one table of where every field lives, walked by the
// encoder and the decoder alike, and the checks that make a damaged file safe.
#include "screens/save_slot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "resources/name_case.h"
#include "screens/little_endian.h"

namespace tallow {
namespace {

// The blocks follow each other without gaps up to the end of the file.
static_assert(slot_offset::kFlagsF == slot_offset::kHeader + kSaveHeaderBytes);
static_assert(slot_offset::kReserved == slot_offset::kFlagsF + 128);
static_assert(slot_offset::kVariablesV == slot_offset::kReserved + 1024);
static_assert(slot_offset::kVariablesS == slot_offset::kVariablesV + 4000);
static_assert(slot_offset::kReadMarks == slot_offset::kVariablesS + 800);
static_assert(slot_offset::kFlagsT == slot_offset::kReadMarks + 10240);
static_assert(slot_offset::kSnapshot == slot_offset::kFlagsT + 1250);
static_assert(slot_offset::kBacklog == slot_offset::kSnapshot + 4 * snapshot_word::kCount);
static_assert(slot_offset::kLineBuffer == slot_offset::kBacklog + kSavedBacklogLines * kSavedBacklogLineBytes);
static_assert(slot_offset::kNameRecord == slot_offset::kLineBuffer + 2048);
static_assert(slot_offset::kStringVars == slot_offset::kNameRecord + 1024);
static_assert(slot_offset::kGridText == slot_offset::kStringVars + 640);
static_assert(slot_offset::kGridColour == slot_offset::kGridText + kSavedGridBytes);
static_assert(slot_offset::kPageGrids == slot_offset::kGridColour + kSavedGridBytes);
static_assert(slot_offset::kPageLayouts == slot_offset::kPageGrids + kSavedPages * kSavedGridBytes);
static_assert(slot_offset::kPageSpriteX == slot_offset::kPageLayouts + kSavedPages * 4);
static_assert(slot_offset::kPageSpriteY == slot_offset::kPageSpriteX + kSavedPages * 40);
static_assert(slot_offset::kPageScenes == slot_offset::kPageSpriteY + kSavedPages * 40);
static_assert(slot_offset::kPageVoices == slot_offset::kPageScenes + kSavedPages * 128);
static_assert(slot_offset::kPageSpare == slot_offset::kPageVoices + kSavedPages * 256);
static_assert(slot_offset::kThumbnail == slot_offset::kPageSpare + kSavedPages * 4);
static_assert(slot_offset::kThumbnail + kThumbnailBytes == kSlotFileBytes);
static_assert(sizeof(SaveSlot::description) + sizeof(SaveSlot::comment) == kSaveHeaderBytes);

/// Where each field of the name record starts, from the record's start.
namespace name_offset {
constexpr size_t kCallScripts = 0;
constexpr size_t kCallScriptBytes = 30;
constexpr size_t kCurrentScript = 270;
constexpr size_t kLoadedScript = 300;
constexpr size_t kBackground = 330;
constexpr size_t kSprites = 360;
constexpr size_t kOverlay = 420;
constexpr size_t kRecordScript = 450;
constexpr size_t kLoopEffect = 480;
constexpr size_t kLastVoice = 510;
constexpr size_t kSpeaker = 540;
constexpr size_t kEnd = 560;  ///< the rest of the 1,024 bytes is zero
}  // namespace name_offset

static_assert(name_offset::kEnd == name_offset::kSpeaker + sizeof(NameRecord::speaker));

// The longest a text line of the interpreter can be; LinePos indexes it.
constexpr int32_t kLineBufferBytes = static_cast<int32_t>(sizeof(SaveSlot::line_buffer));

/// Whether a fixed field holds NUL-terminated text (its last byte is then
/// always 0 in the file and in memory) or raw bytes and integers.
enum class FieldKind { Raw, Text };

/// Calls `visit(file offset, field, kind)` for every field of `names`.
template <typename Names, typename Visit>
void VisitNameRecord(Names& names, Visit&& visit) {
  const size_t base = slot_offset::kNameRecord;
  for (size_t i = 0; i < names.call_scripts.size(); ++i) {
    visit(base + name_offset::kCallScripts + i * name_offset::kCallScriptBytes, names.call_scripts[i],
          FieldKind::Text);
  }
  visit(base + name_offset::kCurrentScript, names.current_script, FieldKind::Text);
  visit(base + name_offset::kLoadedScript, names.loaded_script, FieldKind::Text);
  visit(base + name_offset::kBackground, names.background, FieldKind::Text);
  visit(base + name_offset::kSprites, names.sprites, FieldKind::Text);
  visit(base + name_offset::kOverlay, names.overlay, FieldKind::Text);
  visit(base + name_offset::kRecordScript, names.record_script, FieldKind::Text);
  visit(base + name_offset::kLoopEffect, names.loop_effect, FieldKind::Text);
  visit(base + name_offset::kLastVoice, names.last_voice, FieldKind::Text);
  visit(base + name_offset::kSpeaker, names.speaker, FieldKind::Text);
}

/// Calls `visit(file offset, field, kind)` for every field of the page
/// history; the file keeps each field of the 50 pages together.
template <typename Pages, typename Visit>
void VisitPages(Pages& pages, Visit&& visit) {
  using namespace slot_offset;
  for (size_t p = 0; p < pages.size(); ++p) {
    auto& page = pages[p];
    visit(kPageGrids + p * sizeof(page.grid), page.grid, FieldKind::Raw);
    visit(kPageLayouts + p * sizeof(page.layout), page.layout, FieldKind::Raw);
    visit(kPageSpriteX + p * sizeof(page.x), page.x, FieldKind::Raw);
    visit(kPageSpriteY + p * sizeof(page.y), page.y, FieldKind::Raw);
    visit(kPageScenes + p * sizeof(page.scene), page.scene, FieldKind::Text);
    visit(kPageVoices + p * sizeof(page.voices), page.voices, FieldKind::Text);
    visit(kPageSpare + p * sizeof(page.spare), page.spare, FieldKind::Raw);
  }
}

/// Calls `visit(file offset, field, kind)` for every field of a slot, in
/// file order. The one place that says where each field lives.
template <typename Slot, typename Visit>
void VisitSlotFields(Slot& slot, Visit&& visit) {
  using namespace slot_offset;
  visit(kHeader, slot.description, FieldKind::Text);
  visit(kSaveCommentOffset, slot.comment, FieldKind::Text);
  visit(kFlagsF, slot.flags_f, FieldKind::Raw);
  visit(kReserved, slot.reserved, FieldKind::Raw);
  visit(kVariablesV, slot.v, FieldKind::Raw);
  visit(kVariablesS, slot.s, FieldKind::Raw);
  visit(kReadMarks, slot.read_marks, FieldKind::Raw);
  visit(kFlagsT, slot.flags_t, FieldKind::Raw);
  visit(kSnapshot, slot.snapshot, FieldKind::Raw);
  for (size_t i = 0; i < slot.backlog.size(); ++i) {
    visit(kBacklog + i * kSavedBacklogLineBytes, slot.backlog[i], FieldKind::Text);
  }
  visit(kLineBuffer, slot.line_buffer, FieldKind::Text);
  VisitNameRecord(slot.names, visit);
  for (size_t i = 0; i < slot.strings.size(); ++i) {
    visit(kStringVars + i * sizeof(slot.strings[i]), slot.strings[i], FieldKind::Text);
  }
  visit(kGridText, slot.grid_text, FieldKind::Raw);
  visit(kGridColour, slot.grid_colour, FieldKind::Raw);
  VisitPages(slot.pages, visit);
  visit(kThumbnail, slot.thumbnail, FieldKind::Raw);
}

/// Copies one field into the file image at `at`; text fields end in a NUL.
template <typename Field>
void PutField(std::span<uint8_t, kSlotFileBytes> out, size_t at, const Field& field, FieldKind kind) {
  if constexpr (std::is_same_v<Field, int32_t>) {
    PutLe32(out, at, field);
  } else if constexpr (std::is_same_v<typename Field::value_type, int32_t>) {
    PutLe32Array(out, at, field);
  } else {
    std::memcpy(out.data() + at, field.data(), field.size());
    if (kind == FieldKind::Text) out[at + field.size() - 1] = 0;
  }
}

/// Copies one field out of the file image at `at`; text fields are made to
/// end in a NUL so that a damaged field never runs past its buffer.
template <typename Field>
void GetField(std::span<const uint8_t> file, size_t at, Field& field, FieldKind kind) {
  if constexpr (std::is_same_v<Field, int32_t>) {
    field = GetLe32(file, at);
  } else if constexpr (std::is_same_v<typename Field::value_type, int32_t>) {
    GetLe32Array(file, at, field);
  } else {
    std::memcpy(field.data(), file.data() + at, field.size());
    if (kind == FieldKind::Text) field.back() = 0;
  }
}

/// Whether snapshot word `word` (0..63) carries state; the others are always 0.
bool IsNamedSnapshotWord(int word) {
  return word <= snapshot_word::kPageCount || word == snapshot_word::kNothingToDraw;
}

/// The snapshot word `word` of a file image that is known to be whole.
int32_t SnapshotWord(std::span<const uint8_t> file, int word) {
  return GetLe32(file, slot_offset::kSnapshot + 4 * static_cast<size_t>(word));
}

/// Fails with "<what> <value> is outside <low>..<high>".
bool InRange(int32_t value, int32_t low, int32_t high, const char* what, std::string& error) {
  if (value >= low && value <= high) return true;
  error = std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
          std::to_string(high);
  return false;
}

/// Checks the snapshot words of a whole file image against what the engine
/// can resume from without indexing past a buffer.
bool CheckSnapshot(std::span<const uint8_t> file, std::string& error) {
  using namespace snapshot_word;
  constexpr int32_t kMax = INT32_MAX;
  const auto word = [&](int w) { return SnapshotWord(file, w); };
  if (!InRange(word(kCallDepth), 0, kSavedCallFrames, "call depth", error)) return false;
  for (int frame = 0; frame < kSavedCallFrames; ++frame) {
    if (!InRange(word(kReturnPos + frame), 0, kMax, "return position", error)) return false;
  }
  if (!InRange(word(kTextColumn), 0, 99, "text column", error)) return false;
  if (!InRange(word(kTextRow), 0, 19, "text row", error)) return false;
  if (!InRange(word(kBacklogCount), 0, kSavedBacklogLines, "backlog line count", error)) return false;
  if (!InRange(word(kBacklogWriteOffset), 0, kSavedBacklogLineBytes - 1, "backlog write offset", error)) {
    return false;
  }
  if (!InRange(word(kLineStartPos), 0, kMax, "line start position", error)) return false;
  if (!InRange(word(kScriptSize), 0, kMax, "script size", error)) return false;
  if (!InRange(word(kResumePos), 0, word(kScriptSize), "resume position", error)) return false;
  if (!InRange(word(kLinePos), 0, kLineBufferBytes - 1, "line position", error)) return false;
  return InRange(word(kPageCount), 0, kMax, "page count", error);
}

/// Checks that the script name field at `at` ends within its `size` bytes
/// and, when `needed`, is not empty.
bool CheckScriptName(std::span<const uint8_t> file, size_t at, size_t size, bool needed, const char* what,
                     std::string& error) {
  const auto field = file.subspan(at, size);
  if (std::find(field.begin(), field.end(), uint8_t{0}) == field.end()) {
    error = std::string(what) + " is not NUL-terminated";
    return false;
  }
  if (needed && field[0] == 0) {
    error = std::string(what) + " is empty";
    return false;
  }
  return true;
}

/// Checks the script names of a whole file image: the current and loaded
/// scripts must be named, and every name must end within its field.
bool CheckNames(std::span<const uint8_t> file, std::string& error) {
  const size_t base = slot_offset::kNameRecord;
  constexpr size_t kField = name_offset::kCallScriptBytes;
  if (!CheckScriptName(file, base + name_offset::kCurrentScript, kField, true, "current script name", error)) {
    return false;
  }
  if (!CheckScriptName(file, base + name_offset::kLoadedScript, kField, true, "loaded script name", error)) {
    return false;
  }
  for (size_t i = 0; i < kSavedCallFrames; ++i) {
    const size_t at = base + name_offset::kCallScripts + i * kField;
    if (!CheckScriptName(file, at, kField, false, "call frame script name", error)) return false;
  }
  return true;
}

/// The longest prefix of `sjis` of at most `limit` bytes that stops before a
/// NUL and never ends inside a two-byte character.
std::string_view WholeCharacters(std::string_view sjis, size_t limit) {
  size_t used = 0;
  while (used < sjis.size() && sjis[used] != '\0') {
    const bool lead = IsSjisLeadByte(static_cast<unsigned char>(sjis[used]));
    const size_t length = lead ? 2 : 1;
    if (used + length > limit || used + length > sjis.size()) break;
    if (lead && sjis[used + 1] == '\0') break;
    used += length;
  }
  return sjis.substr(0, used);
}

/// The text of `bytes` up to its first NUL.
std::string UpToNul(std::span<const uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  return std::string(bytes.begin(), end);
}

}  // namespace

std::array<char, kSaveDescriptionBytes> MakeSaveDescription(const SaveTime& time, std::string_view title,
                                                            bool from_map) {
  constexpr std::string_view kMapMark = "(Map)";
  constexpr size_t kTitleLimit = 63;
  constexpr size_t kTextLimit = 94;
  // "(Map)" and the NUL must still fit in the 96 bytes after a full-length text.
  constexpr size_t kTextLimitBeforeMark = kSaveDescriptionBytes - 1 - kMapMark.size();

  char stamp[96];
  std::snprintf(stamp, sizeof(stamp), "%04d/%02d/%02d %02d:%02d:%02d  ", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  std::string text = stamp;
  text += WholeCharacters(title, kTitleLimit);
  text = std::string(WholeCharacters(text, from_map ? std::min(kTextLimit, kTextLimitBeforeMark) : kTextLimit));
  if (from_map) text += kMapMark;

  std::array<char, kSaveDescriptionBytes> field{};
  std::copy(text.begin(), text.end(), field.begin());
  return field;
}

std::string CutComment(std::string_view sjis) { return std::string(WholeCharacters(sjis, kSaveCommentMaxText)); }

std::array<char, kSaveCommentBytes> MakeCommentField(std::string_view sjis) {
  const std::string text = CutComment(sjis);
  std::array<char, kSaveCommentBytes> field{};
  std::copy(text.begin(), text.end(), field.begin());
  return field;
}

void EncodeSaveSlot(const SaveSlot& slot, std::span<uint8_t, kSlotFileBytes> out) {
  std::fill(out.begin(), out.end(), uint8_t{0});
  VisitSlotFields(slot, [&](size_t at, const auto& field, FieldKind kind) { PutField(out, at, field, kind); });
  // Only the named snapshot words carry state; the others are always 0.
  for (int word = 0; word < snapshot_word::kCount; ++word) {
    if (!IsNamedSnapshotWord(word)) PutLe32(out, slot_offset::kSnapshot + 4 * static_cast<size_t>(word), 0);
  }
}

bool DecodeSaveSlot(std::span<const uint8_t> file, SaveSlot& slot, std::string& error) {
  if (file.size() != kSlotFileBytes) {
    error = "the file holds " + std::to_string(file.size()) + " bytes instead of " + std::to_string(kSlotFileBytes);
    return false;
  }
  if (!CheckSnapshot(file, error) || !CheckNames(file, error)) return false;
  VisitSlotFields(slot, [&](size_t at, auto& field, FieldKind kind) { GetField(file, at, field, kind); });
  return true;
}

bool ReadSaveHeader(std::span<const uint8_t> first_bytes, SaveHeaderText& header) {
  if (first_bytes.size() < kSaveHeaderBytes) return false;
  constexpr size_t kTimeBytes = 19;
  constexpr size_t kDetailsStart = 20;
  constexpr size_t kDetailsEnd = 95;  // one past byte 94
  header.time = UpToNul(first_bytes.first(kTimeBytes));
  const std::string details = UpToNul(first_bytes.subspan(kDetailsStart, kDetailsEnd - kDetailsStart));
  // A damaged header may end in half a character; the list must not show it.
  header.details = std::string(WholeCharacters(details, details.size()));
  const std::string comment = UpToNul(first_bytes.subspan(kSaveCommentOffset, kSaveCommentBytes));
  header.comment = std::string(WholeCharacters(comment, comment.size()));
  return true;
}

void MakeThumbnail(std::span<const uint8_t> pixels, int width, int height, size_t stride,
                   std::span<uint8_t, kThumbnailBytes> out) {
  std::fill(out.begin(), out.end(), uint8_t{0});
  if (width <= 0 || height <= 0 || stride < static_cast<size_t>(width) * 3) return;
  if (pixels.size() < stride * static_cast<size_t>(height - 1) + static_cast<size_t>(width) * 3) return;
  // Each thumbnail pixel is the rounded mean of the source box it covers
  // (5 x 5 pixels for the 800 x 600 screen); a box is never empty. The rows
  // of a band of boxes are summed first, column by column, in one straight
  // pass over the picture.
  const auto edge = [](int64_t index, int64_t source, int64_t target) { return index * source / target; };
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  std::vector<uint32_t> band(row_bytes);
  for (int ty = 0; ty < kThumbnailHeight; ++ty) {
    const int64_t y0 = edge(ty, height, kThumbnailHeight);
    const int64_t y1 = std::max(y0 + 1, edge(ty + 1, height, kThumbnailHeight));
    std::fill(band.begin(), band.end(), 0u);
    for (int64_t y = y0; y < y1; ++y) {
      const uint8_t* row = pixels.data() + static_cast<size_t>(y) * stride;
      for (size_t i = 0; i < row_bytes; ++i) band[i] += row[i];
    }
    for (int tx = 0; tx < kThumbnailWidth; ++tx) {
      const int64_t x0 = edge(tx, width, kThumbnailWidth);
      const int64_t x1 = std::max(x0 + 1, edge(tx + 1, width, kThumbnailWidth));
      uint64_t sum[3] = {0, 0, 0};
      for (int64_t x = x0; x < x1; ++x) {
        for (int c = 0; c < 3; ++c) sum[c] += band[static_cast<size_t>(x) * 3 + c];
      }
      const uint64_t count = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
      uint8_t* dst = out.data() + (static_cast<size_t>(ty) * kThumbnailWidth + static_cast<size_t>(tx)) * 3;
      for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
}

}  // namespace tallow
