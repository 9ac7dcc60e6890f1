// The save folder as the save/load dialog sees it: each slot's header texts
// and thumbnail, deleting a slot and writing its comment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "screens/save_load_dialog.h"

namespace tallow {

class SaveSlotShelf final : public SaveSlotHost {
 public:
  /// `game_dir`: the game's folder; the slots are its "save/saveNN.dat".
  explicit SaveSlotShelf(std::string game_dir) : game_dir_(std::move(game_dir)) {}

  bool ReadSlotHeader(int slot, SaveHeaderText& header) override;
  bool ReadSlotThumbnail(int slot, std::span<uint8_t, kThumbnailBytes> out) override;
  bool DeleteSlot(int slot) override;
  bool WriteSlotComment(int slot, std::string_view sjis) override;

  /// The file of slot 1..99; "" for any other number.
  std::string SlotPath(int slot) const;

 private:
  /// Reads `out.size()` bytes from `offset` of the slot's file. False when
  /// the file is missing or too short.
  bool ReadSlotBytes(int slot, size_t offset, std::span<uint8_t> out) const;

  std::string game_dir_;
};

}  // namespace tallow
