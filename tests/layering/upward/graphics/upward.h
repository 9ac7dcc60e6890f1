// A graphics header that reaches up into platform/: the include check must
// refuse this tree.
#pragma once

#include "platform/platform.h"
