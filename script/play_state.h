// The story's own state beside its variables: where a replay came from, the
// chapter title of save slots, the read marks and the recollection start.
#pragma once

#include <array>
#include <cstdint>

#include "script/variables.h"

namespace tallow {

inline constexpr int kReadMarkCount = 80001;  ///< marks 0..80000 are used
inline constexpr int kSaveTitleBytes = 64;

struct PlayState {
  /// 0 normal play, 1 a gallery replay, 2 a recollection replay.
  int32_t SceneOrigin = 0;
  /// The chapter title of save slots: at most 63 bytes and a NUL.
  std::array<char, kSaveTitleBytes> SaveTitle{};
  /// One bit per `mark`: set once the text after it has been read. 10,240
  /// bytes, kept in saves and in the system data.
  BitArray<10240 * 8> ReadMarks;
  /// The last `mark` reached was already read (skipping may go on).
  bool AlreadyRead = false;
  /// The script a recollection scene starts from (`rec`), NUL-terminated.
  std::array<char, 30> RecollectionScript{};
  /// A block that save slots carry unchanged; cleared at start-up.
  std::array<uint8_t, 1024> ReservedBlock{};
};

}  // namespace tallow
