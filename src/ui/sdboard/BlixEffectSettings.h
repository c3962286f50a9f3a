#pragma once

// The mix-effect settings the board tools panel keeps for the older SD
// boards: the first and the second effect kind and, per kind 0 to 11, one
// record of each block (seven 32-bit words, the registry image). Stored
// under "Blix Tools\Preference" of the product key: "Air", "Effect",
// "Second Effect" as DWORDs and, for the nine named kinds, "1st Effect - %s"
// and "2nd Effect - %s" as 28-byte binary values.

#include <array>
#include <cstddef>
#include <cstdint>

class CRegistryStore;

namespace orvia::ui {

class CBlixEffectSettings
{
public:
#pragma pack(push, 1)
    struct EffectRecord
    {
        int32_t direction;
        int32_t rate;
        uint8_t startMark, endMark, unused[2];
        int32_t pattern;
        int32_t firstParameter;
        int32_t secondParameter;
        int32_t last;
    };
#pragma pack(pop)
    static_assert(sizeof(EffectRecord) == 28);

    static constexpr int32_t kKinds = 12;
    static constexpr int32_t kNamedKinds = 9;
    static constexpr int32_t kHighestSecondEffect = 12;
    static constexpr const char* kKey = "Blix Tools\\Preference";
    // The names of kinds 0 to 8 in the value names.
    static const char* const kKindNames[kNamedKinds];

    CBlixEffectSettings() { SetDefaults(); }

    // Effect 1, second effect 12, every record at its default.
    void SetDefaults();
    // Load: false (and nothing read) when the key did not exist, which is
    // then made; the air board becomes `currentBoard` first. Store: writes
    // every value.
    bool Load(CRegistryStore& store, int32_t currentBoard);
    void Store(CRegistryStore& store, int32_t currentBoard);

    int32_t FirstEffect() const { return m_firstEffect; }
    int32_t SecondEffect() const { return m_secondEffect; }
    int32_t AirBoard() const { return m_airBoard; }
    const EffectRecord& First(int32_t kind) const { return m_first[static_cast<size_t>(kind)]; }
    const EffectRecord& Second(int32_t kind) const { return m_second[static_cast<size_t>(kind)]; }

private:
    int32_t m_firstEffect = 1;
    int32_t m_secondEffect = kHighestSecondEffect;
    int32_t m_airBoard = -1;
    std::array<EffectRecord, kKinds> m_first{};
    std::array<EffectRecord, kKinds> m_second{};
};

} // namespace orvia::ui
