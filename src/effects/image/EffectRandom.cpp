#include "effects/image/EffectRandom.h"

#include "effects/ports/EffectRandomSeed.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

constexpr uint32_t kMultiplier = 214013u;
constexpr uint32_t kIncrement = 2531011u;
constexpr int kOutputShift = 16;
// Without a seed service the generator starts as the C library's does
// before its first seeding.
constexpr uint32_t kUnseeded = 1u;

} // namespace

void CEffectRandom::Reseed()
{
    IEffectRandomSeed* seed = Service<IEffectRandomSeed>();
    m_state = seed ? seed->NextSeed() : kUnseeded;
}

int32_t CEffectRandom::Next()
{
    m_state = m_state * kMultiplier + kIncrement;
    return static_cast<int32_t>((m_state >> kOutputShift) & static_cast<uint32_t>(kMax));
}

} // namespace orvia
