// The fast packed-picture decoder against the plain byte-at-a-time one: the
// same result, error text and bytes for made, truncated and mutated inputs.
#include "graphics/packed_picture_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/packed_picture.h"
#include "graphics/packed_picture_encoder.h"

namespace tallow {
namespace {

using Bytes = std::vector<uint8_t>;

// Uses the same xorshift steps as the encoder tests; Below(n) reduces a draw modulo n, so n must
// be nonzero.
struct Random {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  size_t Below(size_t n) { return Next() % n; }
};

// A valid-looking LZ stream of random items that produces about `target`
// bytes: every form, lengths at their edges, distances up to what exists
// (or, with `reach_back`, now and then one byte further).
Bytes RandomLzStream(Random& r, size_t target, bool reach_back) {
  Bytes s;
  size_t control_at = 0;
  int items = 8;
  size_t produced = 0;
  // Starts a new zero control byte before every eighth item and sets the item's bit high bit
  // first; the item's bytes follow right after.
  auto item = [&](bool code) {
    if (items == 8) {
      control_at = s.size();
      s.push_back(0);
      items = 0;
    }
    if (code) s[control_at] |= static_cast<uint8_t>(0x80 >> items);
    ++items;
  };
  auto distance = [&](size_t most) {
    // The distance limit is the output made so far, or, about one draw in fifty with `reach_back`,
    // one byte more, which makes a match that reaches before the start and must be refused by both
    // decoders.
    const size_t limit = std::min(most, produced + (reach_back && r.Below(50) == 0 ? 1 : 0));
    // Mostly short periods, where overlapping copies are hardest.
    return 1 + (r.Below(3) == 0 ? r.Below(std::min<size_t>(limit, 20)) : r.Below(limit));
  };
  while (produced < target) {
    // The first item is always a literal, since no match has any source yet; after that, kinds 0
    // to 2 are literals, 3 a literal run, 4 a short match, 5 and 6 near and 7 and 8 far.
    const size_t kind = produced == 0 ? 0 : r.Below(9);
    if (kind <= 2) {
      item(false);
      s.push_back(static_cast<uint8_t>(r.Next()));
      produced += 1;
    } else if (kind == 3) {
      const size_t run = 9 + r.Below(32);
      item(true);
      // A run of 9 to 40 bytes is written as ((run - 9) << 2) | 3, so 40 becomes 0x7F.
      s.push_back(static_cast<uint8_t>(((run - 9) << 2) | 3));
      for (size_t i = 0; i < run; ++i) s.push_back(static_cast<uint8_t>(r.Next()));
      produced += run;
    } else if (kind == 4) {
      const size_t d = distance(32);
      const size_t length = 2 + r.Below(3);
      item(true);
      // Lengths 2 to 4 keep the low bits at 0 to 2 and never 3, which would read as a literal run;
      // d = 32 gives 31 << 2, with bit 7 still clear.
      s.push_back(static_cast<uint8_t>(((d - 1) << 2) | (length - 2)));
      produced += length;
    } else if (kind <= 6) {
      const size_t d = distance(1024);
      const size_t length = 3 + r.Below(16);
      item(true);
      // Near form: the top six bits of d - 1 go in u and the low four in the second byte's high
      // nibble, so d = 1,024 gives u = 0xBF with bit 6 clear, and the lengths 3 to 18 fit the low
      // nibble.
      s.push_back(static_cast<uint8_t>(0x80 | ((d - 1) >> 4)));
      s.push_back(static_cast<uint8_t>((((d - 1) & 15) << 4) | (length - 3)));
      produced += length;
    } else {
      const size_t d = distance(16384);
      // Far form: a 14-bit distance, and a length byte that is mostly 0 to 39 but one time in four
      // one of 253 to 255, so the long lengths appear.
      const uint8_t n = r.Below(4) == 0 ? static_cast<uint8_t>(253 + r.Below(3)) : static_cast<uint8_t>(r.Below(40));
      item(true);
      s.push_back(static_cast<uint8_t>(0xC0 | ((d - 1) >> 8)));
      s.push_back(static_cast<uint8_t>(d - 1));
      s.push_back(n);
      // `produced` follows the decoded length and may pass `target` by up to 4,096 bytes.
      produced += n == 255 ? 4096 : n == 254 ? 1024 : n == 253 ? 256 : n + 3;
    }
  }
  return s;
}

// A run-length stream of random literals and runs of every unit size.
Bytes RandomRunStream(Random& r, size_t target) {
  Bytes s;
  size_t produced = 0;
  while (produced < target) {
    if (r.Below(2) == 0) {
      // A literal is written as n - 1, which is 0 to 127 with bit 7 clear, followed by its n
      // bytes.
      const size_t n = 1 + r.Below(128);
      s.push_back(static_cast<uint8_t>(n - 1));
      for (size_t i = 0; i < n; ++i) s.push_back(static_cast<uint8_t>(r.Next()));
      produced += n;
    } else {
      const size_t unit = 1 + r.Below(4);
      // One run in four has a count up to 8,192, the largest its 13 bits hold; a unit of 4 written
      // 8,192 times is 0xFF 0xFF.
      const size_t count = 1 + (r.Below(4) == 0 ? r.Below(8192) : r.Below(40));
      // The first byte holds the run flag, unit - 1 in bits 5 and 6 and the top five bits of count
      // - 1; the second byte holds its low byte.
      s.push_back(static_cast<uint8_t>(0x80 | ((unit - 1) << 5) | ((count - 1) >> 8)));
      s.push_back(static_cast<uint8_t>(count - 1));
      for (size_t i = 0; i < unit; ++i) s.push_back(static_cast<uint8_t>(r.Next()));
      produced += unit * count;
    }
  }
  return s;
}

// Damaged copies of `stream`: cut short, and with a few bytes changed.
std::vector<Bytes> Damaged(Random& r, const Bytes& stream) {
  std::vector<Bytes> out;
  if (stream.empty()) return out;
  // Makes a copy cut at a random length (possibly empty), one without its last byte, then copies
  // with 1, 5 and 9 random bytes overwritten.
  out.emplace_back(stream.begin(), stream.begin() + r.Below(stream.size()));
  out.emplace_back(stream.begin(), stream.end() - 1);
  for (int k = 0; k < 3; ++k) {
    Bytes mutated = stream;
    for (int i = 0; i < 1 + k * 4; ++i) mutated[r.Below(mutated.size())] = static_cast<uint8_t>(r.Next());
    out.push_back(std::move(mutated));
  }
  return out;
}

template <typename Fast, typename Plain>
void ExpectStagesAgree(const Bytes& stream, size_t out_size, Fast fast, Plain plain) {
  // Both outputs start filled with 0xEE, so bytes that neither decoder writes are compared too.
  Bytes got(out_size, 0xEE);
  Bytes want(out_size, 0xEE);
  std::string got_error;
  std::string want_error;
  const bool got_ok = fast(stream, got, &got_error);
  const bool want_ok = plain(stream, want, &want_error);
  // The message prints the error text of whichever decoder failed.
  ASSERT_EQ(got_ok, want_ok) << (got_ok ? want_error : got_error);
  EXPECT_EQ(got_error, want_error);
  // Output bytes are compared only when the plain decoder succeeds.
  if (want_ok) {
    ASSERT_TRUE(got == want);
  }
}

// Output sizes around the stream's own: cut, exact and too long for it.
std::vector<size_t> SizesAround(Random& r, size_t size) {
  // Gives the exact size, 1 to 100 bytes more, a shorter size in 1 to size - 1, and size - 63 (1
  // when size is 70 or less).
  return {size, size + 1 + r.Below(100), size > 1 ? size - 1 - r.Below(size - 1) : 1, size > 70 ? size - 63 : 1};
}

size_t LzOutputSize(const Bytes& stream) {
  Bytes out(1 << 20);
  // Decode into plenty of room and see how far it got; the error names it.
  std::string error;
  // A stream that fills the whole 1 MiB reports that size; otherwise the count after the 11
  // characters of "ends after " is used, and 100 is used when the error has no such count, as for
  // a match before the start.
  if (reference::DecodePackedLz(stream, out, &error)) return out.size();
  const size_t at = error.find("ends after ");
  return at == std::string::npos ? 100 : std::stoul(error.substr(at + 11));
}

TEST(PackedPictureFastPathTest, LzMatchesThePlainDecoder) {
  Random r{2024};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    // The first 100 rounds use outputs of up to 200 bytes and the rest up to 20,000; every third
    // round lets matches reach one byte too far.
    const size_t target = round < 100 ? 1 + r.Below(200) : 1 + r.Below(20000);
    const Bytes stream = RandomLzStream(r, target, round % 3 == 0);
    std::vector<Bytes> inputs = Damaged(r, stream);
    inputs.push_back(stream);
    for (const Bytes& in : inputs) {
      for (size_t size : SizesAround(r, LzOutputSize(in))) {
        ExpectStagesAgree(in, size, DecodePackedLz, reference::DecodePackedLz);
      }
    }
  }
}

TEST(PackedPictureFastPathTest, LzMatchesOnPureNoise) {
  Random r{99};
  for (int round = 0; round < 200; ++round) {
    Bytes noise(1 + r.Below(3000));
    for (auto& b : noise) b = static_cast<uint8_t>(r.Next());
    // Control bytes of 0 keep noise decoding as literals for a while.
    if (round % 2 == 0) {
      // A zero control byte makes the next eight bytes literals, so zeroing every ninth byte keeps
      // most groups literal while one in four stays random.
      for (size_t i = 0; i < noise.size(); i += 9) noise[i] = static_cast<uint8_t>(r.Below(4) == 0 ? r.Next() : 0);
    }
    ExpectStagesAgree(noise, 1 + r.Below(4000), DecodePackedLz, reference::DecodePackedLz);
  }
}

TEST(PackedPictureFastPathTest, RunsMatchThePlainDecoder) {
  Random r{7};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const Bytes stream = RandomRunStream(r, 1 + r.Below(round < 100 ? 300 : 60000));
    std::vector<Bytes> inputs = Damaged(r, stream);
    inputs.push_back(stream);
    for (const Bytes& in : inputs) {
      Bytes room(1 << 20);
      std::string error;
      size_t size = room.size();
      // The output size comes from the plain decoder: the whole 1 MiB room on success, otherwise
      // the count in its "ends after" text.
      if (!reference::DecodePackedRuns(in, room, &error)) size = std::stoul(error.substr(error.find("ends after ") + 11));
      for (size_t s : SizesAround(r, size)) ExpectStagesAgree(in, s, DecodePackedRuns, reference::DecodePackedRuns);
    }
  }
}

TEST(PackedPictureFastPathTest, DeltaMatchesThePlainLoopAtEverySize) {
  Random r{5};
  // Every length from 0 to 199 covers each leftover that is not a whole pixel or group.
  for (size_t size = 0; size < 200; ++size) {
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(r.Next());
    Bytes want = bytes;
    UndoPackedDelta(bytes);
    reference::UndoPackedDelta(want);
    ASSERT_EQ(bytes, want) << size;
  }
  Bytes big(800 * 600 * 3 + 7);
  // Shifting right by 29 keeps small deltas of 0 to 7, for a picture-sized buffer plus seven
  // bytes.
  for (auto& b : big) b = static_cast<uint8_t>(r.Next() >> 29);
  Bytes want = big;
  UndoPackedDelta(big);
  reference::UndoPackedDelta(want);
  EXPECT_TRUE(big == want);
}

Surface RandomPicture(Random& r) {
  const int width = 1 + static_cast<int>(r.Below(90));
  const int height = 1 + static_cast<int>(r.Below(40));
  Surface s(width, height);
  const size_t style = r.Below(3);
  for (size_t i = 0; i < s.pixels.size(); ++i) {
    // The column comes from the byte index, since every pixel has three bytes.
    const size_t x = i / 3 % width;
    switch (style) {
      case 0: s.pixels[i] = static_cast<uint8_t>(r.Next()); break;                        // noise
      // Each channel rises with the column from its own offset of 0, 50 or 100, plus 0 to 4 of
      // grain.
      case 1: s.pixels[i] = static_cast<uint8_t>(x * 3 + i % 3 * 50 + r.Below(5)); break;  // grainy ramp
      // The colour flips between 30 and 200 every seven columns.
      default: s.pixels[i] = static_cast<uint8_t>((x / 7) % 2 ? 30 : 200); break;         // panels
    }
  }
  return s;
}

void ExpectPicturesAgree(const Bytes& entry) {
  // Both outputs start as the same 2 x 2 picture and are compared whether the decode succeeds or
  // not, so they must change it in the same way.
  Surface got(2, 2);
  Surface want(2, 2);
  std::string got_error;
  std::string want_error;
  const bool got_ok = DecodePackedPicture(entry, got, &got_error);
  const bool want_ok = reference::DecodePackedPicture(entry, want, &want_error);
  ASSERT_EQ(got_ok, want_ok) << (got_ok ? want_error : got_error);
  EXPECT_EQ(got_error, want_error);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  ASSERT_TRUE(got.pixels == want.pixels);
}

TEST(PackedPictureFastPathTest, WholeEntriesMatchThePlainDecoder) {
  Random r{31337};
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    const Surface picture = RandomPicture(r);
    // round % 4 steps through the four stage settings in turn.
    const PackedPictureStages stages{round % 2 == 1, round % 4 >= 2};
    const Bytes entry = EncodePackedPicture(picture, stages);
    ExpectPicturesAgree(entry);
    // Only the data after the header is damaged, so the header checks still pass.
    for (Bytes damaged : Damaged(r, Bytes(entry.begin() + kPackedHeaderSize, entry.end()))) {
      // Keep the header and make L fit what is left, so the data is what fails.
      Bytes cut(entry.begin(), entry.begin() + kPackedHeaderSize);
      // Writes the damaged data's size into bytes 4 to 7, low byte first, as the compressed
      // length.
      for (int i = 0; i < 4; ++i) cut[4 + i] = static_cast<uint8_t>(damaged.size() >> (8 * i));
      cut.insert(cut.end(), damaged.begin(), damaged.end());
      ExpectPicturesAgree(cut);
    }
  }
}

}  // namespace
}  // namespace tallow
