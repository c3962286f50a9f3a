#pragma once

// The SD board's mixer library as the SD mix object uses it, through the
// main frame's wrapper, which loads the library on first use. Every call but
// the capability answers 0 on success; sending the effects answers
// kOutOfMemory when the board cannot hold the mix. Installed by the main
// frame as the ISDMixerLibrary service while it lives; without one no mix is
// loaded or played on a board.
//
// An effect header is 14 words; a field record 10 words (SDMixFieldRecord).

#include <array>
#include <cstdint>

namespace orvia {

struct SDMixFieldRecord
{
    uint32_t words[10] = {};
};
static_assert(sizeof(SDMixFieldRecord) == 40, "a field record is stored as 40 bytes");

using SDMixEffectHeader = std::array<uint32_t, 14>;

class ISDMixerLibrary
{
public:
    using Handle = uintptr_t;
    static constexpr int32_t kOutOfMemory = 12;
    static constexpr const char* kScheduleCapability = "Schedule";
    static constexpr const char* kPauseCapability = "Pause";

    virtual ~ISDMixerLibrary() = default;
    // Loads the library when first asked; whether it can be used.
    virtual bool IsAvailable() = 0;
    virtual int32_t CreateEffects(const SDMixEffectHeader& header, Handle* effects) = 0;
    virtual int32_t AddEffect(Handle effects, uint32_t effectId) = 0;
    virtual int32_t AddFields(Handle effects, int32_t first, int32_t count, const SDMixFieldRecord* fields) = 0;
    virtual int32_t SendEffects(Handle effects) = 0;
    virtual int32_t DeleteEffects(Handle effects) = 0;
    virtual int32_t Schedule(uint32_t effectId) = 0;
    // Non-zero when the library supports the named capability.
    virtual int32_t Capability(const char* name) = 0;
};

} // namespace orvia
