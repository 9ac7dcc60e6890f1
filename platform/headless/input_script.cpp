/*
 * Turns a text script into timed input events. Each line is split on blanks; blank lines and lines
 * whose first word begins with '#' are skipped, and the first word must be a time in ms.
 * ParseEvent picks the event by the second word and appends one event, or two for click and wclick
 * (a press, then a release at the same time and point). ParseDialog handles dialog lines. The
 * first bad line stops parsing with its number and text; otherwise the events are stably sorted by
 * time.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace tallow {

namespace {

bool ToInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  // The whole word must be a decimal number: "12ms" or an empty word is refused, and from_chars
  // takes no leading plus sign.
  return !s.empty() && ec == std::errc() && ptr == end;
}

bool ToButton(const std::string& s, MouseButton& out) {
  if (s == "left") out = MouseButton::Left;
  else if (s == "right") out = MouseButton::Right;
  else if (s == "middle") out = MouseButton::Middle;
  else return false;
  return true;
}

bool ToAnswer(const std::string& s, MessageAnswer& out) {
  if (s == "ok") out = MessageAnswer::Ok;
  else if (s == "cancel") out = MessageAnswer::Cancel;
  else if (s == "yes") out = MessageAnswer::Yes;
  else if (s == "no") out = MessageAnswer::No;
  else return false;
  return true;
}

// "char" takes one printable character or the name of a control key.
bool ToChar(const std::string& s, char& out) {
  // Lines are split on blanks, so a space can only come from the name "Space"; any other single
  // character, "A" say, is taken as it is.
  if (s.size() == 1) {
    out = s[0];
    return true;
  }
  if (s == "Return" || s == "Enter") out = kCharReturn;
  else if (s == "Backspace") out = kCharBackspace;
  else if (s == "Escape") out = kCharEscape;
  else if (s == "Space") out = ' ';
  else return false;
  return true;
}

bool ToDialogKey(const std::string& s, DialogKey& out) {
  if (s == "Escape") out = DialogKey::Escape;
  else if (s == "Return" || s == "Enter") out = DialogKey::Return;
  else if (s == "Up") out = DialogKey::Up;
  else if (s == "Down") out = DialogKey::Down;
  else return false;
  return true;
}

// What follows the first `words` words of `line` and the blanks after them,
// as written (a typed text keeps its inner blanks).
std::string RestAfterWords(const std::string& line, int words) {
  size_t at = 0;
  // With words 4, the line "100 dialog type name  a  b" yields "a  b": the blanks between and
  // after the counted words are skipped, and the inner ones are kept.
  const auto blank = [&line](size_t i) { return std::isspace(static_cast<unsigned char>(line[i])) != 0; };
  for (int n = 0; n < words; ++n) {
    while (at < line.size() && blank(at)) ++at;
    while (at < line.size() && !blank(at)) ++at;
  }
  while (at < line.size() && blank(at)) ++at;
  return line.substr(at);
}

// `dialog VERB NAME ...`: w[0] is the time, w[1] "dialog".
std::string ParseDialog(const std::vector<std::string>& w, const std::string& line, DialogInput& d) {
  if (w.size() < 3) return "dialog takes click, select, activate, type, set or key";
  const std::string& verb = w[2];
  const size_t args = w.size() - 3;
  // This is the line without its time, such as "dialog click OK", which DispatchDialog quotes when
  // no dialog is shown or the dialog refuses the line.
  d.source = RestAfterWords(line, 1);
  if (verb == "key") {
    d.verb = DialogInput::Verb::Key;
    // A key line names no control, so it is checked before a control name is required.
    if (args != 1 || !ToDialogKey(w[3], d.key)) return "dialog key takes Escape, Return, Up or Down";
    return "";
  }
  if (args < 1) return "dialog " + verb + " takes the name of a control";
  d.control = w[3];
  if (verb == "click") {
    d.verb = DialogInput::Verb::Click;
    return args == 1 ? "" : "dialog click takes one name";
  }
  if (verb == "select" || verb == "activate") {
    d.verb = verb == "select" ? DialogInput::Verb::Select : DialogInput::Verb::Activate;
    // Takes exactly a name and a row; a negative row is refused here.
    if (args != 2 || !ToInt(w[4], d.row) || d.row < 0) return "dialog " + verb + " takes NAME ROW (ROW from 0)";
    return "";
  }
  if (verb == "type") {
    d.verb = DialogInput::Verb::Type;
    // Unlike set, type accepts an empty text, so a type line with nothing after the name still
    // parses.
    d.text = RestAfterWords(line, 4);
    return "";
  }
  if (verb == "set") {
    d.verb = DialogInput::Verb::Set;
    d.text = RestAfterWords(line, 4);
    return d.text.empty() ? "dialog set takes NAME VALUE" : "";
  }
  return "unknown dialog action \"" + verb + "\"";
}

// Parses the words after the time. Returns an error text, empty on success.
std::string ParseEvent(const std::vector<std::string>& w, const std::string& line, InputEvent& e,
                       std::vector<InputEvent>& out) {
  const std::string& verb = w[1];
  const size_t args = w.size() - 2;
  // Shared by down, up, click and wclick: X and Y are required, a button word is optional, and one
  // event of the given kind is appended. With no button word, e.button keeps the value it already
  // had.
  auto mouse = [&](InputEvent::Kind kind) -> std::string {
    if (args < 2 || args > 3 || !ToInt(w[2], e.x) || !ToInt(w[3], e.y)) return verb + " takes X Y [button]";
    if (args == 3 && !ToButton(w[4], e.button)) return "unknown button \"" + w[4] + "\"";
    e.kind = kind;
    out.push_back(e);
    return "";
  };
  if (verb == "wmove" || verb == "wclick") {
    e.in_window = true;
    if (verb == "wmove") {
      if (args != 2 || !ToInt(w[2], e.x) || !ToInt(w[3], e.y)) return "wmove takes X Y";
      e.kind = InputEvent::Kind::Move;
      out.push_back(e);
      return "";
    }
    // in_window was set first, so the press and the release copied from it both carry it; the
    // release reuses the press's time, point and button.
    std::string err = mouse(InputEvent::Kind::Down);
    if (!err.empty()) return err;
    e.kind = InputEvent::Kind::Up;
    out.push_back(e);
    return "";
  }
  if (verb == "resize") {
    if (args != 2 || !ToInt(w[2], e.x) || !ToInt(w[3], e.y) || e.x < 1 || e.y < 1) {
      return "resize takes WIDTH HEIGHT (at least 1)";
    }
    e.kind = InputEvent::Kind::Resize;
    out.push_back(e);
    return "";
  }
  if (verb == "move") {
    if (args != 2 || !ToInt(w[2], e.x) || !ToInt(w[3], e.y)) return "move takes X Y";
    e.kind = InputEvent::Kind::Move;
    out.push_back(e);
    return "";
  }
  if (verb == "down") return mouse(InputEvent::Kind::Down);
  if (verb == "up") return mouse(InputEvent::Kind::Up);
  if (verb == "click") {
    std::string err = mouse(InputEvent::Kind::Down);
    if (!err.empty()) return err;
    e.kind = InputEvent::Kind::Up;
    out.push_back(e);
    return "";
  }
  if (verb == "wheel") {
    if (args != 1 || !ToInt(w[2], e.delta)) return "wheel takes DELTA";
    e.kind = InputEvent::Kind::Wheel;
    out.push_back(e);
    return "";
  }
  if (verb == "key" || verb == "keyup") {
    if (args < 1) return verb + " takes a key name";
    std::string name = w[2];
    // Names with blanks come back joined by single spaces, so "Left   Shift" becomes "Left Shift".
    for (size_t i = 3; i < w.size(); ++i) name += " " + w[i];  // "Left Shift"
    constexpr std::string_view kAlt = "Alt+";
    // Only key lines take the "Alt+" prefix, and only with a name after it: "Alt+Return" gives
    // Return with alt set, while "Alt+" alone is looked up as it stands.
    if (verb == "key" && name.size() > kAlt.size() && name.compare(0, kAlt.size(), kAlt) == 0) {
      e.alt = true;
      name.erase(0, kAlt.size());
    }
    e.key = KeyFromName(name);
    // Key::Other marks a name that KeyFromName does not know.
    if (e.key == Key::Other) return "unknown key \"" + name + "\"";
    e.kind = verb == "key" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    out.push_back(e);
    return "";
  }
  if (verb == "char") {
    if (args != 1 || !ToChar(w[2], e.ch)) return "char takes one character";
    e.kind = InputEvent::Kind::Char;
    out.push_back(e);
    return "";
  }
  if (verb == "close") {
    if (args != 0) return "close takes nothing";
    e.kind = InputEvent::Kind::Close;
    out.push_back(e);
    return "";
  }
  if (verb == "answer") {
    if (args != 1 || !ToAnswer(w[2], e.answer)) return "answer takes ok, cancel, yes or no";
    e.kind = InputEvent::Kind::Answer;
    out.push_back(e);
    return "";
  }
  if (verb == "dialog") {
    std::string err = ParseDialog(w, line, e.dialog);
    if (!err.empty()) return err;
    e.kind = InputEvent::Kind::Dialog;
    out.push_back(e);
    return "";
  }
  return "unknown event \"" + verb + "\"";
}

}  // namespace

bool ParseInputScript(std::string_view text, std::vector<InputEvent>& events, std::string& error) {
  // If parsing fails, events keeps what the lines before the bad one appended.
  events.clear();
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Scripts with CRLF line ends parse the same as those with LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // w[0] is never empty, because stream extraction yields only non-empty words.
    if (w.empty() || w[0][0] == '#') continue;
    InputEvent e;
    int ms = 0;
    std::string err;
    // The time must be a non-negative int, and a line holding only a time is refused.
    if (w.size() < 2 || !ToInt(w[0], ms) || ms < 0) {
      err = "a line starts with a time in ms and an event";
    } else {
      e.ms = static_cast<uint32_t>(ms);
      e.line = number;
      err = ParseEvent(w, line, e, events);
    }
    if (!err.empty()) {
      error = "line " + std::to_string(number) + ": " + err + ": " + line;
      return false;
    }
  }
  // Lines need not be in time order. Equal times keep the order they were written in, so a click's
  // press stays ahead of its release.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.ms < b.ms; });
  return true;
}

}  // namespace tallow
