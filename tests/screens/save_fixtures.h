// Save slots built in code for the save tests: a slot whose every field holds
// something, its file image, and small helpers to poke at images.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "screens/save_slot.h"

namespace tallow::save_fixtures {

/// Copies `text` into a fixed text field; the rest of the field becomes NUL.
template <size_t N>
void SetText(std::array<char, N>& field, std::string_view text) {
  field.fill(0);
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

/// A slot that decodes: every field filled from `seed`, text fields
/// NUL-terminated, the snapshot within its ranges and script names set.
inline std::unique_ptr<SaveSlot> FullSlot(uint32_t seed = 1) {
  auto slot = std::make_unique<SaveSlot>();
  std::mt19937 rng(seed);
  const auto fill_bytes = [&](auto& field) {
    for (auto& b : field) b = static_cast<std::remove_reference_t<decltype(b)>>(rng());
  };
  const auto fill_text = [&](auto& field) {
    for (auto& c : field) c = static_cast<char>(0x20 + rng() % 0x5F);
    field.back() = 0;
  };
  const auto fill_ints = [&](auto& field) {
    for (auto& v : field) v = static_cast<int32_t>(rng());
  };
  fill_text(slot->description);
  fill_text(slot->comment);
  fill_bytes(slot->flags_f);
  fill_bytes(slot->reserved);
  fill_ints(slot->v);
  fill_ints(slot->s);
  fill_bytes(slot->read_marks);
  fill_bytes(slot->flags_t);
  for (auto& line : slot->backlog) fill_text(line);
  fill_text(slot->line_buffer);
  for (auto& name : slot->names.call_scripts) fill_text(name);
  fill_text(slot->names.current_script);
  fill_text(slot->names.loaded_script);
  fill_text(slot->names.background);
  fill_text(slot->names.sprites);
  fill_text(slot->names.overlay);
  fill_text(slot->names.record_script);
  fill_text(slot->names.loop_effect);
  fill_text(slot->names.last_voice);
  fill_text(slot->names.speaker);
  for (auto& text : slot->strings) fill_text(text);
  fill_bytes(slot->grid_text);
  fill_bytes(slot->grid_colour);
  for (SavedPage& page : slot->pages) {
    fill_bytes(page.grid);
    page.layout = static_cast<int32_t>(rng());
    fill_ints(page.x);
    fill_ints(page.y);
    fill_text(page.scene);
    fill_text(page.voices);
    page.spare = static_cast<int32_t>(rng());
  }
  fill_bytes(slot->thumbnail);

  namespace w = snapshot_word;
  slot->snapshot.fill(0);
  for (int i = 0; i <= w::kPageCount; ++i) slot->snapshot[i] = static_cast<int32_t>(rng() % 1000);
  slot->snapshot[w::kNothingToDraw] = 1;
  slot->snapshot[w::kCallDepth] = 3;
  slot->snapshot[w::kTextColumn] = 42;
  slot->snapshot[w::kTextRow] = 7;
  slot->snapshot[w::kBacklogCount] = 150;
  slot->snapshot[w::kBacklogWriteOffset] = 12;
  slot->snapshot[w::kScriptSize] = 5000;
  slot->snapshot[w::kResumePos] = 812;
  slot->snapshot[w::kLinePos] = 30;
  return slot;
}

/// The file image of `slot`.
inline std::vector<uint8_t> Encode(const SaveSlot& slot) {
  std::vector<uint8_t> bytes(kSlotFileBytes);
  EncodeSaveSlot(slot, std::span<uint8_t, kSlotFileBytes>(bytes.data(), kSlotFileBytes));
  return bytes;
}

/// Writes `value` little-endian at `at` of a file image.
inline void PokeInt(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

/// Writes snapshot word `word` of a file image.
inline void PokeWord(std::vector<uint8_t>& bytes, int word, int32_t value) {
  PokeInt(bytes, slot_offset::kSnapshot + 4 * static_cast<size_t>(word), value);
}

}  // namespace tallow::save_fixtures
