/*
 * Splits the message stream into the lines that self-voicing reads. Append grows the line being
 * written; CommitLine passes its untaken rest to Keep, and Take hands over the kept lines plus any
 * untaken tail. Take records how much of the line it took, so a later commit passes only the new
 * part. Keep drops text that a voice speaks, tracking corner brackets so that a voiced line that
 * opens a quotation also drops the following lines until they balance. SetName turns a just-kept,
 * nameless line equal to the name into the speaker of the next kept line.
 */
#include "text/page_transcript.h"

#include <algorithm>
#include <utility>

#include "resources/name_case.h"

namespace tallow {

namespace {

// Opening minus closing corner brackets (「」 and 『』) of a Shift-JIS line.
int QuoteBalance(std::string_view sjis) {
  int balance = 0;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto lead = static_cast<unsigned char>(sjis[i]);
    // Single-byte characters are skipped, as is a lead byte with no trail byte left.
    if (!IsSjisLeadByte(lead) || i + 1 >= sjis.size()) continue;
    const auto trail = static_cast<unsigned char>(sjis[++i]);
    if (lead != 0x81) continue;
    if (trail == 0x75 || trail == 0x77) ++balance;
    if (trail == 0x76 || trail == 0x78) --balance;
  }
  return balance;
}

}  // namespace

void PageTranscript::Keep(std::string text, bool line_ends) {
  const bool voiced = current_voiced_ || open_quotes_ > 0;
  // The balance is taken over the whole line only at its end, and never drops below 0. A voiced
  // line with one opening bracket leaves 1, so the lines after it count as voiced until a closing
  // bracket brings it back to 0.
  if (line_ends && voiced) open_quotes_ = std::max(0, open_quotes_ + QuoteBalance(current_));
  if (voiced) {
    name_.clear();  // the voice says the line; its speaker goes with it
    return;
  }
  // The speaker goes only with the first line kept after SetName; the exchange empties it.
  if (!text.empty()) lines_.push_back({std::exchange(name_, {}), std::move(text)});
}

void PageTranscript::CommitLine() {
  if (current_.empty()) return;
  // After a Take, only the part not yet handed over is kept, though the quote balance still reads
  // the whole line.
  Keep(current_.substr(current_taken_), true);
  current_.clear();
  current_taken_ = 0;
  current_voiced_ = false;
}

void PageTranscript::SetName(std::string_view sjis) {
  // A name committed as a line of its own is withdrawn here, so that it is not read twice.
  if (!sjis.empty() && !lines_.empty() && lines_.back().name.empty() && lines_.back().text == sjis) {
    lines_.pop_back();
  }
  name_ = sjis;
}

std::vector<TranscriptLine> PageTranscript::Take() {
  if (current_taken_ < current_.size()) {
    Keep(current_.substr(current_taken_), false);
    // The tail stays in current_ for the line's commit, which then passes only what follows it.
    current_taken_ = current_.size();
  }
  return std::exchange(lines_, {});
}

void PageTranscript::Clear() { *this = PageTranscript(); }

}  // namespace tallow
