#include "resources/script_key_recovery.h"

#include <algorithm>
#include <array>
#include <vector>

#include "resources/game_definition.h"
#include "resources/name_case.h"
#include "resources/script_mask.h"

namespace tallow {
namespace {

constexpr size_t kKeyLength = 5;
constexpr char kFirstKeyChar = 0x20;
constexpr char kLastKeyChar = 0x7E;

// What a byte of script text may be: a character alone, the lead byte of a
// two-byte character, or its trail byte. A byte that is none of them is
// never in a script. "Likely" marks the bytes most of a script is made of,
// which orders candidates that are otherwise equally possible.
constexpr uint8_t kSingle = 1;
constexpr uint8_t kLead = 2;
constexpr uint8_t kTrail = 4;
constexpr uint8_t kLikely = 8;

constexpr std::array<uint8_t, 256> MakeByteClasses() {
  std::array<uint8_t, 256> classes{};
  for (int b = 0; b < 256; ++b) {
    const bool ascii = b == 0 || b == '\t' || b == '\n' || b == '\r' || (b >= 0x20 && b <= 0x7E);
    const bool kana = b >= 0xA1 && b <= 0xDF;
    uint8_t c = 0;
    if (ascii || kana) c |= kSingle;
    if (IsSjisLeadByte(static_cast<unsigned char>(b))) c |= kLead;
    if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC)) c |= kTrail;
    if (b == 0 || (b >= 0x20 && b <= 0x7E) || (b >= 0x81 && b <= 0x9F)) c |= kLikely;
    classes[b] = c;
  }
  return classes;
}
constexpr std::array<uint8_t, 256> kByteClasses = MakeByteClasses();

constexpr bool CanBeInScript(uint8_t plain) { return (kByteClasses[plain] & (kSingle | kLead | kTrail)) != 0; }

// Whether an unmasked definition script has a line whose key the game definition knows.
bool HasDefinitionKey(std::span<const uint8_t> masked, std::string_view key) {
  std::vector<uint8_t> plain(masked.begin(), masked.end());
  ApplyScriptMask(plain, key);
  const std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size());
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\0', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '*') continue;
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && IsGameDefinitionKey(UpperCaseName(line.substr(0, colon)))) return true;
  }
  return false;
}

bool IsConfig(const MaskedScript& script) { return NamesEqualIgnoreCase(script.name, "_CONFIG"); }

// How often each masked byte occurs at each key position, over every script.
using PositionCounts = std::array<std::array<uint32_t, 256>, kKeyLength>;

void CountBytes(std::span<const uint8_t> bytes, PositionCounts& counts) {
  size_t i = 0;
  for (; i + kKeyLength <= bytes.size(); i += kKeyLength) {
    for (size_t k = 0; k < kKeyLength; ++k) ++counts[k][bytes[i + k]];
  }
  for (size_t k = 0; i < bytes.size(); ++i, ++k) ++counts[k][bytes[i]];
}

struct Candidate {
  char c = 0;
  uint64_t score = 0;  ///< how many bytes it makes likely ones
};

// The characters that leave every byte of one key position a possible
// script byte, likeliest first.
std::vector<Candidate> CandidatesAt(const std::array<uint32_t, 256>& counts) {
  std::vector<Candidate> candidates;
  for (char c = kFirstKeyChar; c <= kLastKeyChar; ++c) {
    Candidate candidate{c, 0};
    bool possible = true;
    for (int b = 0; b < 256 && possible; ++b) {
      if (counts[b] == 0) continue;
      const auto plain = static_cast<uint8_t>(b ^ static_cast<uint8_t>(c));
      possible = CanBeInScript(plain);
      if (kByteClasses[plain] & kLikely) candidate.score += counts[b];
    }
    if (possible) candidates.push_back(candidate);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  return candidates;
}

// A key with some characters still open (kOpen).
constexpr int kOpen = -1;
using PartialKey = std::array<int, kKeyLength>;

// Whether `masked` could unmask into a script for some choice of the open
// characters of `key`: the check of UnmasksToScript with an open byte taken
// as whatever lets the text go on. Where a character may start is tracked as
// a set of two states: at a character's start, or a trail byte due.
bool MayUnmaskToScript(std::span<const uint8_t> masked, const PartialKey& key) {
  if (masked.empty()) return true;
  constexpr uint8_t kAtStart = 1;
  constexpr uint8_t kTrailDue = 2;
  uint8_t states = kAtStart;
  uint8_t plain = 0;
  size_t k = 0;
  for (const uint8_t byte : masked) {
    const int c = key[k];
    if (++k == kKeyLength) k = 0;
    if (c == kOpen) {
      // An open byte ends a due character, or starts any.
      states = (states & kAtStart) ? (kAtStart | kTrailDue) : kAtStart;
      continue;
    }
    plain = byte ^ static_cast<uint8_t>(c);
    const uint8_t kind = kByteClasses[plain];
    uint8_t next = 0;
    if (states & kAtStart) next |= ((kind & kSingle) ? kAtStart : 0) | ((kind & kLead) ? kTrailDue : 0);
    if ((states & kTrailDue) && (kind & kTrail)) next |= kAtStart;
    if (next == 0) return false;
    states = next;
  }
  const bool last_known = key[(masked.size() - 1) % kKeyLength] != kOpen;
  return (states & kAtStart) && (!last_known || plain == 0);
}

/// Bytes of script text the partial checks look at: enough to tell candidates
/// apart, few enough that the checks cost less than reading the scripts.
constexpr size_t kSampleBytes = 32 * 1024;
/// Partial checks made at most before the search gives up.
constexpr int kMaxPartialChecks = 4096;

// The search for a whole key, one position after the other, the likeliest
// candidates first; a candidate that no choice of the later characters could
// make fit the sample is not followed.
class KeySearch {
 public:
  KeySearch(std::span<const MaskedScript> scripts, const std::array<std::vector<Candidate>, kKeyLength>& lists)
      : scripts_(scripts), lists_(lists) {
    // The definition first: its lines are the most varied text of a game.
    size_t taken = 0;
    for (const bool config : {true, false}) {
      for (const MaskedScript& script : scripts) {
        if (IsConfig(script) != config || (!sample_.empty() && taken + script.bytes.size() > kSampleBytes)) continue;
        sample_.push_back(script);
        taken += script.bytes.size();
      }
    }
    key_.fill(kOpen);
  }

  std::optional<std::string> Find(size_t position = 0) {
    if (position == kKeyLength) return WholeKeyFits();
    for (const Candidate& candidate : lists_[position]) {
      key_[position] = static_cast<unsigned char>(candidate.c);
      // A single candidate needs no check here: the whole key is checked anyway.
      if (lists_[position].size() == 1 || SampleMayFit()) {
        if (auto found = Find(position + 1)) return found;
      }
      if (checks_ > kMaxPartialChecks) break;
    }
    key_[position] = kOpen;
    return std::nullopt;
  }

 private:
  bool SampleMayFit() {
    ++checks_;
    return std::all_of(sample_.begin(), sample_.end(),
                       [&](const MaskedScript& script) { return MayUnmaskToScript(script.bytes, key_); });
  }

  std::optional<std::string> WholeKeyFits() const {
    std::string key;
    for (const int c : key_) key += static_cast<char>(c);
    if (!KeyFitsScripts(scripts_, key)) return std::nullopt;
    return key;
  }

  std::span<const MaskedScript> scripts_;
  const std::array<std::vector<Candidate>, kKeyLength>& lists_;
  std::vector<MaskedScript> sample_;
  PartialKey key_{};
  int checks_ = 0;
};

}  // namespace

bool UnmasksToScript(std::span<const uint8_t> masked, std::string_view key) {
  if (masked.empty()) return true;
  size_t k = 0;
  bool trail_due = false;
  uint8_t plain = 0;
  for (const uint8_t byte : masked) {
    plain = byte ^ static_cast<uint8_t>(key[k]);
    if (++k == key.size()) k = 0;
    const uint8_t kind = kByteClasses[plain];
    if (trail_due) {
      if (!(kind & kTrail)) return false;
      trail_due = false;
    } else if (kind & kLead) {
      trail_due = true;
    } else if (!(kind & kSingle)) {
      return false;
    }
  }
  return !trail_due && plain == 0;
}

bool KeyFitsScripts(std::span<const MaskedScript> scripts, std::string_view key) {
  if (scripts.empty() || key.empty()) return false;
  // The definition first: it is small, and a wrong key rarely gets past it.
  for (const MaskedScript& script : scripts) {
    if (IsConfig(script) && !(UnmasksToScript(script.bytes, key) && HasDefinitionKey(script.bytes, key))) {
      return false;
    }
  }
  return std::all_of(scripts.begin(), scripts.end(), [&](const MaskedScript& script) {
    return IsConfig(script) || UnmasksToScript(script.bytes, key);
  });
}

std::optional<std::string> RecoverScriptKey(std::span<const MaskedScript> scripts) {
  PositionCounts counts{};
  for (const MaskedScript& script : scripts) CountBytes(script.bytes, counts);
  std::array<std::vector<Candidate>, kKeyLength> lists;
  for (size_t k = 0; k < kKeyLength; ++k) {
    // A position no byte lies at says nothing of its character.
    if (std::all_of(counts[k].begin(), counts[k].end(), [](uint32_t n) { return n == 0; })) return std::nullopt;
    lists[k] = CandidatesAt(counts[k]);
    if (lists[k].empty()) return std::nullopt;
  }
  return KeySearch(scripts, lists).Find();
}

}  // namespace tallow
