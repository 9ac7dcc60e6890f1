// How the C library hands out large blocks: each mapped on its own and
// returned to the system when freed.
#pragma once

namespace tallow {

/// Has every allocation of 128 KB or more (surfaces, decoded pictures, sound
/// buffers) mapped from the system on its own, and given back when freed.
/// Left alone, glibc raises that threshold to the size of each large block
/// freed: later surfaces then come from the heap, where a zeroed block is
/// written to (resident at once, drawn on or not) and a freed one stays
/// resident. Call it first thing in main; a C library without the setting
/// keeps its own ways.
void KeepLargeBlocksMapped();

}  // namespace tallow
