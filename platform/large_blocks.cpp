// How the C library hands out large blocks: each mapped on its own and
// returned to the system when freed.
#include "platform/large_blocks.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tallow {

void KeepLargeBlocksMapped() {
#if defined(M_MMAP_THRESHOLD)
  // Setting the threshold also stops glibc from moving it.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace tallow
