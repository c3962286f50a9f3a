#pragma once

// CMixerEffectsLibrary: the SD boards' mixer library, loaded once at its
// first use and kept for the rest of the run (sdmixer/SDMixerAbi.h). It
// forwards each call to the entry of the same name with the caller's
// arguments unchanged, keeps the last effect header it created a set from,
// and answers the capability and register questions of the SD mix objects
// and the SD mixer view.
//
// Where it comes from (FromSettings): the file the setting "SD Mixer
// Library" names (section "Settings", default "OrviaSDMixer.so") in the
// program's "Plugins" folder, or, with the setting "Simulated SD Mixer" at 1,
// the program's own simulated mixer library in bin/sdmixer/; both by
// absolute path through the checked loader. A library lacking one of the
// six required entries is refused and freed, and the next use tries again.
//
// While "enabled" is 0 (the setting "SD Mixer Enabled", default 1) the
// schedule and pause capabilities count as absent.
//
// Installed by start-up as the ISDMixerLibrary service. Loading is guarded
// by its own lock; the SD mix objects call from the user-interface thread.

#include "scene/ports/SDMixerLibrary.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace orvia {

class CMixerEffectsLibrary : public ISDMixerLibrary
{
public:
    // An opened library: its exported symbols.
    class IModule
    {
    public:
        virtual ~IModule() = default;
        virtual void* Symbol(const char* name) const = 0;
        virtual std::string Path() const = 0;
    };
    // Opens the library; null with *error set when it cannot.
    using ModuleOpener = std::function<std::unique_ptr<IModule>(std::string* error)>;

    // The entries, in their table order; the first kRequiredEntries must exist.
    enum Entry
    {
        kCreateEffects,
        kAddEffect,
        kAddFields,
        kSendEffects,
        kDeleteEffects,
        kReset,
        kReadRegister,
        kWriteRegister,
        kTimeCode,
        kSchedule,
        kCancel,
        kResume,
        kPause,
        kCapability,
        kEntryCount
    };
    static constexpr int kRequiredEntries = kReset + 1;
    static const char* const kEntryNames[kEntryCount];

    // GetInputBit's and GetControlBit's answers.
    static constexpr int32_t kNullOutput = -1;
    static constexpr int32_t kBadArgument = 11;
    static constexpr int32_t kLastInput = 2;
    static constexpr int32_t kControlBit = 3;
    // The missing schedule entry's answer.
    static constexpr int32_t kScheduleMissing = -2;

    explicit CMixerEffectsLibrary(ModuleOpener opener, int32_t enabled = 1);
    ~CMixerEffectsLibrary() override;
    CMixerEffectsLibrary(const CMixerEffectsLibrary&) = delete;
    CMixerEffectsLibrary& operator=(const CMixerEffectsLibrary&) = delete;

    // The opener and the enabled value the settings give.
    static ModuleOpener FromSettings();
    static int32_t EnabledFromSettings();

    // True at once when loaded; else opens the library and takes its entries.
    bool Load();
    bool IsLoaded() const { return m_loaded.load(); }
    void SetEnabled(int32_t enabled) { m_enabled.store(enabled); }

    // ---- ISDMixerLibrary ----
    bool IsAvailable() override { return Load(); }
    int32_t CreateEffects(const SDMixEffectHeader& header, Handle* effects) override;
    int32_t AddEffect(Handle effects, uint32_t effectId) override;
    int32_t AddFields(Handle effects, int32_t first, int32_t count, const SDMixFieldRecord* fields) override;
    int32_t SendEffects(Handle effects) override;
    int32_t DeleteEffects(Handle effects) override;
    int32_t Schedule(uint32_t value) override;
    // "Pause" and "Schedule" answer CanPause and CanSchedule; another name
    // goes to the library's capability entry (0 without one).
    int32_t Capability(const char* name) override;

    int32_t ReadRegister(int32_t number, uint32_t* value);
    // Input 0 to 2's bit of register 0.
    int32_t GetInputBit(int32_t input, bool* bit);
    // Bit 3 of register 0 or 4.
    int32_t GetControlBit(int32_t reg, bool* bit);
    bool CanPause();
    bool CanSchedule();
    // A copy of the header the last CreateEffects passed on.
    const SDMixEffectHeader& LastEffectHeader() const { return m_lastHeader; }

private:
    template <typename Fn>
    Fn EntryAs(Entry entry) const
    {
        return reinterpret_cast<Fn>(m_entries[entry]);
    }
    bool HasCapability(Entry entry, const char* name);

    ModuleOpener m_opener;
    void* m_entries[kEntryCount] = {};
    std::unique_ptr<IModule> m_module;
    SDMixEffectHeader m_lastHeader = {};
    std::atomic<bool> m_loaded{false};
    std::atomic<int32_t> m_enabled{1};
    std::mutex m_loadLock; // guards the module and the entries while loading
};

} // namespace orvia
