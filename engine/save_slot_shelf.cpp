/*
 * Gives the save/load dialog the save folder's slots through the engine's SaveGames. Until a save
 * folder is set, every call refuses: a header read reports Missing and the others return false.
 */
#include "engine/save_slot_shelf.h"

#include <algorithm>
#include <array>

#include "engine/save_games.h"

namespace tallow {

bool SaveSlotShelf::Ready() const { return !saves_.folder().empty(); }

SaveFileState SaveSlotShelf::ReadSlotHeader(int slot, SaveHeaderText& header) {
  return Ready() ? saves_.files().ReadSlotHeader(slot, header) : SaveFileState::Missing;
}

bool SaveSlotShelf::ReadSlotThumbnail(int slot, std::span<uint8_t, kThumbnailBytes> out) {
  std::array<uint8_t, kThumbnailBytes> thumbnail{};
  // The read goes into a local buffer first, so `out` is left untouched when the slot has no
  // thumbnail or the read fails.
  if (!Ready() || !saves_.files().ReadSlotThumbnail(slot, thumbnail)) return false;
  std::copy(thumbnail.begin(), thumbnail.end(), out.begin());
  return true;
}

bool SaveSlotShelf::DeleteSlot(int slot) { return Ready() && saves_.files().DeleteSlot(slot); }

bool SaveSlotShelf::WriteSlotComment(int slot, std::string_view sjis) {
  return Ready() && saves_.files().WriteSlotComment(slot, sjis);
}

}  // namespace tallow
