// The save folder as the save/load dialog sees it: each slot's header texts
// and thumbnail, deleting a slot and writing its comment, all through the
// engine's save files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "screens/save_load_dialog.h"

namespace tallow {

class SaveGames;

class SaveSlotShelf final : public SaveSlotHost {
 public:
  explicit SaveSlotShelf(SaveGames& saves) : saves_(saves) {}

  SaveFileState ReadSlotHeader(int slot, SaveHeaderText& header) override;
  bool ReadSlotThumbnail(int slot, std::span<uint8_t, kThumbnailBytes> out) override;
  bool DeleteSlot(int slot) override;
  bool WriteSlotComment(int slot, std::string_view sjis) override;

 private:
  /// False until the save location has been chosen at start-up.
  bool Ready() const;

  SaveGames& saves_;
};

}  // namespace tallow
