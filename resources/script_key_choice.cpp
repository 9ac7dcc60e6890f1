#include "resources/script_key_choice.h"

#include <algorithm>
#include <set>

#include "resources/name_case.h"
#include "resources/script_mask.h"
#include "resources/script_store.h"

namespace tallow {

void StoredScripts::Add(const ArchiveIndex& index, int position) {
  if (index.Sizes[position] > kScriptBufferSize) return;
  std::vector<uint8_t> bytes;
  if (!index.ReadEntry(position, bytes)) return;
  names_.push_back(index.Names[position]);
  bytes_.push_back(std::move(bytes));
}

StoredScripts StoredScripts::DefinitionAndMain(const ArchiveSet& archives) {
  StoredScripts scripts;
  for (const std::string_view name : {"_CONFIG", "MAIN"}) {
    for (const ArchiveIndex* index : {&archives.data2, &archives.data}) {
      const int position = index->FindEntry(name);
      if (position < 0) continue;
      scripts.Add(*index, position);
      break;
    }
  }
  return scripts;
}

StoredScripts StoredScripts::Everything(const ArchiveSet& archives) {
  StoredScripts scripts;
  std::set<std::string, std::less<>> seen;
  for (const ArchiveIndex* index : {&archives.data2, &archives.data}) {
    for (int i = 0; i < index->Count; ++i) {
      if (seen.insert(index->Names[i]).second) scripts.Add(*index, i);
    }
  }
  return scripts;
}

StoredScripts StoredScripts::Everything(const ArchiveIndex& index) {
  StoredScripts scripts;
  for (int i = 0; i < index.Count; ++i) scripts.Add(index, i);
  return scripts;
}

std::vector<MaskedScript> StoredScripts::Views() const {
  std::vector<MaskedScript> views;
  for (size_t i = 0; i < bytes_.size(); ++i) views.push_back({names_[i], bytes_[i]});
  return views;
}

ScriptKeyChoice ChooseScriptKey(const ArchiveSet& archives, const SettingsStore& store) {
  const StoredScripts definition_and_main = StoredScripts::DefinitionAndMain(archives);
  const std::vector<MaskedScript> core = definition_and_main.Views();
  if (KeyFitsScripts(core, kDefaultScriptKey)) return {std::string(kDefaultScriptKey), ScriptKeySource::kBuiltIn};
  // Keys remembered for games are few; each is one check of two scripts.
  for (const auto& [section, key] : store.ReadSettingTextEverywhere(kScriptKeySetting)) {
    if (IsValidScriptKey(key) && KeyFitsScripts(core, key)) return {key, ScriptKeySource::kRemembered};
  }
  // Every script is more text to tell the key by; "_config" and "main" alone still
  // serve when some other entry is damaged or no script at all.
  const StoredScripts everything = StoredScripts::Everything(archives);
  std::optional<std::string> key = RecoverScriptKey(everything.Views());
  if (!key || !KeyFitsScripts(core, *key)) key = RecoverScriptKey(core);
  if (key) return {*key, ScriptKeySource::kRecovered};
  return {std::string(kDefaultScriptKey), ScriptKeySource::kNotFound};
}

ScriptKeyChoice ChooseScriptKey(const ArchiveIndex& archive) {
  const StoredScripts stored = StoredScripts::Everything(archive);
  const std::vector<MaskedScript> scripts = stored.Views();
  if (KeyFitsScripts(scripts, kDefaultScriptKey)) return {std::string(kDefaultScriptKey), ScriptKeySource::kBuiltIn};
  if (std::optional<std::string> key = RecoverScriptKey(scripts)) return {*key, ScriptKeySource::kRecovered};
  return {std::string(kDefaultScriptKey), ScriptKeySource::kNotFound};
}

bool RememberScriptKey(SettingsStore& store, const GameDefinition& def, std::string_view key) {
  store.OpenSettings(def.RegistryKey, def.GameId);
  const bool written = store.WriteSettingText(kScriptKeySetting, key);
  store.CloseSettings();
  return written;
}

const char* ScriptKeySourceName(ScriptKeySource source) {
  switch (source) {
    case ScriptKeySource::kGiven: return "given";
    case ScriptKeySource::kBuiltIn: return "built-in";
    case ScriptKeySource::kRemembered: return "remembered";
    case ScriptKeySource::kRecovered: return "recovered";
    case ScriptKeySource::kNotFound: return "not found";
  }
  return "not found";
}

}  // namespace tallow
