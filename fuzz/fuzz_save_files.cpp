// Fuzz target: the three save-file codecs. A slot image is a decodable slot
// with the input's patches written over it; whatever decodes must encode to
// an image that decodes again and encodes to the very same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "screens/global_data.h"
#include "screens/save_slot.h"
#include "tests/screens/save_fixtures.h"

namespace {

using tallow::kGlobalDataBytes;
using tallow::kRecollectionBytes;
using tallow::kSlotFileBytes;

/// Encodes `slot` into a fresh image.
std::vector<uint8_t> EncodeSlot(const tallow::SaveSlot& slot) {
  std::vector<uint8_t> bytes(kSlotFileBytes);
  tallow::EncodeSaveSlot(slot, std::span<uint8_t, kSlotFileBytes>(bytes.data(), kSlotFileBytes));
  return bytes;
}

/// The slot image: a full slot's file with each 4-byte group of the input
/// read as a 24-bit offset (wrapped into the image) and a byte to put there.
std::vector<uint8_t> PatchedSlotImage(std::span<const uint8_t> input) {
  static const std::vector<uint8_t> base = EncodeSlot(*tallow::save_fixtures::FullSlot(1));
  std::vector<uint8_t> image = base;
  for (size_t i = 0; i + 4 <= input.size(); i += 4) {
    const size_t at = (input[i] | (input[i + 1] << 8) | (input[i + 2] << 16)) % kSlotFileBytes;
    image[at] = input[i + 3];
  }
  return image;
}

/// decode -> encode -> decode -> encode must settle on the first encoding.
void CheckSlot(std::span<const uint8_t> image) {
  auto slot = std::make_unique<tallow::SaveSlot>();
  std::string error;
  if (!tallow::DecodeSaveSlot(image, *slot, error)) {
    if (error.empty()) std::abort();
    return;
  }
  const std::vector<uint8_t> first = EncodeSlot(*slot);
  auto again = std::make_unique<tallow::SaveSlot>();
  if (!tallow::DecodeSaveSlot(first, *again, error)) std::abort();
  if (EncodeSlot(*again) != first) std::abort();
  tallow::SaveHeaderText header;
  tallow::ReadSaveHeader(image, header);
}

/// The input as the four blocks of save0.dat with a matching check value:
/// it must decode and encode back byte for byte.
void CheckGlobalData(std::span<const uint8_t> input) {
  std::vector<uint8_t> image(kGlobalDataBytes);
  std::copy_n(input.begin(), std::min(input.size(), tallow::kGlobalDataCheckedBytes), image.begin());
  const uint32_t check = tallow::GlobalDataCheck(std::span<const uint8_t>(image).first(tallow::kGlobalDataCheckedBytes));
  for (size_t i = 0; i < 4; ++i) image[tallow::global_offset::kCheck + i] = static_cast<uint8_t>(check >> (8 * i));
  auto data = std::make_unique<tallow::GlobalData>();
  std::string error;
  if (!tallow::DecodeGlobalData(image, *data, error)) std::abort();
  std::vector<uint8_t> encoded(kGlobalDataBytes);
  tallow::EncodeGlobalData(*data, std::span<uint8_t, kGlobalDataBytes>(encoded.data(), kGlobalDataBytes));
  if (encoded != image) std::abort();
}

/// The input padded to kaiso.dat's size: it decodes, and its encoding is stable.
void CheckRecollection(std::span<const uint8_t> input) {
  std::vector<uint8_t> image(kRecollectionBytes);
  std::copy_n(input.begin(), std::min(input.size(), kRecollectionBytes), image.begin());
  tallow::RecollectionData data;
  std::string error;
  if (!tallow::DecodeRecollection(image, data, error)) std::abort();
  std::vector<uint8_t> first(kRecollectionBytes);
  tallow::EncodeRecollection(data, std::span<uint8_t, kRecollectionBytes>(first.data(), kRecollectionBytes));
  tallow::RecollectionData again;
  if (!tallow::DecodeRecollection(first, again, error)) std::abort();
  std::vector<uint8_t> second(kRecollectionBytes);
  tallow::EncodeRecollection(again, std::span<uint8_t, kRecollectionBytes>(second.data(), kRecollectionBytes));
  if (first != second) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  // The raw bytes, which are almost never the right size, must be refused cleanly.
  CheckSlot(input);
  {
    auto global = std::make_unique<tallow::GlobalData>();
    tallow::RecollectionData recollection;
    std::string error;
    tallow::DecodeGlobalData(input, *global, error);
    tallow::DecodeRecollection(input, recollection, error);
  }
  CheckSlot(PatchedSlotImage(input));
  CheckGlobalData(input);
  CheckRecollection(input);
  return 0;
}
