// save0.dat files for the tests: ours, and one as an earlier installation
// left it (the same blocks under a check value started from another value).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "screens/global_data.h"

namespace tallow::testing_support {

/// `data` as our save0.dat holds it.
inline std::vector<uint8_t> GlobalDataFile(const GlobalData& data) {
  std::vector<uint8_t> bytes(kGlobalDataBytes);
  EncodeGlobalData(data, std::span<uint8_t, kGlobalDataBytes>(bytes.data(), kGlobalDataBytes));
  return bytes;
}

/// save0.dat as an earlier installation left it: E007, a global flag and a
/// read mark, with a check value started from another value.
inline std::vector<uint8_t> EarlierGlobalDataFile() {
  GlobalData earlier;
  earlier.flags_e[0] = 1 << 7;
  earlier.global_flags[0] = 1 << 2;
  earlier.read_marks[1] = 1 << 1;
  std::vector<uint8_t> bytes = GlobalDataFile(earlier);
  bytes[kGlobalDataCheckedBytes] ^= 0x5A;  // as from another start value: still 11,140 bytes
  return bytes;
}

}  // namespace tallow::testing_support
