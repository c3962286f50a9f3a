#include "app/ClockEffectSeed.h"

#include <ctime>

namespace orvia {

uint32_t CClockEffectSeed::NextSeed()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

} // namespace orvia
