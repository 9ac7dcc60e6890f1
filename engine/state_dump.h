// The engine's state as JSON, for tests and tools (`--dump-state`). Texts
// are converted from Shift-JIS to UTF-8.
#pragma once

#include <string>

namespace tallow {

class TForm1;

/// The state dump of `form` as one JSON object.
std::string StateDumpJson(TForm1& form);

/// Writes the dump to `path` atomically. False (with a message on standard
/// error) when it cannot be written.
bool WriteStateDump(TForm1& form, const std::string& path);

}  // namespace tallow
