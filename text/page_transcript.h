// The text of the page as self-voicing reads it: the lines shown since the
// last reading, each with its speaker, without the lines a recorded voice speaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallow {

/// One line to read (Shift-JIS): the speaker's name when the line is the
/// first after a name plate, and the text.
struct TranscriptLine {
  std::string name;
  std::string text;
};

/// Fed with the message text as the story writes it (the same stream as the
/// backlog's); Take hands over what was shown since the last Take.
class PageTranscript {
 public:
  /// Text of the line being written (whole characters).
  void Append(std::string_view sjis) { current_ += sjis; }
  /// The line being written ends; an empty line is dropped.
  void CommitLine();
  /// The name plate shows `sjis`. The story commits the name as a line of
  /// its own first: that line becomes the speaker of the next line instead.
  void SetName(std::string_view sjis);
  /// A recorded voice plays for the next line with text (`cv` before it, or
  /// the voice tag inside the line being written). A voiced line that opens
  /// a quotation takes the lines up to its close with it.
  void MarkVoiced() { current_voiced_ = true; }
  /// Everything shown since the last Take: the committed lines and the part
  /// of the line being written that was not taken yet.
  std::vector<TranscriptLine> Take();
  /// Forgets every line, the speaker and the voice mark (a load, a skip).
  void Clear();

 private:
  /// Keeps or drops (voiced) a piece of text for the next Take.
  void Keep(std::string text, bool line_ends);

  std::string current_;
  size_t current_taken_ = 0;  ///< bytes of current_ already handed over
  std::string name_;          ///< the speaker of the next line
  bool current_voiced_ = false;  ///< the line being written (or the next) is spoken by a voice
  int open_quotes_ = 0;          ///< quotation marks a voiced line left open
  std::vector<TranscriptLine> lines_;
};

}  // namespace tallow
