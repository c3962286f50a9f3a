#pragma once

// What the first read of a message would otherwise load between its read
// key and its first frame, loaded at start-up instead: the system's font
// list (the font configuration and the font folders' caches read, about
// 10 ms), the default text font in its normal and bold weights, and the
// picture file library's start (its formats and resource limits); and the
// object effects' shared programs, built in the first output's drawing
// context that can be made current (effects/EffectProgramWarmUp.h).

namespace orvia {

class CFrameBufferMgr;

void WarmUpFirstRead(CFrameBufferMgr* outputs);

} // namespace orvia
