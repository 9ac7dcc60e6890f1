// Reading roll scripts: line splitting, command words and their arguments.
#include "screens/roll_script.h"

#include <algorithm>
#include <array>
#include <climits>

namespace tallow {

namespace {

// Parses roll scripts in stages. The raw bytes are split into NUL-separated lines, and each line
// is classified as text, or as a command by a leading '*' or '@' and a case-insensitive word. The
// command's argument is then read by the picture, window, alignment or number helpers, and text
// offsets inside the window follow from the alignment. Returned line views point into the input
// bytes, so those bytes must outlive them.
constexpr size_t kMaxWordBytes = 10;
constexpr size_t kMaxPictureName = 64;

struct CommandWord {
  std::string_view word;
  RollCommand command;
};

// Words are matched after uppercasing; anything not listed becomes kIgnored.
constexpr std::array<CommandWord, 9> kWords{{
    {"MUSIC", RollCommand::kMusic},
    {"GRA", RollCommand::kPicture},
    {"WIN", RollCommand::kWindow},
    {"PUT", RollCommand::kPut},
    {"ERA", RollCommand::kErase},
    {"RESET", RollCommand::kReset},
    {"WAIT", RollCommand::kWait},
    {"CENTER", RollCommand::kCenter},
    {"HOOK", RollCommand::kHook},
}};

bool EndsWord(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool Blank(char c) { return c == ' ' || c == '\t'; }
// ASCII-only: bytes outside a..z pass through unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  return text;
}

}  // namespace

// Lines end at NUL, not at newline. A final NUL adds no empty line, but two NULs in a row yield
// one. A single trailing CR is dropped from each line.
std::vector<std::string_view> SplitRollLines(std::span<const uint8_t> bytes) {
  std::vector<std::string_view> lines;
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

RollLine ReadRollLine(std::string_view line) {
  // Empty lines and lines not starting with '*' or '@' are text, returned whole.
  if (line.empty() || (line.front() != '*' && line.front() != '@')) return {RollCommand::kText, line};
  const std::string_view rest = line.substr(1);
  size_t end = 0;
  while (end < rest.size() && !EndsWord(rest[end])) ++end;
  // The argument starts after the one delimiter character, and any further blanks remain: "@WAIT
  // 30" gives the word WAIT and the argument "30".
  const std::string_view argument = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
  // Words over 10 bytes are not compared, but their argument is still returned.
  if (end > kMaxWordBytes) return {RollCommand::kIgnored, argument};
  std::string word(rest.substr(0, end));
  std::transform(word.begin(), word.end(), word.begin(), Upper);
  for (const CommandWord& known : kWords) {
    if (known.word == word) return {known.command, argument};
  }
  return {RollCommand::kIgnored, argument};
}

// Reads digits after optional blanks and a sign, stopping at the first non-digit and clamping at
// INT_MAX. "-" alone or "abc" gives 0.
int RollNumber(std::string_view text) {
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  return static_cast<int>(negative ? -value : value);
}

// The name stops at a blank, CR or comma, is cut to 64 bytes and is uppercased. Any number after
// the first comma sets the speed: "bg01,3" gives BG01 with speed 3.
RollPicture ReadRollPicture(std::string_view argument) {
  RollPicture picture;
  size_t end = 0;
  while (end < argument.size() && !EndsWord(argument[end]) && argument[end] != ',') ++end;
  picture.name.assign(argument.substr(0, std::min(end, kMaxPictureName)));
  std::transform(picture.name.begin(), picture.name.end(), picture.name.begin(), Upper);
  const size_t comma = argument.find(',');
  if (comma != std::string_view::npos) picture.speed = RollNumber(argument.substr(comma + 1));
  return picture;
}

// Needs four comma-separated fields, each starting with a digit or sign after blanks; anything
// after the fourth is ignored. A missing field, or a rectangle that is empty after clipping to the
// screen, returns false and leaves `window` unchanged.
bool ReadRollWindow(std::string_view argument, Rect& window) {
  std::array<int, 4> values{};
  size_t field = 0;
  while (field < values.size()) {
    const std::string_view text = SkipBlanks(argument);
    const char first = text.empty() ? '\0' : text.front();
    if (!(first >= '0' && first <= '9') && first != '-' && first != '+') return false;
    values[field++] = RollNumber(text);
    const size_t comma = argument.find(',');
    if (comma == std::string_view::npos) break;
    argument.remove_prefix(comma + 1);
  }
  if (field < values.size()) return false;
  const Rect clipped{std::max(values[0], 0), std::max(values[1], 0), std::min(values[2], kScreenWidth),
                     std::min(values[3], kScreenHeight)};
  if (clipped.Empty()) return false;
  window = clipped;
  return true;
}

// Every character is scanned, so later letters override earlier ones: "XR" aligns right. Other
// characters are ignored.
RollAlignment ReadRollAlignment(std::string_view argument) {
  RollAlignment alignment{RollAlign::kLeft, false};
  for (char c : argument) {
    switch (Upper(c)) {
      case 'X': alignment.horizontal = RollAlign::kCentre; break;
      case 'R': alignment.horizontal = RollAlign::kRight; break;
      case 'Y': alignment.vertical_centre = true; break;
      default: break;
    }
  }
  return alignment;
}

int RollTextLeft(RollAlign align, int window_width, int text_width) {
  switch (align) {
    case RollAlign::kLeft: return 0;
    // A window 200 wide and text 150 wide gives 25; text wider than the window gives a negative
    // offset.
    case RollAlign::kCentre: return (window_width - text_width) / 2;
    case RollAlign::kRight: return window_width - text_width;
  }
  return 0;
}

int RollTextTop(bool vertical_centre, int window_height, int index, int count, int line_height) {
  const int top = index * line_height;
  return vertical_centre ? top + (window_height - count * line_height) / 2 : top;
}

}  // namespace tallow
