#pragma once

// What the first read of a message would otherwise load between its read
// key and its first frame, loaded at start-up instead: the system's font
// list (the font configuration and the font folders' caches read, about
// 10 ms), the default text font in its normal and bold weights, and the
// picture file library's start (its formats and resource limits).

namespace orvia {

void WarmUpFirstRead();

} // namespace orvia
