#pragma once

// The liveness token of a frame buffer, for the handles that outlive calls
// (the automation proxies): made on the first request and detached when the
// buffer is destroyed (the destructor's first step), so a handle held past
// its buffer finds it gone instead of reaching freed memory. A buffer made
// later at the same address gets a token of its own.

#include <memory>

namespace orvia {

class CFrameBuffer;
class LivenessToken;

std::shared_ptr<LivenessToken> FrameBufferLivenessToken(const CFrameBuffer& buffer);
// Detaches and forgets the buffer's token (nothing when none was asked for).
void FrameBufferDied(const CFrameBuffer& buffer);

} // namespace orvia
