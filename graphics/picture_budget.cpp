// The picture budget shared by the JPEG and packed-picture decoders, so that
// both refuse the same sizes with the same reasons.
#include "graphics/picture_budget.h"

namespace tallow {

bool FitsPictureBudget(uint64_t width, uint64_t height, uint64_t decoded_bytes, uint64_t entry_bytes,
                       std::string* error) {
  constexpr uint64_t kSide = kMaxPictureSide;
  if (width < 1 || height < 1 || width > kSide || height > kSide) {
    if (error) {
      *error = "size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
               std::to_string(kSide);
    }
    return false;
  }
  const uint64_t allowance = PictureByteAllowance(entry_bytes);
  if (decoded_bytes > allowance) {
    if (error) {
      *error = std::to_string(width) + " x " + std::to_string(height) + " needs " + std::to_string(decoded_bytes) +
               " bytes decoded, more than the " + std::to_string(allowance) + " an entry of " +
               std::to_string(entry_bytes) + " bytes may cost";
    }
    return false;
  }
  return true;
}

}  // namespace tallow
