#include "output/framebuffer/FrameBufferLiveness.h"

#include "scene/safety/LivenessToken.h"

#include <map>
#include <mutex>

namespace orvia {

namespace {

struct LiveBuffers
{
    std::mutex tokensLock; // guards tokens
    std::map<const CFrameBuffer*, std::shared_ptr<LivenessToken>> tokens;
};

LiveBuffers& Live()
{
    static LiveBuffers live;
    return live;
}

} // namespace

std::shared_ptr<LivenessToken> FrameBufferLivenessToken(const CFrameBuffer& buffer)
{
    LiveBuffers& live = Live();
    std::lock_guard hold(live.tokensLock);
    std::shared_ptr<LivenessToken>& token = live.tokens[&buffer];
    if (!token)
        token = LivenessToken::Make();
    return token;
}

void FrameBufferDied(const CFrameBuffer& buffer)
{
    std::shared_ptr<LivenessToken> token;
    {
        LiveBuffers& live = Live();
        std::lock_guard hold(live.tokensLock);
        const auto found = live.tokens.find(&buffer);
        if (found == live.tokens.end())
            return;
        token = std::move(found->second);
        live.tokens.erase(found);
    }
    // Outside the table's lock: Detach waits for a handle's call in progress.
    token->Detach();
}

} // namespace orvia
