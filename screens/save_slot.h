// One save slot's file, "save/saveNN.dat": a fixed layout of 220,738 bytes
// holding the whole story state, and its codec over byte spans.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tallow {

inline constexpr size_t kSlotFileBytes = 220738;
inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 99;
inline constexpr int kQuickSaveSlot = 99;

inline constexpr size_t kSaveHeaderBytes = 128;
inline constexpr size_t kSaveDescriptionBytes = 96;  ///< header bytes 0..95
inline constexpr size_t kSaveCommentOffset = 96;
inline constexpr size_t kSaveCommentBytes = 32;      ///< 30 bytes of text at most, a NUL, zeros
inline constexpr size_t kSaveCommentMaxText = 30;
inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;
inline constexpr size_t kThumbnailBytes = kThumbnailWidth * kThumbnailHeight * 3;  ///< B, G, R, top row first

inline constexpr int kSavedCallFrames = 9;
inline constexpr int kSavedBacklogLines = 200;
inline constexpr int kSavedBacklogLineBytes = 70;
inline constexpr int kSavedPages = 50;
inline constexpr int kSavedGridBytes = 2000;  ///< 20 rows of 100 bytes

/// Where each block of the slot file starts.
namespace slot_offset {
inline constexpr size_t kHeader = 0;
inline constexpr size_t kFlagsF = 128;
inline constexpr size_t kReserved = 256;
inline constexpr size_t kVariablesV = 1280;
inline constexpr size_t kVariablesS = 5280;
inline constexpr size_t kReadMarks = 6080;
inline constexpr size_t kFlagsT = 16320;
inline constexpr size_t kSnapshot = 17570;
inline constexpr size_t kBacklog = 17826;
inline constexpr size_t kLineBuffer = 31826;
inline constexpr size_t kNameRecord = 33874;
inline constexpr size_t kStringVars = 34898;
inline constexpr size_t kGridText = 35538;
inline constexpr size_t kGridColour = 37538;
inline constexpr size_t kPageGrids = 39538;
inline constexpr size_t kPageLayouts = 139538;
inline constexpr size_t kPageSpriteX = 139738;
inline constexpr size_t kPageSpriteY = 141738;
inline constexpr size_t kPageScenes = 143738;
inline constexpr size_t kPageVoices = 150138;
inline constexpr size_t kPageSpare = 162938;
inline constexpr size_t kThumbnail = 163138;
}  // namespace slot_offset

/// The 64 words of the interpreter snapshot, by meaning. Words not named
/// here are written as 0.
namespace snapshot_word {
inline constexpr int kCallDepth = 0;
inline constexpr int kReturnPos = 1;  ///< 1..9, one per call frame
inline constexpr int kMessageWindowShown = 10;
inline constexpr int kPauseTimer = 11;
inline constexpr int kCharDelay = 12;
inline constexpr int kWaitKind = 13;
inline constexpr int kGameMode = 14;
inline constexpr int kFastReveal = 15;
inline constexpr int kInstantLine = 16;
inline constexpr int kTextColumn = 17;
inline constexpr int kTextRow = 18;
inline constexpr int kWideAdvance = 19;
inline constexpr int kColourIndex = 20;
inline constexpr int kBacklogCount = 21;
inline constexpr int kBacklogWriteOffset = 22;
inline constexpr int kScriptRunning = 23;
inline constexpr int kNeedLine = 24;
inline constexpr int kLineStartPos = 25;
inline constexpr int kResumePos = 26;
inline constexpr int kScriptSize = 27;
inline constexpr int kLinePos = 28;
inline constexpr int kFullScreenLayout = 29;
inline constexpr int kPageCount = 30;
inline constexpr int kNothingToDraw = 32;
inline constexpr int kCount = 64;
}  // namespace snapshot_word

/// The 1,024-byte name record: fixed NUL-terminated fields.
struct NameRecord {
  std::array<std::array<char, 30>, kSavedCallFrames> call_scripts{};
  std::array<char, 30> current_script{};
  std::array<char, 30> loaded_script{};
  std::array<char, 30> background{};
  std::array<char, 60> sprites{};  ///< the sprite pictures on stage, comma-separated
  std::array<char, 30> overlay{};
  std::array<char, 30> record_script{};  ///< noted by `rec`
  std::array<char, 30> loop_effect{};
  std::array<char, 30> last_voice{};
  std::array<char, 20> speaker{};
};

/// One recorded page of the page history, as the slot stores it.
struct SavedPage {
  std::array<char, kSavedGridBytes> grid{};
  int32_t layout = 0;                 ///< S160 when recorded
  std::array<int32_t, 10> x{};        ///< S080..S089
  std::array<int32_t, 10> y{};        ///< S090..S099
  std::array<char, 128> scene{};      ///< background, ",", sprite-set text
  std::array<char, 256> voices{};     ///< names, each followed by a blank
  int32_t spare = 0;                  ///< the last integer block: kept as read
};

/// Everything a slot file holds, field by field in file order. The header
/// is kept as its two raw parts: the date-and-title text and the comment.
struct SaveSlot {
  std::array<char, kSaveDescriptionBytes> description{};
  std::array<char, kSaveCommentBytes> comment{};
  std::array<uint8_t, 128> flags_f{};
  std::array<uint8_t, 1024> reserved{};
  std::array<int32_t, 1000> v{};
  std::array<int32_t, 200> s{};          ///< S000..S199
  std::array<uint8_t, 10240> read_marks{};
  std::array<uint8_t, 1250> flags_t{};
  std::array<int32_t, snapshot_word::kCount> snapshot{};
  std::array<std::array<char, kSavedBacklogLineBytes>, kSavedBacklogLines> backlog{};
  std::array<char, 2048> line_buffer{};
  NameRecord names{};
  std::array<std::array<char, 64>, 10> strings{};
  std::array<char, kSavedGridBytes> grid_text{};
  std::array<uint8_t, kSavedGridBytes> grid_colour{};
  std::array<SavedPage, kSavedPages> pages{};
  std::array<uint8_t, kThumbnailBytes> thumbnail{};
};

/// The header's description: "YYYY/MM/DD hh:mm:ss  TITLE" cut to 94 bytes,
/// then "(Map)" when `from_map`; NUL-filled to 96 bytes. `title` is the
/// Shift-JIS save title (at most 63 bytes are used, up to a NUL). Cuts never
/// split a two-byte character; with "(Map)" the text is cut to 90 bytes
/// instead when longer, so that the mark and the terminator always fit.
struct SaveTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
std::array<char, kSaveDescriptionBytes> MakeSaveDescription(const SaveTime& time, std::string_view title,
                                                            bool from_map);

/// Cuts a Shift-JIS comment to at most 30 bytes without splitting a
/// two-byte character.
std::string CutComment(std::string_view sjis);
/// The 32 comment bytes of a header: the cut text, a NUL, zeros.
std::array<char, kSaveCommentBytes> MakeCommentField(std::string_view sjis);

/// Writes the whole slot file image into `out`. Text fields are written with
/// their last byte 0 and the snapshot words without a name as 0, so that
/// what is written always reads back the same.
void EncodeSaveSlot(const SaveSlot& slot, std::span<uint8_t, kSlotFileBytes> out);

/// Reads a slot file image. Refuses (false, with `error` saying why in
/// English) a file that is not exactly 220,738 bytes long or whose contents
/// cannot hold: call depth outside 0..9, a negative pause or one over an
/// hour, a negative character delay or one over a minute a character, text
/// row or column outside the grid, backlog count or write offset past the
/// buffer, negative positions or page count, a line position past the line
/// buffer, a resume position past the recorded script size, script names
/// that are not NUL-terminated within their fields or are empty where a
/// script is needed. Every other text field comes back with its last byte 0.
/// `slot` is written only on success.
bool DecodeSaveSlot(std::span<const uint8_t> file, SaveSlot& slot, std::string& error);

/// What reading one of the save files found. Damaged covers anything at the
/// file's place that cannot be used: a wrong size, a failed check, a link,
/// something that is not a regular file, an unreadable file.
enum class SaveFileState { Ok, Missing, Damaged };

/// The parts of a header the list dialog shows, read from a file's first
/// 128 bytes: time (bytes 0..18), details (from byte 20 up to byte 94) and
/// the comment (from byte 96), each up to its NUL. False when fewer than 128
/// bytes are given.
struct SaveHeaderText {
  std::string time;
  std::string details;
  std::string comment;
};
bool ReadSaveHeader(std::span<const uint8_t> first_bytes, SaveHeaderText& header);

/// Stretches a 24-bit 800 x 600 picture (B, G, R rows from the top, `stride`
/// bytes a row) down to the 160 x 120 thumbnail, each pixel the rounded mean
/// of the box it covers. Other sizes work the same way; a picture whose
/// bytes do not cover `height` rows of `stride` gives a black thumbnail.
void MakeThumbnail(std::span<const uint8_t> pixels, int width, int height, size_t stride,
                   std::span<uint8_t, kThumbnailBytes> out);

}  // namespace tallow
