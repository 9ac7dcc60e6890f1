// The installed faces by name, for the settings dialog's font list:
// fontconfig's families, faces that show Japanese first, in Shift-JIS.
#pragma once

#include <string>
#include <vector>

namespace tallow {

/// One family name per installed scalable face family, as Shift-JIS: the
/// Japanese spelling when the family has one (so "IPAGothic" is listed as
/// "IPAゴシック"), else its first name. Families that can show Japanese
/// (U+3042) come first, each group in name order; names Shift-JIS cannot
/// hold are left out, and each name appears once. Empty when fontconfig
/// cannot start.
std::vector<std::string> ListFaceNamesSjis();

}  // namespace tallow
