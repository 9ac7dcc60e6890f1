// The script variables: flag bit arrays F, E, T, integer arrays V, S, G and the
// ten string variables, with the bit layout the save files store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tallow {

/// N flag bits. Bit n lives at byte n / 8, bit n % 8 (least significant
/// first), which is also the layout written to save files.
template <size_t N>
class BitArray {
 public:
  static constexpr size_t kBits = N;
  static constexpr size_t kBytes = (N + 7) / 8;

  /// Sets bit `index`; an index outside 0..N-1 is ignored.
  void Set(int index) {
    if (InRange(index)) bytes_[Byte(index)] |= Mask(index);
  }
  /// Clears bit `index`; an index outside 0..N-1 is ignored.
  void Clear(int index) {
    if (InRange(index)) bytes_[Byte(index)] &= static_cast<uint8_t>(~Mask(index));
  }
  /// Sets or clears bit `index`; an index outside 0..N-1 is ignored.
  void Assign(int index, bool on) { on ? Set(index) : Clear(index); }
  /// The bit at `index`; false for an index outside 0..N-1.
  bool Test(int index) const { return InRange(index) && (bytes_[Byte(index)] & Mask(index)) != 0; }
  /// Clears every bit.
  void ClearAll() { bytes_.fill(0); }

  /// The raw bytes, for the save-file codecs.
  std::span<uint8_t, kBytes> bytes() { return bytes_; }
  std::span<const uint8_t, kBytes> bytes() const { return bytes_; }

 private:
  static constexpr bool InRange(int index) { return index >= 0 && static_cast<size_t>(index) < N; }
  static constexpr size_t Byte(int index) { return static_cast<size_t>(index) / 8; }
  static constexpr uint8_t Mask(int index) { return static_cast<uint8_t>(1u << (index % 8)); }

  std::array<uint8_t, kBytes> bytes_{};
};

/// S160 selects the text layout: 0 the message window, otherwise full screen.
inline constexpr int kFullScreenLayoutVar = 160;

/// Every variable a script can address. Strings are Shift-JIS, NUL-terminated
/// in 64-byte slots (63 bytes of text at most).
struct Variables {
  static constexpr size_t kStringCount = 10;
  static constexpr size_t kStringBytes = 64;

  BitArray<1024> F, E;
  BitArray<10000> T;
  std::array<int32_t, 1000> V{}, S{};
  std::array<int32_t, 10> G{};
  std::array<std::array<char, kStringBytes>, kStringCount> StringVars{};

  /// String variable `i` (0..9) up to its NUL; empty for any other `i`.
  std::string_view String(int i) const;
  /// Stores `text` (up to its first NUL) in string variable `i` (0..9),
  /// truncated to 63 bytes without splitting a two-byte character. Any other
  /// `i` is ignored.
  void SetString(int i, std::string_view text);
};

}  // namespace tallow
