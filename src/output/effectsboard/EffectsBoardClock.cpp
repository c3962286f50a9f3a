#include "output/effectsboard/EffectsBoardClock.h"

#include <chrono>
#include <thread>

namespace orvia {

namespace {

class CSteadyEffectsBoardClock : public IEffectsBoardClock
{
public:
    void Sleep(int32_t milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

} // namespace

int64_t IEffectsBoardClock::Milliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<IEffectsBoardClock> MakeSteadyEffectsBoardClock()
{
    return std::make_shared<CSteadyEffectsBoardClock>();
}

} // namespace orvia
