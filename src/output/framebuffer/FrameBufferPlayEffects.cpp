#include "output/framebuffer/FrameBufferPlayEffects.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCutEffect.h"

#include <map>
#include <mutex>
#include <utility>

namespace orvia {

namespace {

struct ChosenPair
{
    std::shared_ptr<IOutputCutEffect> in;
    std::shared_ptr<IOutputCutEffect> out;
    bool takeByEffectIn = false;
};

// Lock order: a buffer's cut-effect lock before the table's.
struct ChosenEffects
{
    std::mutex pairsLock; // guards pairs
    std::map<const CFrameBuffer*, ChosenPair> pairs;
};

ChosenEffects& Chosen()
{
    static ChosenEffects chosen;
    return chosen;
}

} // namespace

int32_t ChoosePlayEffects(CFrameBuffer& buffer, std::shared_ptr<IOutputCutEffect> in,
                          std::shared_ptr<IOutputCutEffect> out)
{
    ChosenPair old;
    {
        // A frame that draws the old pair finishes first; the old pair is
        // let go of outside the locks, by whichever holder is the last.
        const auto effects = buffer.LockCutEffects();
        ChosenEffects& chosen = Chosen();
        std::lock_guard hold(chosen.pairsLock);
        ChosenPair& pair = chosen.pairs[&buffer];
        old.in = std::exchange(pair.in, std::move(in));
        old.out = std::exchange(pair.out, std::move(out));
        buffer.SetCurrentEffectIn(pair.in.get());
        buffer.SetCurrentEffectOut(pair.out.get());
    }
    const CFrameBuffer::CutEffectSet set{buffer.GetCurrentEffect(true), buffer.GetCurrentEffect(false)};
    return buffer.SetupEffect(&set);
}

std::shared_ptr<IOutputCutEffect> TakeCurrentEffectOut(CFrameBuffer& buffer)
{
    std::shared_ptr<IOutputCutEffect> taken;
    // Between frames: no frame draws the buffer's current effect meanwhile.
    const auto effects = buffer.LockCutEffects();
    IOutputCutEffect* current = buffer.GetCurrentEffect(true);
    if (!current) {
        return nullptr;
    }
    {
        ChosenEffects& chosen = Chosen();
        std::lock_guard hold(chosen.pairsLock);
        const auto found = chosen.pairs.find(&buffer);
        if (found != chosen.pairs.end() && found->second.out.get() == current) {
            taken = std::move(found->second.out);
        }
    }
    if (!taken) {
        // Made current by a cut transition, whose caller keeps it.
        taken = std::shared_ptr<IOutputCutEffect>(std::shared_ptr<void>(), current);
    }
    buffer.SetCurrentEffectOut(nullptr);
    return taken;
}

void RequestTakeByEffectIn(const CFrameBuffer& buffer, bool on)
{
    ChosenEffects& chosen = Chosen();
    std::lock_guard hold(chosen.pairsLock);
    if (on) {
        chosen.pairs[&buffer].takeByEffectIn = true;
    } else if (const auto found = chosen.pairs.find(&buffer); found != chosen.pairs.end()) {
        found->second.takeByEffectIn = false;
    }
}

bool TakeRequestByEffectIn(const CFrameBuffer& buffer)
{
    ChosenEffects& chosen = Chosen();
    std::lock_guard hold(chosen.pairsLock);
    const auto found = chosen.pairs.find(&buffer);
    return found != chosen.pairs.end() && std::exchange(found->second.takeByEffectIn, false);
}

void PlayEffectsDied(const CFrameBuffer& buffer)
{
    ChosenPair gone;
    {
        ChosenEffects& chosen = Chosen();
        std::lock_guard hold(chosen.pairsLock);
        const auto found = chosen.pairs.find(&buffer);
        if (found == chosen.pairs.end())
            return;
        gone = std::move(found->second);
        chosen.pairs.erase(found);
    }
}

} // namespace orvia
