// Fuzz target: the three save-file codecs. A slot image is a decodable slot
// with the input's patches written over it; whatever decodes must encode to
// an image that decodes again and encodes to the very same bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "screens/global_data.h"
#include "screens/save_slot.h"
#include "tests/screens/save_fixtures.h"

namespace {

using tallow::kGlobalDataBytes;
using tallow::kRecollectionBytes;
using tallow::kSlotFileBytes;

using SlotImage = std::array<uint8_t, kSlotFileBytes>;
using GlobalImage = std::array<uint8_t, kGlobalDataBytes>;
using RecollectionImage = std::array<uint8_t, kRecollectionBytes>;

// The decoded objects are filled with these bytes before every decode. A
// field the decoder forgets to write then keeps a byte that differs between
// the first and the second decode, and the re-encoding no longer matches;
// and a refused file must leave its target exactly as filled.
constexpr uint8_t kFirstFill = 0x5A;
constexpr uint8_t kSecondFill = 0xA5;

/// Everything a run works in, made once for the whole process. A slot file
/// and a SaveSlot are each over 200 KB: the address sanitizer gives every
/// fresh block of that size new pages, so a run that allocated its own spent
/// nearly all of its time faulting them in. Each run overwrites what it uses.
struct Scratch {
  SlotImage base{};     ///< a full slot's file, never changed after setup
  SlotImage patched{};  ///< `base` with one run's patches; put back after the run
  SlotImage first{};
  SlotImage second{};
  tallow::SaveSlot slot;
  tallow::SaveSlot again;
  tallow::SaveSlot refused;  ///< what `slot` must still be after a refused decode
  GlobalImage global_image{};
  GlobalImage global_encoded{};
  tallow::GlobalData global;
  tallow::GlobalData global_refused;
  RecollectionImage recollection_image{};
  RecollectionImage recollection_first{};
  RecollectionImage recollection_second{};
  tallow::RecollectionData recollection;
  tallow::RecollectionData recollection_again;
  tallow::RecollectionData recollection_refused;
  std::string error;
};

/// Sets every byte of `object` to `byte`.
template <typename T>
void Fill(T& object, uint8_t byte) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(&object, byte, sizeof(T));
}

/// Whether `a` and `b` hold the same bytes.
template <typename T>
bool SameBytes(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// The process's scratch, made on the first run.
Scratch& TheScratch() {
  static const std::unique_ptr<Scratch> scratch = [] {
    auto made = std::make_unique<Scratch>();
    tallow::EncodeSaveSlot(*tallow::save_fixtures::FullSlot(1), made->base);
    made->patched = made->base;
    Fill(made->refused, kFirstFill);
    Fill(made->global_refused, kFirstFill);
    Fill(made->recollection_refused, kFirstFill);
    return made;
  }();
  return *scratch;
}

/// The offset a 4-byte group of the input patches: its first three bytes as
/// a 24-bit number, wrapped into the slot file.
size_t PatchOffset(std::span<const uint8_t> group) {
  return (group[0] | (group[1] << 8) | (group[2] << 16)) % kSlotFileBytes;
}

/// Writes the input's patches over `scratch.patched`: each 4-byte group is
/// an offset (PatchOffset) and the byte to put there.
void ApplyPatches(std::span<const uint8_t> input, Scratch& scratch) {
  for (size_t i = 0; i + 4 <= input.size(); i += 4) {
    scratch.patched[PatchOffset(input.subspan(i, 4))] = input[i + 3];
  }
}

/// Puts back the bytes ApplyPatches changed, so `patched` equals `base` again.
void UndoPatches(std::span<const uint8_t> input, Scratch& scratch) {
  for (size_t i = 0; i + 4 <= input.size(); i += 4) {
    const size_t at = PatchOffset(input.subspan(i, 4));
    scratch.patched[at] = scratch.base[at];
  }
}

/// decode -> encode -> decode -> encode must settle on the first encoding;
/// a refused image must say why and leave the slot untouched.
void CheckSlot(std::span<const uint8_t> image, Scratch& scratch) {
  scratch.error.clear();
  Fill(scratch.slot, kFirstFill);
  if (!tallow::DecodeSaveSlot(image, scratch.slot, scratch.error)) {
    if (scratch.error.empty() || !SameBytes(scratch.slot, scratch.refused)) std::abort();
    return;
  }
  tallow::EncodeSaveSlot(scratch.slot, scratch.first);
  Fill(scratch.again, kSecondFill);
  if (!tallow::DecodeSaveSlot(scratch.first, scratch.again, scratch.error)) std::abort();
  tallow::EncodeSaveSlot(scratch.again, scratch.second);
  if (scratch.second != scratch.first) std::abort();
  tallow::SaveHeaderText header;
  tallow::ReadSaveHeader(image, header);
}

/// The raw bytes, which are almost never the right size for the global data
/// or the record slots, must be refused with a reason or read whole.
void CheckRawFiles(std::span<const uint8_t> input, Scratch& scratch) {
  scratch.error.clear();
  Fill(scratch.global, kFirstFill);
  if (!tallow::DecodeGlobalData(input, scratch.global, scratch.error)) {
    if (scratch.error.empty() || !SameBytes(scratch.global, scratch.global_refused)) std::abort();
  }
  scratch.error.clear();
  Fill(scratch.recollection, kFirstFill);
  if (!tallow::DecodeRecollection(input, scratch.recollection, scratch.error)) {
    if (scratch.error.empty() || !SameBytes(scratch.recollection, scratch.recollection_refused)) std::abort();
  }
}

/// The input as the four blocks of save0.dat with a matching check value:
/// it must decode and encode back byte for byte.
void CheckGlobalData(std::span<const uint8_t> input, Scratch& scratch) {
  GlobalImage& image = scratch.global_image;
  const size_t used = std::min(input.size(), tallow::kGlobalDataCheckedBytes);
  std::copy_n(input.begin(), used, image.begin());
  std::fill(image.begin() + static_cast<std::ptrdiff_t>(used), image.end(), uint8_t{0});
  const uint32_t check = tallow::GlobalDataCheck(std::span<const uint8_t>(image).first(tallow::kGlobalDataCheckedBytes));
  for (size_t i = 0; i < 4; ++i) image[tallow::global_offset::kCheck + i] = static_cast<uint8_t>(check >> (8 * i));
  Fill(scratch.global, kFirstFill);
  if (!tallow::DecodeGlobalData(image, scratch.global, scratch.error)) std::abort();
  Fill(scratch.global_encoded, kSecondFill);
  tallow::EncodeGlobalData(scratch.global, scratch.global_encoded);
  if (scratch.global_encoded != image) std::abort();
}

/// The input padded to kaiso.dat's size: it decodes, and its encoding is stable.
void CheckRecollection(std::span<const uint8_t> input, Scratch& scratch) {
  RecollectionImage& image = scratch.recollection_image;
  const size_t used = std::min(input.size(), kRecollectionBytes);
  std::copy_n(input.begin(), used, image.begin());
  std::fill(image.begin() + static_cast<std::ptrdiff_t>(used), image.end(), uint8_t{0});
  Fill(scratch.recollection, kFirstFill);
  if (!tallow::DecodeRecollection(image, scratch.recollection, scratch.error)) std::abort();
  Fill(scratch.recollection_first, kFirstFill);
  tallow::EncodeRecollection(scratch.recollection, scratch.recollection_first);
  Fill(scratch.recollection_again, kSecondFill);
  if (!tallow::DecodeRecollection(scratch.recollection_first, scratch.recollection_again, scratch.error)) {
    std::abort();
  }
  Fill(scratch.recollection_second, kSecondFill);
  tallow::EncodeRecollection(scratch.recollection_again, scratch.recollection_second);
  if (scratch.recollection_first != scratch.recollection_second) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  Scratch& scratch = TheScratch();
  // The raw bytes, which are almost never the right size, must be refused cleanly.
  CheckSlot(input, scratch);
  CheckRawFiles(input, scratch);
  ApplyPatches(input, scratch);
  CheckSlot(scratch.patched, scratch);
  UndoPatches(input, scratch);
  CheckGlobalData(input, scratch);
  CheckRecollection(input, scratch);
  return 0;
}
