#pragma once

// FastMemCopy: the copy of frame-sized blocks (pixel rings, shared frames,
// decoded movie frames). Large copies use non-temporal stores so that a
// frame passing through does not push the caches' working set out, and
// prefetch the source ahead; small ones and the ragged ends are plain
// copies. The result is byte for byte that of memcpy; the blocks must not
// overlap.

#include <cstddef>

namespace orvia {

void FastMemCopy(void* destination, const void* source, size_t bytes);

} // namespace orvia
