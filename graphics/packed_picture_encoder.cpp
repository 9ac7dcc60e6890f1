// The packed-picture encoder. The LZ parse is greedy with one step of lazy
// look-ahead; each match is given the item form that saves the most bits.
#include "graphics/packed_picture_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "graphics/packed_picture.h"

namespace tallow {
namespace {

// Item costs in bits, the control bit included.
constexpr int kLiteralBits = 9;
// Each cost is the item's bytes times 8 plus its control bit: one, two or three code bytes for the
// short, near and far forms.
constexpr int kShortMatchBits = 9;
constexpr int kNearMatchBits = 17;
constexpr int kFarMatchBits = 25;

// The largest distance each form can hold: the short form keeps distance - 1 in 5 bits, the near
// and far forms in 10 and 14.
constexpr size_t kShortMaxDistance = 32;
constexpr size_t kNearMaxDistance = 1024;
constexpr size_t kFarMaxDistance = 16384;
constexpr size_t kLongestMatch = 4096;
// A literal run keeps run - 9 in bits 2..6 of its code byte, whose low bits 3 mark it, so 9 to 40
// bytes fit one item.
constexpr size_t kMinLiteralRun = 9;
constexpr size_t kMaxLiteralRun = 40;

// kChainDepth bounds how many earlier 3-byte-prefix positions each search tries; kNone marks an
// empty table slot.
constexpr int kMaxHashBits = 17;
constexpr int kChainDepth = 48;
constexpr int32_t kNone = -1;

// Little-endian writes into an already sized vector, as the decoder's Read16 and Read32 read them.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// How far a[0..] and b[0..] agree, up to `limit` bytes.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<size_t>(__builtin_ctzll(x ^ y) / 8);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

enum class Form { kNone, kShort, kNear, kFar };

// One LZ item that copies earlier output.
struct Match {
  // Savings start at 0, so Consider only keeps an item that beats plain literals.
  Form form = Form::kNone;
  size_t length = 0;
  size_t distance = 0;
  int savings = 0;  ///< bits saved against coding the bytes as literals
};

// The far form has lengths 3..255 plus 256, 1,024 and 4,096.
size_t FarLength(size_t available) {
  if (available >= 4096) return 4096;
  if (available >= 1024) return 1024;
  if (available >= 256) return 256;
  return available;
}

void Consider(Match& best, Form form, size_t length, size_t distance, int bits) {
  // Savings are the literal cost minus the item cost; a near match of 18 bytes saves 18 * 9 - 17 =
  // 145 bits. A tie keeps the earlier item.
  const int savings = static_cast<int>(length) * kLiteralBits - bits;
  if (savings > best.savings) best = Match{form, length, distance, savings};
}

// The best item for `length` equal bytes `distance` back.
void ConsiderAllForms(Match& best, size_t length, size_t distance) {
  if (distance <= kShortMaxDistance && length >= 2) {
    Consider(best, Form::kShort, std::min<size_t>(length, 4), distance, kShortMatchBits);
  }
  if (length < 3) return;
  if (distance <= kNearMaxDistance) {
    Consider(best, Form::kNear, std::min<size_t>(length, 18), distance, kNearMatchBits);
  }
  if (distance <= kFarMaxDistance) Consider(best, Form::kFar, FarLength(length), distance, kFarMatchBits);
}

// Hash chains over the 3-byte prefixes of every position inserted so far,
// and the latest position of each 2-byte prefix (for the short form). The
// tables grow with the input, so small pictures stay cheap.
class MatchFinder {
 public:
  // Table bits follow the input size, clamped to 8..17: 3,000 bytes give bit_width 12 and 4,096
  // chain heads. Positions are kept as int32_t.
  explicit MatchFinder(std::span<const uint8_t> data)
      : data_(data),
        bits_(std::clamp(static_cast<int>(std::bit_width(data.size())), 8, kMaxHashBits)),
        head3_(size_t{1} << bits_, kNone),
        head2_(size_t{1} << std::min(bits_, 16), kNone),
        prev3_(data.size(), kNone) {}

  // Sees only positions already inserted, so every candidate lies before pos. Hash collisions are
  // harmless because MatchLength checks the bytes themselves.
  Match Find(size_t pos) const {
    Match best;
    const size_t limit = std::min(kLongestMatch, data_.size() - pos);
    if (limit < 2) return best;
    const uint8_t* here = data_.data() + pos;
    // The nearest earlier position with the same two bytes, for the short form.
    const int32_t near2 = head2_[Hash2(pos)];
    // A colliding or too-short prefix yields a length below 2, which ConsiderAllForms ignores.
    if (near2 != kNone && pos - near2 <= kShortMaxDistance) {
      ConsiderAllForms(best, MatchLength(here, data_.data() + near2, std::min<size_t>(limit, 4)),
                       pos - near2);
    }
    if (limit < 3) return best;
    int32_t candidate = head3_[Hash3(pos)];
    size_t longest = 0;
    for (int depth = 0; candidate != kNone && depth < kChainDepth; ++depth) {
      const size_t distance = pos - candidate;
      // Chains run from newer to older positions, so the first candidate too far back ends the
      // search.
      if (distance > kFarMaxDistance) break;
      const uint8_t* there = data_.data() + candidate;
      // A candidate can only win by being longer than the best so far.
      if (there[longest] == here[longest]) {
        const size_t length = MatchLength(here, there, limit);
        if (length > longest) {
          longest = length;
          ConsiderAllForms(best, length, distance);
          if (length == limit) break;
        }
      }
      candidate = prev3_[candidate];
    }
    return best;
  }

  void Insert(size_t pos) {
    // The last byte has no 2-byte prefix and the last two have no 3-byte prefix to index.
    if (pos + 1 >= data_.size()) return;
    head2_[Hash2(pos)] = static_cast<int32_t>(pos);
    if (pos + 2 >= data_.size()) return;
    const uint32_t h3 = Hash3(pos);
    prev3_[pos] = head3_[h3];
    head3_[h3] = static_cast<int32_t>(pos);
  }

 private:
  uint32_t Hash2(size_t pos) const {
    const uint32_t v = data_[pos] | (data_[pos + 1] << 8);
    // With 16 or more bits the two bytes index the 65,536 slots directly; otherwise a
    // multiplicative hash keeps the top bits_ bits.
    return bits_ >= 16 ? v : (v * 2654435761u) >> (32 - bits_);
  }
  uint32_t Hash3(size_t pos) const {
    const uint32_t v = data_[pos] | (data_[pos + 1] << 8) | (data_[pos + 2] << 16);
    return (v * 2654435761u) >> (32 - bits_);
  }

  std::span<const uint8_t> data_;
  int bits_;
  std::vector<int32_t> head3_;
  std::vector<int32_t> head2_;
  std::vector<int32_t> prev3_;
};

// Writes items with their control bits, eight items a control byte.
class LzWriter {
 public:
  void Literals(const uint8_t* bytes, size_t count) {
    // A count of 45 becomes one 40-byte run item and five single literals; fewer than 9 bytes are
    // always single literals.
    while (count >= kMinLiteralRun) {
      const size_t run = std::min(count, kMaxLiteralRun);
      Item(true);
      out_.push_back(static_cast<uint8_t>(((run - kMinLiteralRun) << 2) | 3));
      out_.insert(out_.end(), bytes, bytes + run);
      bytes += run;
      count -= run;
    }
    for (size_t i = 0; i < count; ++i) {
      Item(false);
      out_.push_back(bytes[i]);
    }
  }

  void Copy(const Match& m) {
    Item(true);
    // The code bytes mirror the decoder's three forms, storing distance - 1; the short form's low
    // bits hold length - 2, at most 2, so they never read as a literal run's 3.
    const size_t d = m.distance - 1;
    switch (m.form) {
      case Form::kShort:
        out_.push_back(static_cast<uint8_t>((d << 2) | (m.length - 2)));
        break;
      case Form::kNear:
        out_.push_back(static_cast<uint8_t>(0x80 | (d >> 4)));
        out_.push_back(static_cast<uint8_t>(((d & 0x0F) << 4) | (m.length - 3)));
        break;
      case Form::kFar:
        out_.push_back(static_cast<uint8_t>(0xC0 | (d >> 8)));
        out_.push_back(static_cast<uint8_t>(d & 0xFF));
        out_.push_back(FarLengthByte(m.length));
        break;
      case Form::kNone:
        break;
    }
  }

  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  static uint8_t FarLengthByte(size_t length) {
    // The inverse of the decoder's kFarLengths: lengths 3..255 become 0..252.
    if (length == 4096) return 255;
    if (length == 1024) return 254;
    if (length == 256) return 253;
    return static_cast<uint8_t>(length - 3);
  }

  void Item(bool is_code) {
    // items_ starts at 8, so the first item reserves a control byte; the first item of each byte
    // takes bit 0x80, the bit the decoder reads first.
    if (items_ == 8) {
      control_at_ = out_.size();
      out_.push_back(0);
      items_ = 0;
    }
    if (is_code) out_[control_at_] |= static_cast<uint8_t>(0x80 >> items_);
    ++items_;
  }

  std::vector<uint8_t> out_;
  size_t control_at_ = 0;
  int items_ = 8;
};

// The best run of a repeated 1- to 4-byte unit at `pos`: bytes covered and unit.
struct Run {
  size_t unit = 0;
  size_t count = 0;
  int gain = 0;
};

// The count is capped at 8,192 because the run item holds count - 1 in 13 bits. Ten equal bytes
// gain 10 - 3 - 1 = 6 with unit 1; a tie keeps the smaller unit.
Run FindRun(std::span<const uint8_t> data, size_t pos) {
  constexpr size_t kMaxCount = 8192;
  Run best;
  for (size_t unit = 1; unit <= 4; ++unit) {
    const uint8_t* p = data.data() + pos;
    size_t count = 1;
    while (count < kMaxCount && pos + (count + 1) * unit <= data.size() &&
           std::memcmp(p, p + count * unit, unit) == 0) {
      ++count;
    }
    // A run costs 2 + unit bytes and usually splits a literal chunk in two.
    const int gain = static_cast<int>(count * unit) - static_cast<int>(2 + unit) - 1;
    if (gain > best.gain) best = Run{unit, count, gain};
  }
  return best;
}

void PutRunLiterals(std::vector<uint8_t>& out, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    // Each chunk of up to 128 bytes is headed by n - 1, whose clear top bit marks literals.
    const size_t n = std::min<size_t>(count, 128);
    out.push_back(static_cast<uint8_t>(n - 1));
    out.insert(out.end(), bytes, bytes + n);
    bytes += n;
    count -= n;
  }
}

// Refuses what the header cannot describe and pixel buffers whose size does not match the sides.
bool Encodable(const Surface& picture) {
  return picture.width >= 1 && picture.height >= 1 && picture.width <= kMaxPictureSide &&
         picture.height <= kMaxPictureSide &&
         picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height * 3;
}

std::vector<uint8_t> BuildEntry(const Surface& picture, std::span<const uint8_t> pixels,
                                bool run_length, bool delta) {
  std::vector<uint8_t> runs;
  if (run_length) runs = EncodePackedRuns(pixels);
  const std::vector<uint8_t> lz = EncodePackedLz(run_length ? std::span<const uint8_t>(runs) : pixels);
  std::vector<uint8_t> entry(kPackedHeaderSize + lz.size());
  entry[2] = static_cast<uint8_t>((run_length ? kPackedRunLengthFlag : 0) | (delta ? kPackedDeltaFlag : 0));
  entry[3] = 3;
  Put32(entry, 4, static_cast<uint32_t>(lz.size()));
  // Without the run-length stage this field stays 0 and the decoder takes the pixel size instead;
  // bytes 0 and 1 stay 0.
  Put32(entry, 8, run_length ? static_cast<uint32_t>(runs.size()) : 0);
  Put16(entry, 12, static_cast<uint32_t>(picture.width));
  Put16(entry, 14, static_cast<uint32_t>(picture.height));
  std::copy(lz.begin(), lz.end(), entry.begin() + kPackedHeaderSize);
  return entry;
}

}  // namespace

std::vector<uint8_t> EncodePackedLz(std::span<const uint8_t> data) {
  MatchFinder finder(data);
  LzWriter writer;
  // literal_start marks bytes skipped so far and not yet written; they are written just before the
  // next match or at the end.
  size_t literal_start = 0;
  size_t pos = 0;
  Match here = data.empty() ? Match{} : finder.Find(0);
  while (pos < data.size()) {
    finder.Insert(pos);
    if (here.form == Form::kNone) {
      ++pos;
      if (pos < data.size()) here = finder.Find(pos);
      continue;
    }
    // Lazy step: a better match one byte on is worth a literal now.
    const Match next = pos + 1 < data.size() ? finder.Find(pos + 1) : Match{};
    if (next.savings > here.savings) {
      ++pos;
      here = next;
      continue;
    }
    writer.Literals(data.data() + literal_start, pos - literal_start);
    writer.Copy(here);
    // Positions a match covers are inserted only now, so later searches can still find them.
    for (size_t i = pos + 1; i < pos + here.length; ++i) finder.Insert(i);
    pos += here.length;
    literal_start = pos;
    if (pos < data.size()) here = finder.Find(pos);
  }
  writer.Literals(data.data() + literal_start, data.size() - literal_start);
  return writer.Take();
}

std::vector<uint8_t> EncodePackedRuns(std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  // The worst case: all literals, one header byte for each 128.
  out.reserve(data.size() + data.size() / 128 + 1);
  size_t literal_start = 0;
  size_t pos = 0;
  while (pos < data.size()) {
    const Run run = FindRun(data, pos);
    if (run.gain <= 0) {
      ++pos;
      continue;
    }
    PutRunLiterals(out, data.data() + literal_start, pos - literal_start);
    const size_t count = run.count - 1;
    // Example: 300 repeats of a 3-byte unit store 299 = 0x12B as 0xC1 then 0x2B, then the unit's
    // bytes.
    out.push_back(static_cast<uint8_t>(0x80 | ((run.unit - 1) << 5) | (count >> 8)));
    out.push_back(static_cast<uint8_t>(count & 0xFF));
    out.insert(out.end(), data.begin() + pos, data.begin() + pos + run.unit);
    pos += run.count * run.unit;
    literal_start = pos;
  }
  PutRunLiterals(out, data.data() + literal_start, data.size() - literal_start);
  return out;
}

// The inverse of UndoPackedDelta: each byte minus the previous byte of its channel, mod 256;
// channel values 10, 15, 12 become 10, 5, 253.
void ApplyPackedDelta(std::span<uint8_t> pixels) {
  std::array<uint8_t, 3> previous = {0, 0, 0};
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t value = pixels[i];
    pixels[i] = static_cast<uint8_t>(value - previous[i % 3]);
    previous[i % 3] = value;
  }
}

std::vector<uint8_t> EncodePackedPicture(const Surface& picture, PackedPictureStages stages) {
  if (!Encodable(picture)) return {};
  if (!stages.delta) return BuildEntry(picture, picture.pixels, stages.run_length, false);
  std::vector<uint8_t> deltas(picture.pixels.begin(), picture.pixels.end());
  ApplyPackedDelta(deltas);
  return BuildEntry(picture, deltas, stages.run_length, true);
}

// Tries all four stage combinations and keeps the shortest entry, the earlier one on a tie;
// returns empty for a picture it cannot encode.
std::vector<uint8_t> EncodePackedPicture(const Surface& picture) {
  if (!Encodable(picture)) return {};
  std::vector<uint8_t> deltas(picture.pixels.begin(), picture.pixels.end());
  ApplyPackedDelta(deltas);
  std::vector<uint8_t> best;
  for (const bool delta : {false, true}) {
    for (const bool run_length : {false, true}) {
      std::vector<uint8_t> entry =
          BuildEntry(picture, delta ? std::span<const uint8_t>(deltas) : picture.pixels, run_length, delta);
      if (best.empty() || entry.size() < best.size()) best = std::move(entry);
    }
  }
  return best;
}

}  // namespace tallow
