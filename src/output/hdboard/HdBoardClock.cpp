#include "output/hdboard/HdBoardClock.h"

#include <chrono>
#include <thread>

namespace orvia {

namespace {

class CSteadyHdBoardClock : public IHdBoardClock
{
public:
    void Sleep(int32_t milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    int64_t NowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace

std::shared_ptr<IHdBoardClock> SteadyHdBoardClock()
{
    static const std::shared_ptr<IHdBoardClock> clock = std::make_shared<CSteadyHdBoardClock>();
    return clock;
}

} // namespace orvia
