// Saving and loading games and the system data. (Being built.)
#include <cstdio>

#include "engine/tform1.h"

namespace tallow {

bool TForm1::SaveGame(int slot, bool) {
  std::fprintf(stderr, "tallow: [debug] saving slot %d is not available yet\n", slot);
  return false;
}
bool TForm1::LoadGame(int slot, bool) {
  std::fprintf(stderr, "tallow: [debug] loading slot %d is not available yet\n", slot);
  return false;
}
bool TForm1::WriteSlotComment(int, std::string_view) { return false; }
void TForm1::QuickSave() { std::fprintf(stderr, "tallow: [debug] quick save is not available yet\n"); }
void TForm1::UpdateGlobalData(bool) {}

}  // namespace tallow
