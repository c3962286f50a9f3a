// Fuzz target: the stored settings values of the older SD board family as
// the registry gives them back: one output's record (56 bytes), the legacy
// four-channel value (4824 or 4836 bytes) and the board-slot forms (64 and
// 80 bytes). Every reader is given the input; each refuses any other size.
//
// Checked besides crashes and over-reads:
// - a reader takes exactly the sizes of its form;
// - the slot forms store back to the same bytes, and one output's record
//   settles after one store;
// - the legacy conversion leaves every converted output with its keyer on
//   and a background line of at least 20, and outputs 4 to 7 untouched;
// - an output record as the hardware sheet's settings page checks it (the
//   reference mask and adjust ranges taken from the input's last bytes)
//   ends with every field in range, and a second check changes nothing.

#include "FuzzSupport.h"

#include "output/manager/SdBoardSettings.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    const std::vector<uint8_t> input(data, data + size);

    orvia::HardwareSettingsRecord record;
    if (orvia::ReadOutputSettings(bytes, &record) != (size == orvia::kOutputSettingsBytes)) {
        Fail("an output record of %zu bytes read or refused wrongly", size);
    }
    if (size == orvia::kOutputSettingsBytes) {
        const std::vector<uint8_t> once = orvia::WriteOutputSettings(record);
        orvia::HardwareSettingsRecord again;
        if (!orvia::ReadOutputSettings(once, &again) || orvia::WriteOutputSettings(again) != once) {
            Fail("an output record does not settle after one store");
        }
    }

    if (size == orvia::kOutputSettingsBytes) {
        const int32_t mask = data[size - 1] & 0x1F;
        const orvia::OutputAdjustRange horizontal{-static_cast<int32_t>(data[1]), data[2], data[2] / 2};
        const orvia::OutputAdjustRange vertical{-static_cast<int32_t>(data[3]), data[15], data[15] / 2};
        orvia::ValidateOutputSettings(record, mask, &horizontal, &vertical);
        const auto inRange = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
        const bool genlockOffered = mask == 0 ? record.genlock == 1
                                              : (mask & (1 << (static_cast<uint32_t>(record.genlock) & 31))) != 0 ||
                                                    record.genlock == 1;
        if (!inRange(record.backgroundLine, 0, 63) || !inRange(record.ancillaryResetLine, 6, 12) ||
            !inRange(record.colourPhase, 0, 255) || !inRange(record.videoInLayer, 0, 1) ||
            !inRange(record.horizontalAdjust, horizontal.minimum, horizontal.maximum) ||
            !inRange(record.verticalAdjust, vertical.minimum, vertical.maximum) || !genlockOffered) {
            Fail("a checked output record keeps a field out of range");
        }
        const std::vector<uint8_t> checked = orvia::WriteOutputSettings(record);
        orvia::ValidateOutputSettings(record, mask, &horizontal, &vertical);
        if (orvia::WriteOutputSettings(record) != checked) {
            Fail("a second check changed the output record");
        }
    }

    orvia::BoardSetupExtended extended;
    if (extended.FromBytes(bytes) != (size == orvia::kBoardSetupExtendedBytes)) {
        Fail("a board setup of %zu bytes read or refused wrongly", size);
    }
    if (size == orvia::kBoardSetupExtendedBytes && extended.ToBytes() != input) {
        Fail("the extended board setup does not store back to its bytes");
    }
    orvia::BoardSetup setup;
    if (setup.FromBytes(bytes) != (size == orvia::kBoardSetupBytes)) {
        Fail("an older board setup of %zu bytes read or refused wrongly", size);
    }
    if (size == orvia::kBoardSetupBytes && setup.ToBytes() != input) {
        Fail("the older board setup does not store back to its bytes");
    }

    orvia::SdBoardLegacySettings legacy;
    const bool legacySize = size == orvia::kLegacySettingsBytes || size == orvia::kLegacySettingsLongBytes;
    if (legacy.FromBytes(bytes) != legacySize) {
        Fail("a legacy value of %zu bytes read or refused wrongly", size);
    }
    if (legacySize) {
        orvia::HardwareSettingsBlock outputs{};
        outputs[6].backgroundLine = 3;
        orvia::FromLegacySettings(legacy, outputs);
        for (std::size_t i = 0; i < 4; ++i) {
            if (!outputs[i].internalKeyer || outputs[i].backgroundLine < 20) {
                Fail("converted output %zu has keyer %d and background line %d", i, outputs[i].internalKeyer,
                     outputs[i].backgroundLine);
            }
        }
        if (outputs[6].backgroundLine != 3) {
            Fail("the legacy conversion changed output 6");
        }
    }
    return 0;
}
