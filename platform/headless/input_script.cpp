#include "platform/headless/input_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace tallow {

namespace {

bool ToInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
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

// Parses the words after the time. Returns an error text, empty on success.
std::string ParseEvent(const std::vector<std::string>& w, InputEvent& e, std::vector<InputEvent>& out) {
  const std::string& verb = w[1];
  const size_t args = w.size() - 2;
  auto mouse = [&](InputEvent::Kind kind) -> std::string {
    if (args < 2 || args > 3 || !ToInt(w[2], e.x) || !ToInt(w[3], e.y)) return verb + " takes X Y [button]";
    if (args == 3 && !ToButton(w[4], e.button)) return "unknown button \"" + w[4] + "\"";
    e.kind = kind;
    out.push_back(e);
    return "";
  };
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
    for (size_t i = 3; i < w.size(); ++i) name += " " + w[i];  // "Left Shift"
    e.key = KeyFromName(name);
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
  return "unknown event \"" + verb + "\"";
}

}  // namespace

bool ParseInputScript(std::string_view text, std::vector<InputEvent>& events, std::string& error) {
  events.clear();
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty() || w[0][0] == '#') continue;
    InputEvent e;
    int ms = 0;
    std::string err;
    if (w.size() < 2 || !ToInt(w[0], ms) || ms < 0) {
      err = "a line starts with a time in ms and an event";
    } else {
      e.ms = static_cast<uint32_t>(ms);
      err = ParseEvent(w, e, events);
    }
    if (!err.empty()) {
      error = "line " + std::to_string(number) + ": " + err + ": " + line;
      return false;
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.ms < b.ms; });
  return true;
}

}  // namespace tallow
