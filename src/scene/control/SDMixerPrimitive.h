#pragma once

// CSDMixerPrimitive: an SD mix of a message (type 18, "SD Mix"): the
// recorded field-by-field settings of the SD board's video mixer (levels of
// up to three mixer inputs and a key) that the board's mixer library
// (ISDMixerLibrary) loads and plays. It draws nothing (render category 32).
//
// The SD mixer view (ISDMixerView) records a mix and hands it over with
// SetMix; BuildFields turns the channels, modes and start and end levels
// into one record per field; timed events of the timeline load the mix
// ahead of play (LoadMixNow) and prepare and start it (Prepare). Library
// failures are shown as prompts and stop the load or play step.
//
// The raw blocks keep their byte layout: they go to the message file as
// they are. Threads: the user-interface thread (view and timed events).

#include "scene/ports/SDMixerLibrary.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class CNode;

class CSDMixerPrimitive : public CPrimitive
{
public:
    static constexpr int32_t kRecordVersion = 5;
    // The effect id of a mix loaded ahead of play, and of a single field.
    static constexpr uint32_t kPreloadEffectId = 0xEEEEEEEE;
    static constexpr uint32_t kSingleFieldEffectId = 0xFFFFFFFF;
    // Mode value of no mode.
    static constexpr int32_t kModeNone = 3;

    struct Channel
    {
        int32_t source = 0;
        int32_t level = 0; // percent
        int32_t enabled = 0;
    };
    // What the view hands over besides the header and the fields.
    struct MixSettings
    {
        std::array<Channel, 3> channels{};
        std::array<int32_t, 2> modes{kModeNone, kModeNone};
        std::array<int32_t, 10> playBlock{};
        uint32_t spare = 0;
    };

    // Header words.
    static constexpr size_t kHeaderRecorded = 0;
    static constexpr size_t kHeaderFlags = 1;
    static constexpr size_t kHeaderChannelSelector = 8; // channels 0-2: 8, 9, 10
    static constexpr size_t kHeaderKeySelector = 11;
    static constexpr uint32_t kFlagFirstDisplayOption = 1u << 22;
    static constexpr uint32_t kFlagSecondDisplayOption = 1u << 21;
    static constexpr uint32_t kCreationFlags = 0xF;
    // Play block words.
    static constexpr size_t kPlayPosition = 1;
    static constexpr size_t kPlayRecorded = 2;
    static constexpr size_t kPlayFieldCount = 3;
    static constexpr size_t kPlayLevels = 4; // start, end of channels 0, 1, 2

    CSDMixerPrimitive();
    ~CSDMixerPrimitive() override;

    static void RegisterType();

    void SetMix(const orvia::SDMixEffectHeader& header, std::span<const orvia::SDMixFieldRecord> fields,
                const MixSettings& settings);
    using CPrimitive::Prepare;
    bool Prepare(uint32_t effectId);
    bool LoadMixNow();
    void SetLoadPending(bool pending);
    bool Start(uint32_t effectId);
    bool Trigger(bool flag);
    bool LoadMix(uint32_t effectId);
    bool ApplyPauses();
    void BuildFields();
    // BuildFields for a mix the SD mixer view records now: the header takes
    // the selectors of the channels as they are, without the warning that
    // the mix was recorded on another configuration.
    void RecordFields();
    void PlayFieldAt(CNode* node, int32_t frame, bool skipLibrary);
    // Plays the field of the highest SD mix node of the shown scene at the
    // frame, while the gates let it.
    virtual void OnFrame(void* ignored, int32_t* frame, void* ignoredToo);
    // The two gates of OnFrame (both closed at construction): it runs only
    // while the first is open and the second is not.
    void SetFrameGates(bool open, bool held);

    const std::vector<orvia::SDMixFieldRecord>& GetFields() const { return m_fields; }
    const orvia::SDMixEffectHeader& GetHeader() const { return m_header; }
    const MixSettings& GetSettings() const { return m_settings; }
    bool IsLoaded() const { return m_loaded; }
    bool IsLoadedFromFile() const { return m_loadedFromFile; }
    bool RunsBackwards() const { return m_runBackwards != 0; }
    void SetRunBackwards(bool backwards) { m_runBackwards = backwards ? 1 : 0; }

    void Serialize(CArchive& ar) override;

private:
    void BuildFieldsFor(bool warnOnNewConfiguration);
    bool BothRecorded() const;
    bool NeitherRecorded() const;
    void ApplyDisplayOptions() const;
    void Load(CArchive& ar);
    void Store(CArchive& ar);

    std::vector<orvia::SDMixFieldRecord> m_fields;
    orvia::SDMixEffectHeader m_header{};
    MixSettings m_settings;
    int32_t m_runBackwards = 0;
    bool m_loadedFromFile = false;
    bool m_loadPending = true;
    bool m_loaded = false;
    bool m_frameGateOpen = false;
    bool m_frameGateHeld = false;
};
