// Fields of a definition-script line.
#include "screens/definition_fields.h"

namespace tallow {

namespace {

std::string_view Field(std::string_view line, int n, std::string_view separators) {
  // Skips n separators. If there are fewer than n, the field is empty. For example, "a,b:c" with n
  // 2 gives "c".
  for (int i = 0; i < n; ++i) {
    const size_t at = line.find_first_of(separators);
    if (at == std::string_view::npos) return {};
    line.remove_prefix(at + 1);
  }
  // Runs to the next separator, or to the end of the line.
  return line.substr(0, line.find_first_of(separators));
}

}  // namespace

std::string_view DefinitionField(std::string_view line, int n) { return Field(line, n, ",:"); }
std::string_view CommaField(std::string_view line, int n) { return Field(line, n, ","); }

}  // namespace tallow
