// The save/load dialog as the engine opens it. (Being built.)
#include <cstdio>

#include "engine/tform1.h"

namespace tallow {

void TForm1::OpenLoadScreen() { std::fprintf(stderr, "tallow: [debug] the load screen is not available yet\n"); }
void TForm1::OpenSaveScreen() { std::fprintf(stderr, "tallow: [debug] the save screen is not available yet\n"); }

}  // namespace tallow
