// Saved games and the system data: the engine's state gathered into a slot
// file and put back from one, and the global data merged at every save.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "screens/global_data.h"
#include "screens/question_dialog.h"
#include "screens/save_files.h"
#include "screens/save_slot.h"

namespace tallow {

class TForm1;

class SaveGames {
 public:
  explicit SaveGames(TForm1& form);

  /// Chooses the save location (--save-dir, the game folder when it is
  /// writable, else the user's data folder), removes what saves of killed
  /// processes left there, and reads the system data and the recollection
  /// file, creating the latter when missing.
  void Startup();
  /// Where the slot files, save0.dat and kaiso.dat live.
  const std::string& folder() const { return folder_; }
  SaveFiles& files() { return *files_; }
  /// How later writes are made: benchmarks skip the flush, tests make a
  /// write fail half way. The engine keeps the defaults.
  void SetWriteOptions(const AtomicWriteOptions& options);

  /// Writes slot 1..99 (see TForm1::SaveGame).
  bool SaveGame(int slot, bool silent);
  /// Restores slot 1..99 (see TForm1::LoadGame).
  bool LoadGame(int slot, bool silent);
  /// Slot 99 with the comment "Quick Save".
  void QuickSave();
  /// Once the question about an earlier installation's save0.dat is
  /// answered: on yes its flags and read marks join memory's and are stored
  /// with this engine's check value. For each pass of the frame loop.
  void EarlierDataStep();
  /// The question put at start-up when save0.dat came from an earlier
  /// installation (its check value started from another value).
  QuestionDialog earlier_data_question;

  /// Merges save0.dat into memory and writes it back, with GV00..GV09 and
  /// kaiso.dat. `take_count`: the sprite-show count comes from the file.
  void UpdateGlobalData(bool take_count);

  /// The engine's state as one slot image, with the header's time and
  /// title; `thumbnail` from the screen. Public for tests and benchmarks.
  void BuildSlot(SaveSlot& slot) const;
  /// Checks that a decoded slot fits this game (its scripts exist and the
  /// resume position lies inside the script). False with `error` set.
  bool FitsThisGame(const SaveSlot& slot, std::string& error) const;
  /// Puts a checked slot's state into the engine (everything of LoadGame
  /// but the sounds and the notice). Public for tests and benchmarks.
  void ApplySlot(const SaveSlot& slot);

  /// Recollection record slots and their names (kaiso.dat).
  RecollectionData recollection;

 private:
  void GatherGlobalData(GlobalData& data) const;
  void ScatterGlobalData(const GlobalData& data);
  void StoreGlobalVariables();
  void TellSaveFailed(bool silent);
  /// Puts the question about `earlier` (save0.dat of an earlier installation) to the player.
  void AskAboutEarlierData(std::unique_ptr<GlobalData> earlier);
  void RestoreSnapshot(const SaveSlot& slot);
  void RestoreTexts(const SaveSlot& slot);

  TForm1& form_;
  std::string folder_;
  std::unique_ptr<SaveFiles> files_;
  /// The blocks of an earlier installation's save0.dat while the question about them is up.
  std::unique_ptr<GlobalData> earlier_data_;
  /// What kaiso.dat holds, once it has been read or written.
  RecollectionData stored_recollection_;
  bool recollection_stored_ = false;
  std::array<int32_t, 10> stored_gv_{};
  bool gv_stored_ = false;
  /// The global flag block's bytes that no screen owns yet, kept as merged.
  std::array<uint8_t, 8> global_flag_spare_{};
  std::array<uint8_t, 6> recollection_spare_{};
};

}  // namespace tallow
