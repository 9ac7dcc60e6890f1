#include "resources/script_store.h"

#include <algorithm>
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
  size_t length = 0;
  while (length < name.size()) {
    const size_t width = IsSjisLeadByte(static_cast<unsigned char>(name[length])) ? 2 : 1;
    if (length + width > slot.size() - 1) break;
    length += width;
  }
  length = std::min(length, name.size());
  slot.fill(0);
  std::memcpy(slot.data(), name.data(), length);
}

}  // namespace

ScriptStore::ScriptStore()
    : story_(kScriptBufferSize), definition_(kScriptBufferSize), incoming_(kScriptBufferSize) {}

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

std::span<const uint8_t> ScriptStore::story() const { return std::span(story_).first(story_size); }

std::span<const uint8_t> ScriptStore::definition() const { return std::span(definition_).first(definition_size); }

}  // namespace tallow
