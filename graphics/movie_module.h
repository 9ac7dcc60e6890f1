// The boundary between the player and its movie module (libtallow-movie.so):
// a table of C functions, so that only the module links the movie codecs.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Changes with every change to the table or to what its functions mean: a
/// module of another build answers another number and is not used.
#define TALLOW_MOVIE_ABI 1

/// The name of the module's file and of the one symbol it exports.
#define TALLOW_MOVIE_MODULE_FILE "libtallow-movie.so"
#define TALLOW_MOVIE_ENTRY_SYMBOL "tallow_movie_entry"

/// A picture is the whole 800 x 600 stage, 3 bytes a pixel (B, G, R), rows
/// packed from the top: the movie's picture scaled in with its aspect kept,
/// black bars around it.
#define TALLOW_MOVIE_STAGE_WIDTH 800
#define TALLOW_MOVIE_STAGE_HEIGHT 600

/// The sound every track is converted to: 44.1 kHz, stereo, 16-bit signed
/// little-endian samples, interleaved.
#define TALLOW_MOVIE_SOUND_RATE 44100
#define TALLOW_MOVIE_SOUND_CHANNELS 2
#define TALLOW_MOVIE_SOUND_FRAME_BYTES 4

/// One open movie file: its pictures and its sound, each read on from where
/// it stopped, independently.
typedef struct TallowMovie TallowMovie;

/// Messages are written NUL-terminated into `error` (cut to `error_size`).
typedef struct TallowMovieApi {
  /// TALLOW_MOVIE_ABI of the module's build.
  uint32_t abi;
  /// Opens the movie file at `path` (a file-system path: no URLs or other
  /// protocols, and only the common movie containers, so that a named file
  /// never reaches beyond itself). Null, with the reason, for a missing or
  /// unreadable file, one with no picture stream, a codec that is not
  /// decoded, or a picture side outside 1..4096.
  TallowMovie* (*open)(const char* path, char* error, size_t error_size);
  /// Closes what `open` gave (null does nothing).
  void (*close)(TallowMovie* movie);
  /// The source picture's size as the stream declares it.
  int (*width)(const TallowMovie* movie);
  int (*height)(const TallowMovie* movie);
  /// The time one picture stays on show, in milliseconds (from the stream's
  /// frame rate; 40 when it gives none).
  int64_t (*frame_interval_ms)(const TallowMovie* movie);
  /// Decodes the next picture into `stage` (a whole stage, see above) and its
  /// time into `time_ms` (from the movie's start, never less than the
  /// previous picture's). 1 a picture; 0 the end of the pictures; -1 a stream
  /// that failed (too many damaged packets in a row, a picture of a refused
  /// size), with the reason. After 0 or -1 every call answers 0.
  int (*next_picture)(TallowMovie* movie, uint8_t* stage, int64_t* time_ms, char* error, size_t error_size);
  /// Whether the movie has a sound track to read: 1 yes; 0 none, with an
  /// empty message for a silent movie and the reason for a track that
  /// cannot be decoded.
  int (*has_sound)(const TallowMovie* movie, char* error, size_t error_size);
  /// Decodes the sound on into `pcm`, up to `size` bytes (whole frames of the
  /// format above); returns the bytes written, fewer than asked only at the
  /// end of the track. Damaged packets within the track are skipped; a
  /// track that fails ends there. Never holds more than a packet's worth
  /// of sound ahead of what was read.
  size_t (*read_sound)(TallowMovie* movie, uint8_t* pcm, size_t size);
} TallowMovieApi;

/// The module's entry: its table, the same for the life of the process.
typedef const TallowMovieApi* (*TallowMovieEntry)(void);

#ifdef __cplusplus
}
#endif
