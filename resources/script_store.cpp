#include "resources/script_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

#include "resources/name_case.h"
#include "resources/script_mask.h"

namespace tallow {
namespace {

// Where `upper_name` is stored: the override archive first, then the base one.
const ArchiveIndex* FindScript(const ArchiveSet& archives, std::string_view upper_name, int& position) {
  for (const ArchiveIndex* index : {&archives.data2, &archives.data}) {
    position = index->FindEntry(upper_name);
    if (position >= 0) return index;
  }
  return nullptr;
}

// Copies `name` into the 30-byte slot, cut to 29 bytes without splitting a
// two-byte character.
void StoreScriptName(std::string_view name, std::array<char, 30>& slot) {
  const size_t length = name.size() < slot.size() ? name.size() : WholeSjisCharacters(name, slot.size() - 1).size();
  slot.fill(0);
  std::memcpy(slot.data(), name.data(), length);
}

// How many bytes of a label name its hash covers: every real label, while a
// long line full of ":" bytes still costs a bounded time per ":". Longer
// names that share them are told apart by the full comparison.
constexpr size_t kLabelHashBytes = 256;

// A hash of the first bytes of `name` with every a-z byte upper-cased,
// trail bytes of two-byte characters too: eight bytes are gathered into a
// word and mixed with one multiplication. Names that NamesEqualIgnoreCase
// finds equal get the same hash (it compares trail bytes exactly, so it
// finds fewer names equal than the hash does; the full comparison tells
// those apart).
uint32_t LabelHash(std::string_view name) {
  uint64_t hash = 0x9E3779B97F4A7C15u;
  const size_t hashed = std::min(name.size(), kLabelHashBytes);
  for (size_t start = 0; start < hashed; start += 8) {
    uint64_t word = 0;
    const size_t stop = std::min(hashed, start + 8);
    for (size_t i = start; i < stop; ++i) {
      const auto byte = static_cast<unsigned char>(name[i]);
      const unsigned upper = byte - (static_cast<unsigned>(byte - 'a') < 26u ? 'a' - 'A' : 0);
      word = (word << 8) | upper;
    }
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 32;
  }
  return static_cast<uint32_t>(hash);
}

// NamesEqualIgnoreCase for names of the same length, written out here
// because every jump makes one: a two-byte character matches only itself,
// byte for byte; other bytes match without regard to a-z case.
bool SameLabel(const char* stored, std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const auto a = static_cast<unsigned char>(stored[i]);
    const auto b = static_cast<unsigned char>(name[i]);
    if (a == b) {
      if (IsSjisLeadByte(a) && ++i < name.size() && stored[i] != name[i]) return false;
      continue;
    }
    // A lead byte that differs never matches: case only joins a-z and A-Z.
    const unsigned upper_a = a - (static_cast<unsigned>(a - 'a') < 26u ? 'a' - 'A' : 0);
    const unsigned upper_b = b - (static_cast<unsigned>(b - 'a') < 26u ? 'a' - 'A' : 0);
    if (upper_a != upper_b) return false;
  }
  return true;
}

// The home slot of a label key in a table of mask + 1 slots.
size_t LabelSlot(uint32_t length, uint32_t hash, size_t mask) {
  return (hash ^ (length * 0x9E3779B9u)) & mask;
}

}  // namespace

ScriptStore::ScriptStore()
    : story_(kScriptBufferSize), definition_(kScriptBufferSize), incoming_(kScriptBufferSize) {}

int32_t ScriptStore::ScriptSize(const ArchiveSet& archives, std::string_view name) {
  int position = -1;
  const ArchiveIndex* archive = FindScript(archives, UpperCaseName(name), position);
  if (!archive) return -1;
  const int32_t size = archive->Sizes[position];
  return size >= 0 && size <= kScriptBufferSize ? size : -1;
}

bool ScriptStore::Load(const ArchiveSet& archives, std::string_view name, int mode, std::string_view key) {
  if (mode != kStoryScript && mode != kDefinitionScript) return false;
  const std::string upper = UpperCaseName(name);
  int position = -1;
  const ArchiveIndex* archive = FindScript(archives, upper, position);
  if (!archive) return false;
  const int32_t size = archive->Sizes[position];
  if (size > kScriptBufferSize) {
    std::cerr << "tallow: script " << upper << " is " << size << " bytes, larger than the script buffer; not loaded\n";
    return false;
  }
  if (!archive->ReadEntryInto(position, incoming_)) {
    std::cerr << "tallow: script " << upper << " could not be read from " << archive->FileName << "\n";
    return false;
  }
  ApplyScriptMask(std::span(incoming_).first(size), key);
  if (mode == kStoryScript) {
    std::swap(story_, incoming_);
    story_size = size;
    ReadPos = 0;
    NeedLine = true;
    labels_indexed_ = false;
    StoreScriptName(name, LoadedScriptName);
  } else {
    std::swap(definition_, incoming_);
    definition_size = size;
    definition_pos = 0;
  }
  return true;
}

std::string_view ScriptStore::NextDefinitionLine(int32_t& position) const {
  if (position < 0 || position >= definition_size) {
    position = definition_size;
    return {};
  }
  const char* begin = reinterpret_cast<const char*>(definition_.data()) + position;
  const size_t remaining = static_cast<size_t>(definition_size - position);
  const void* nul = std::memchr(begin, 0, remaining);
  const size_t length = nul ? static_cast<const char*>(nul) - begin : remaining;
  position += static_cast<int32_t>(std::min(length + 1, remaining));
  return {begin, length};
}

std::vector<std::string_view> ScriptStore::DefinitionLines() const {
  std::vector<std::string_view> lines;
  for (int32_t position = 0; position < definition_size;) lines.push_back(NextDefinitionLine(position));
  return lines;
}

// One pass over the buffer: each line's end is found once, however many
// ":" bytes the line holds.
void ScriptStore::IndexLabels() const {
  colons_.clear();
  const char* bytes = reinterpret_cast<const char*>(story_.data());
  const size_t size = static_cast<size_t>(std::max(story_size, 0));
  size_t line_end = 0;
  for (const char* colon = static_cast<const char*>(std::memchr(bytes, ':', size)); colon;) {
    const size_t pos = static_cast<size_t>(colon - bytes);
    if (pos >= line_end) {
      const void* nul = std::memchr(colon, 0, size - pos);
      line_end = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : size;
    }
    const std::string_view rest(colon + 1, line_end - pos - 1);
    colons_.push_back({static_cast<uint32_t>(rest.size()), LabelHash(rest), static_cast<int32_t>(pos)});
    colon = pos + 1 < size ? static_cast<const char*>(std::memchr(colon + 1, ':', size - pos - 1)) : nullptr;
  }
  size_t slots = 16;
  while (slots < colons_.size() * 2) slots *= 2;
  labels_.assign(slots, LabelEntry{});
  const size_t mask = slots - 1;
  // Only the first ":" of each name is kept: a jump never reaches the others.
  for (const LabelEntry& entry : colons_) {
    const std::string_view rest(bytes + entry.colon + 1, entry.length);
    size_t slot = LabelSlot(entry.length, entry.hash, mask);
    bool seen = false;
    for (; labels_[slot].colon >= 0 && !seen; slot = (slot + 1) & mask) {
      const LabelEntry& other = labels_[slot];
      seen = other.length == entry.length && other.hash == entry.hash &&
             NamesEqualIgnoreCase(std::string_view(bytes + other.colon + 1, other.length), rest);
    }
    if (!seen) labels_[slot] = entry;
  }
  labels_indexed_ = true;
  labels_size_ = story_size;
}

int32_t ScriptStore::FindLabel(std::string_view name) const {
  if (!labels_indexed_ || labels_size_ != story_size) IndexLabels();
  if (name.size() >= static_cast<size_t>(kScriptBufferSize)) return -1;
  const auto length = static_cast<uint32_t>(name.size());
  const uint32_t hash = LabelHash(name);
  const size_t mask = labels_.size() - 1;
  const char* bytes = reinterpret_cast<const char*>(story_.data());
  for (size_t slot = LabelSlot(length, hash, mask); labels_[slot].colon >= 0; slot = (slot + 1) & mask) {
    const LabelEntry& entry = labels_[slot];
    if (entry.length != length || entry.hash != hash) continue;
    if (SameLabel(bytes + entry.colon + 1, name)) {
      return entry.colon + 1 + static_cast<int32_t>(length) + 1;
    }
  }
  return -1;
}

std::span<const uint8_t> ScriptStore::definition() const { return std::span(definition_).first(definition_size); }

}  // namespace tallow
