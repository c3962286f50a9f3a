// The program's own simulated SD mixer library: the SD mixer entries over
// effect sets and mixer registers kept in memory, so that SD mix objects load,
// send, schedule and pause without a board. A set holds its header, its
// effect numbers and its field records; sending it makes it the board's
// current mix, or answers out-of-memory when its fields pass the simulated
// mixer memory. Register 0 carries the inputs' bits, which a write sets;
// every entry is safe from any thread.

#include "mainframe/sdmixer/SDMixerAbi.h"

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#define SIM_SDMIXER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The fields the simulated mixer memory holds.
constexpr size_t kSimMixerFieldCapacity = 8192;
constexpr int32_t kSimMixerRegisterCount = 16;
constexpr int32_t kSimMixerBadHandle = 3;
constexpr int32_t kSimMixerBadArgument = 11;

struct SimEffectSet
{
    std::array<uint32_t, ORVIA_SDMIXER_HEADER_WORDS> header{};
    std::vector<int32_t> effects;
    std::vector<OrviaSDMixerField> fields;
};

struct SimMixer
{
    std::mutex lock; // guards everything below
    std::map<uintptr_t, SimEffectSet> sets;
    uintptr_t nextHandle = 1;
    uintptr_t sentSet = 0;
    std::array<uint32_t, kSimMixerRegisterCount> registers{};
    uint32_t timeCode = 0;
    uint32_t scheduled = 0;
    bool paused = false;
};

SimMixer& Mixer()
{
    static SimMixer mixer;
    return mixer;
}

} // namespace

SIM_SDMIXER_EXPORT int32_t SDMixerCreateEffects(uintptr_t* effects, const uint32_t* header)
{
    if (!effects || !header)
        return kSimMixerBadArgument;
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    SimEffectSet set;
    std::memcpy(set.header.data(), header, sizeof(uint32_t) * ORVIA_SDMIXER_HEADER_WORDS);
    *effects = mixer.nextHandle++;
    mixer.sets.emplace(*effects, std::move(set));
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerAddEffect(uintptr_t effects, int32_t effect)
{
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    auto set = mixer.sets.find(effects);
    if (set == mixer.sets.end())
        return kSimMixerBadHandle;
    if (effect >= 0)
        set->second.effects.push_back(effect);
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerAddFields(uintptr_t effects, int32_t first, int32_t count,
                                            const OrviaSDMixerField* fields)
{
    if (count < 0 || first < 0 || (count > 0 && !fields))
        return kSimMixerBadArgument;
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    auto set = mixer.sets.find(effects);
    if (set == mixer.sets.end())
        return kSimMixerBadHandle;
    std::vector<OrviaSDMixerField>& stored = set->second.fields;
    const size_t end = static_cast<size_t>(first) + static_cast<size_t>(count);
    if (end > kSimMixerFieldCapacity * 2)
        return kSimMixerBadArgument;
    if (stored.size() < end)
        stored.resize(end, OrviaSDMixerField{});
    for (int32_t i = 0; i < count; ++i)
        stored[static_cast<size_t>(first + i)] = fields[i];
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerSendEffects(uintptr_t effects)
{
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    auto set = mixer.sets.find(effects);
    if (set == mixer.sets.end())
        return kSimMixerBadHandle;
    if (set->second.fields.size() > kSimMixerFieldCapacity)
        return ORVIA_SDMIXER_OUT_OF_MEMORY;
    mixer.sentSet = effects;
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerDeleteEffects(uintptr_t effects)
{
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    if (mixer.sets.erase(effects) == 0)
        return kSimMixerBadHandle;
    if (mixer.sentSet == effects)
        mixer.sentSet = 0;
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerReset(void)
{
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    mixer.sets.clear();
    mixer.sentSet = 0;
    mixer.registers.fill(0);
    mixer.scheduled = 0;
    mixer.paused = false;
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerReadRegister(int32_t number, uint32_t* value)
{
    if (!value || number < 0 || number >= kSimMixerRegisterCount)
        return kSimMixerBadArgument;
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    *value = mixer.registers[static_cast<size_t>(number)];
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerWriteRegister(int32_t number, uint32_t value)
{
    if (number < 0 || number >= kSimMixerRegisterCount)
        return kSimMixerBadArgument;
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    mixer.registers[static_cast<size_t>(number)] = value;
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerTimeCode(uint32_t timeCode)
{
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    mixer.timeCode = timeCode;
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerSchedule(uint32_t value)
{
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    mixer.scheduled = value;
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerCancel(uint32_t)
{
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    mixer.scheduled = 0;
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerResume(uint32_t)
{
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    mixer.paused = false;
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerPause(uint32_t)
{
    SimMixer& mixer = Mixer();
    std::lock_guard guard(mixer.lock);
    mixer.paused = true;
    return 0;
}

SIM_SDMIXER_EXPORT int32_t SDMixerCapability(const char* name)
{
    if (!name)
        return 0;
    return std::strcmp(name, "Schedule") == 0 || std::strcmp(name, "Pause") == 0 ? 1 : 0;
}
