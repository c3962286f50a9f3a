#include "output/manager/SdBoardSettings.h"

#include "platform/registry/RegistryStore.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

const QString kBoardConfigKey = QStringLiteral("ZarnLE Config");
const QString kOutputSettingsKey = QStringLiteral("ZarnLE Config\\Settings");
const QString kLegacySettingsValue = QStringLiteral("Settings");

constexpr int32_t kLegacyChannels = 4;
constexpr int32_t kMinBackgroundLine = 20;
constexpr uint8_t kNoOverride = 0xFF;
constexpr int32_t kStandardNtsc = 528; // "NTSC / 59.94"
constexpr int32_t kStandardPal = 785;  // "PAL / 50"
constexpr int32_t kGenlockReference = 0;
constexpr int32_t kGenlockVideoIn = 1;
// What the settings page keeps.
constexpr int32_t kBackgroundLineLow = 0;
constexpr int32_t kBackgroundLineHigh = 63;
constexpr int32_t kResetLineLow = 6;
constexpr int32_t kResetLineHigh = 12;
constexpr int32_t kColourPhaseLow = 0;
constexpr int32_t kColourPhaseHigh = 255;
constexpr uint32_t kGenlockBitMask = 31;

// Offsets of the four-element arrays of the legacy value.
enum LegacyOffset : std::size_t {
    kLegacyStandardOverride = 0,
    kLegacyGenlockOverride = 1,
    kLegacyPassThrough = 4,
    kLegacyBackgroundLine = 8,
    kLegacyHorizontal = 24,
    kLegacyVerticalWord = 40,
    kLegacyKeyInput = 56,
    kLegacyVideoInLayer = 72,
    kLegacyShapeVideoIn = 88,
    kLegacyResetLine = 4712,
    kLegacyGenlock = 4728,
    kLegacyGenlockFlags = 4744,
    kLegacyColourPhase = 4760,
    kLegacyInvertPal = 4776,
    kLegacyStandard = 4792,
    kLegacyPgmInLayer = 4812,
    kLegacyCaptionBlanking = 4816,
    kLegacyAncillarySource = 4820,
};

uint32_t U32At(std::span<const uint8_t> bytes, std::size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

int32_t I32At(std::span<const uint8_t> bytes, std::size_t at)
{
    return static_cast<int32_t>(U32At(bytes, at));
}

void PutU32(std::vector<uint8_t>& out, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

bool ReadOutputSettings(std::span<const uint8_t> bytes, HardwareSettingsRecord* record)
{
    if (bytes.size() != kOutputSettingsBytes) {
        return false;
    }
    HardwareSettingsRecord r;
    r.ancillaryPassThrough = bytes[0] != 0;
    r.backgroundLine = I32At(bytes, 4);
    r.horizontalAdjust = I32At(bytes, 8);
    r.verticalAdjust = static_cast<int16_t>(bytes[12] | bytes[13] << 8);
    r.advanced = bytes[14];
    r.keyInput = U32At(bytes, 16) != 0;
    r.videoInLayer = I32At(bytes, 20);
    r.shapeVideoIn = U32At(bytes, 24) != 0;
    r.ancillaryResetLine = I32At(bytes, 28);
    r.genlock = I32At(bytes, 32);
    r.genlockFlags = U32At(bytes, 36);
    r.colourPhase = I32At(bytes, 40);
    r.invertPal = U32At(bytes, 44) != 0;
    r.videoStandard = I32At(bytes, 48);
    r.internalKeyer = bytes[52] != 0;
    r.programInLayer = bytes[53] != 0;
    r.captionBlanking = bytes[54] != 0;
    r.ancillaryFromProgramIn = bytes[55] != 0;
    *record = r;
    return true;
}

std::vector<uint8_t> WriteOutputSettings(const HardwareSettingsRecord& r)
{
    std::vector<uint8_t> out(kOutputSettingsBytes, 0);
    out[0] = r.ancillaryPassThrough ? 1 : 0;
    PutU32(out, 4, static_cast<uint32_t>(r.backgroundLine));
    PutU32(out, 8, static_cast<uint32_t>(r.horizontalAdjust));
    out[12] = static_cast<uint8_t>(r.verticalAdjust & 0xFF);
    out[13] = static_cast<uint8_t>((r.verticalAdjust >> 8) & 0xFF);
    out[14] = r.advanced;
    PutU32(out, 16, r.keyInput ? 1 : 0);
    PutU32(out, 20, static_cast<uint32_t>(r.videoInLayer));
    PutU32(out, 24, r.shapeVideoIn ? 1 : 0);
    PutU32(out, 28, static_cast<uint32_t>(r.ancillaryResetLine));
    PutU32(out, 32, static_cast<uint32_t>(r.genlock));
    PutU32(out, 36, r.genlockFlags);
    PutU32(out, 40, static_cast<uint32_t>(r.colourPhase));
    PutU32(out, 44, r.invertPal ? 1 : 0);
    PutU32(out, 48, static_cast<uint32_t>(r.videoStandard));
    out[52] = r.internalKeyer ? 1 : 0;
    out[53] = r.programInLayer ? 1 : 0;
    out[54] = r.captionBlanking ? 1 : 0;
    out[55] = r.ancillaryFromProgramIn ? 1 : 0;
    return out;
}

void ValidateOutputSettings(HardwareSettingsRecord& record, int32_t referenceMask,
                            const OutputAdjustRange* horizontal, const OutputAdjustRange* vertical)
{
    const HardwareSettingsRecord defaults;
    auto within = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
    if (!within(record.backgroundLine, kBackgroundLineLow, kBackgroundLineHigh))
        record.backgroundLine = defaults.backgroundLine;
    if (horizontal && !within(record.horizontalAdjust, horizontal->minimum, horizontal->maximum))
        record.horizontalAdjust = horizontal->defaultValue;
    if (vertical && !within(record.verticalAdjust, vertical->minimum, vertical->maximum))
        record.verticalAdjust = static_cast<int16_t>(vertical->defaultValue);
    if (!within(record.videoInLayer, 0, 1))
        record.videoInLayer = 0;
    if (!within(record.ancillaryResetLine, kResetLineLow, kResetLineHigh))
        record.ancillaryResetLine = defaults.ancillaryResetLine;
    const uint32_t source = static_cast<uint32_t>(record.genlock) & kGenlockBitMask;
    if ((static_cast<uint32_t>(referenceMask) & (1u << source)) == 0)
        record.genlock = defaults.genlock;
    if (!within(record.colourPhase, kColourPhaseLow, kColourPhaseHigh))
        record.colourPhase = defaults.colourPhase;
}

bool SdBoardLegacySettings::FromBytes(std::span<const uint8_t> value)
{
    if (value.size() != kLegacySettingsBytes && value.size() != kLegacySettingsLongBytes) {
        return false;
    }
    std::copy_n(value.begin(), kLegacySettingsBytes, bytes.begin());
    return true;
}

void FromLegacySettings(const SdBoardLegacySettings& legacy, HardwareSettingsBlock& outputs)
{
    const std::span<const uint8_t> b(legacy.bytes);
    const uint8_t standardOverride = b[kLegacyStandardOverride];
    const uint8_t genlockOverride = b[kLegacyGenlockOverride];
    for (int32_t channel = 0; channel < kLegacyChannels; ++channel) {
        const auto i = static_cast<std::size_t>(channel);
        const std::size_t word = 4 * i;
        HardwareSettingsRecord& r = outputs[i];
        r.ancillaryPassThrough = b[kLegacyPassThrough + i] != 0;
        r.backgroundLine = std::max(I32At(b, kLegacyBackgroundLine + word), kMinBackgroundLine);
        r.horizontalAdjust = I32At(b, kLegacyHorizontal + word);
        // The vertical adjust word covers the record's bytes 12 to 15 whole.
        r.verticalAdjust = static_cast<int16_t>(b[kLegacyVerticalWord + word] | b[kLegacyVerticalWord + word + 1] << 8);
        r.advanced = b[kLegacyVerticalWord + word + 2];
        r.keyInput = U32At(b, kLegacyKeyInput + word) != 0;
        r.videoInLayer = I32At(b, kLegacyVideoInLayer + word);
        r.shapeVideoIn = U32At(b, kLegacyShapeVideoIn + word) != 0;
        r.ancillaryResetLine = I32At(b, kLegacyResetLine + word);
        r.genlock = genlockOverride != kNoOverride ? (genlockOverride == 0 ? kGenlockVideoIn : kGenlockReference)
                                                   : I32At(b, kLegacyGenlock + word);
        r.genlockFlags = U32At(b, kLegacyGenlockFlags + word);
        r.colourPhase = I32At(b, kLegacyColourPhase + word);
        r.invertPal = U32At(b, kLegacyInvertPal + word) != 0;
        r.videoStandard = standardOverride != kNoOverride ? (standardOverride == 0 ? kStandardNtsc : kStandardPal)
                                                          : I32At(b, kLegacyStandard + word);
        r.programInLayer = b[kLegacyPgmInLayer + i] != 0;
        r.captionBlanking = b[kLegacyCaptionBlanking + i] != 0;
        r.ancillaryFromProgramIn = b[kLegacyAncillarySource + i] != 0;
        r.internalKeyer = true;
    }
}

bool BoardSetupExtended::FromBytes(std::span<const uint8_t> value)
{
    if (value.size() != kBoardSetupExtendedBytes) {
        return false;
    }
    for (std::size_t k = 0; k < slots.size(); ++k) {
        slots[k] = {I32At(value, 8 * k), I32At(value, 8 * k + 4)};
    }
    return true;
}

std::vector<uint8_t> BoardSetupExtended::ToBytes() const
{
    std::vector<uint8_t> out(kBoardSetupExtendedBytes, 0);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        PutU32(out, 8 * k, static_cast<uint32_t>(slots[k].usage));
        PutU32(out, 8 * k + 4, static_cast<uint32_t>(slots[k].options));
    }
    return out;
}

void BoardSetupExtended::FromBoardSetup(const BoardSetup& setup)
{
    for (int32_t k = 0; k < BoardSetup::kOldSlots; ++k) {
        slots[static_cast<std::size_t>(k)] = {setup.words[static_cast<std::size_t>(k)],
                                              setup.words[static_cast<std::size_t>(BoardSetup::kOptionsWord + k)]};
    }
}

bool BoardSetup::FromBytes(std::span<const uint8_t> value)
{
    if (value.size() != kBoardSetupBytes) {
        return false;
    }
    for (std::size_t k = 0; k < words.size(); ++k) {
        words[k] = I32At(value, 4 * k);
    }
    return true;
}

std::vector<uint8_t> BoardSetup::ToBytes() const
{
    std::vector<uint8_t> out(kBoardSetupBytes, 0);
    for (std::size_t k = 0; k < words.size(); ++k) {
        PutU32(out, 4 * k, static_cast<uint32_t>(words[k]));
    }
    return out;
}

void BoardSetup::FromExtended(const BoardSetupExtended& extended)
{
    words.fill(kUnusedWord);
    for (int32_t k = 0; k < kOldSlots; ++k) {
        const auto& slot = extended.slots[static_cast<std::size_t>(k)];
        words[static_cast<std::size_t>(k)] = slot.usage;
        words[static_cast<std::size_t>(kOptionsWord + k)] = slot.options;
    }
}

HardwareSettingsBlock LoadHardwareSettings(const CRegistryStore& store)
{
    HardwareSettingsBlock outputs{};
    if (store.KeyExists(kOutputSettingsKey)) {
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const auto value = store.GetBinary(kOutputSettingsKey, QStringLiteral("FB%1").arg(i));
            if (value) {
                ReadOutputSettings(*value, &outputs[i]);
            }
        }
        return outputs;
    }
    const auto legacyValue = store.GetBinary(kBoardConfigKey, kLegacySettingsValue);
    SdBoardLegacySettings legacy;
    if (legacyValue && legacy.FromBytes(*legacyValue)) {
        FromLegacySettings(legacy, outputs);
    }
    return outputs;
}

} // namespace orvia
