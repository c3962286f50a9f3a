#pragma once

// The stored settings of the older SD board family, under "ZarnLE Config"
// of the product key, all little-endian binary values:
//   - one output's settings (56 bytes, "FB0" ... "FB7" in the subkey
//     "Settings"), read into and written from HardwareSettingsRecord;
//   - the older four-channel form of the same (the value "Settings", 4824
//     bytes; a 4836-byte value is taken by its first 4824), converted into
//     outputs 0 to 3 (FromLegacySettings);
//   - the use of the board slots: "Board Setup Extended" (64 bytes: eight
//     slots of a usage code and an option word) and its older form "Board
//     Setup" (80 bytes: twenty words, the usage codes of slots 0 to 3,
//     twelve -1, the options of slots 0 to 3), with the two conversions.
// A value of another size is refused (the record keeps what it held).

#include "output/manager/HardwareSettingsRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CRegistryStore;

namespace orvia {

constexpr std::size_t kOutputSettingsBytes = 56;
constexpr std::size_t kLegacySettingsBytes = 4824;
constexpr std::size_t kLegacySettingsLongBytes = 4836;
constexpr std::size_t kBoardSetupExtendedBytes = 64;
constexpr std::size_t kBoardSetupBytes = 80;

bool ReadOutputSettings(std::span<const uint8_t> bytes, HardwareSettingsRecord* record);
std::vector<uint8_t> WriteOutputSettings(const HardwareSettingsRecord& record);

struct SdBoardLegacySettings
{
    std::array<uint8_t, kLegacySettingsBytes> bytes{};

    bool FromBytes(std::span<const uint8_t> value);
};

// Outputs 0 to 3 from channels 0 to 3 of the legacy value (a background
// line below 20 becomes 20; bytes 0 and 1 override every channel's
// standard and genlock; the internal keyer on); outputs 4 to 7 unchanged.
void FromLegacySettings(const SdBoardLegacySettings& legacy, HardwareSettingsBlock& outputs);

struct BoardSetup;

struct BoardSetupExtended
{
    static constexpr int32_t kSlots = 8;
    struct Slot
    {
        int32_t usage = 0;
        int32_t options = 0;
    };
    std::array<Slot, kSlots> slots{};

    bool FromBytes(std::span<const uint8_t> value);
    std::vector<uint8_t> ToBytes() const;
    // Slots 0 to 3 from the older form; slots 4 to 7 unchanged.
    void FromBoardSetup(const BoardSetup& setup);
};

struct BoardSetup
{
    static constexpr int32_t kWords = 20;
    static constexpr int32_t kOldSlots = 4;
    static constexpr int32_t kOptionsWord = 16;
    static constexpr int32_t kUnusedWord = -1;
    std::array<int32_t, kWords> words{};

    bool FromBytes(std::span<const uint8_t> value);
    std::vector<uint8_t> ToBytes() const;
    void FromExtended(const BoardSetupExtended& extended);
};

// An adjust range a board reports (CFrameBuffer's horizontal or vertical).
struct OutputAdjustRange
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t defaultValue = 0;
};

// The settings page's check of a record as read: every field outside what
// the page keeps gets its default (pass-through, key input, video-in layer,
// shape video in and invert 0; background line 20; reset line 10; colour
// phase 48); the adjusts outside the board's ranges (when given) their
// defaults; a genlock source whose bit is clear in `referenceMask` 1.
void ValidateOutputSettings(HardwareSettingsRecord& record, int32_t referenceMask,
                            const OutputAdjustRange* horizontal, const OutputAdjustRange* vertical);

// The eight outputs' settings as stored: "FB%d" of "ZarnLE Config\Settings"
// when that subkey exists (a missing or bad value keeps the defaults), else
// the legacy "Settings" value converted.
HardwareSettingsBlock LoadHardwareSettings(const CRegistryStore& store);

} // namespace orvia
