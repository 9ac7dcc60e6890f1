// The save/load dialog's access to the slot files: plain reads of the
// header and the thumbnail, removal, and the comment written in place.
#include "engine/save_slot_shelf.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tallow {

namespace {

// Header fields as the list shows them: the date and time, the details
// after the two blanks that follow it, the comment.
constexpr size_t kTimeBegin = 0, kTimeEnd = 19;
constexpr size_t kDetailsBegin = 20, kDetailsEnd = 95;
constexpr size_t kCommentEnd = kSaveCommentOffset + kSaveCommentBytes;

// The text of header bytes [begin, end) up to its NUL.
std::string HeaderText(std::span<const uint8_t> header, size_t begin, size_t end) {
  const auto first = header.begin() + static_cast<std::ptrdiff_t>(begin);
  const auto last = std::find(first, header.begin() + static_cast<std::ptrdiff_t>(end), 0);
  return std::string(first, last);
}

}  // namespace

std::string SaveSlotShelf::SlotPath(int slot) const {
  if (slot < kFirstSlot || slot > kLastSlot) return "";
  char name[16];
  std::snprintf(name, sizeof name, "save%02d.dat", slot);
  return game_dir_ + "/save/" + name;
}

bool SaveSlotShelf::ReadSlotBytes(int slot, size_t offset, std::span<uint8_t> out) const {
  const std::string path = SlotPath(slot);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in.seekg(static_cast<std::streamoff>(offset))) return false;
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return in.gcount() == static_cast<std::streamsize>(out.size());
}

bool SaveSlotShelf::ReadSlotHeader(int slot, SaveHeaderText& header) {
  std::array<uint8_t, kSaveHeaderBytes> bytes{};
  if (!ReadSlotBytes(slot, slot_offset::kHeader, bytes)) return false;
  header.time = HeaderText(bytes, kTimeBegin, kTimeEnd);
  header.details = HeaderText(bytes, kDetailsBegin, kDetailsEnd);
  header.comment = HeaderText(bytes, kSaveCommentOffset, kCommentEnd);
  return true;
}

bool SaveSlotShelf::ReadSlotThumbnail(int slot, std::span<uint8_t, kThumbnailBytes> out) {
  return ReadSlotBytes(slot, slot_offset::kThumbnail, out);
}

bool SaveSlotShelf::DeleteSlot(int slot) {
  const std::string path = SlotPath(slot);
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return !std::filesystem::exists(path, ec) && !ec;
}

bool SaveSlotShelf::WriteSlotComment(int slot, std::string_view sjis) {
  const std::string path = SlotPath(slot);
  if (path.empty()) return false;
  // In and out: an existing slot only, never a new file.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!file) return false;
  std::array<char, kSaveCommentBytes> field{};
  std::copy_n(sjis.begin(), std::min(sjis.size(), kSaveCommentMaxText), field.begin());
  file.seekp(static_cast<std::streamoff>(kSaveCommentOffset));
  file.write(field.data(), static_cast<std::streamsize>(field.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace tallow
