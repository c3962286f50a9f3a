#include "media/quicktime/CompressionSettingsBytes.h"

namespace orvia::qt {

namespace {

constexpr uint8_t kSettingsMagic[4] = {'O', 'Q', 'T', 'S'};
constexpr uint16_t kCompressionSettingsVersion = 1;
constexpr uint16_t kSettingsHeaderBytes = 8;
constexpr uint16_t kSettingsBodyBytes = kCompressionSettingsBytes - kSettingsHeaderBytes;

void PutSettingsBig(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t TakeSettingsBig(const uint8_t*& at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | *at++;
    return value;
}

} // namespace

std::vector<uint8_t> EncodeCompressionSettings(const CompressionSettings& settings)
{
    std::vector<uint8_t> out(kSettingsMagic, kSettingsMagic + sizeof kSettingsMagic);
    PutSettingsBig(out, kCompressionSettingsVersion, 2);
    PutSettingsBig(out, kSettingsBodyBytes, 2);
    PutSettingsBig(out, settings.codecType, 4);
    PutSettingsBig(out, static_cast<uint16_t>(settings.depth), 2);
    PutSettingsBig(out, static_cast<uint32_t>(settings.spatialQuality), 4);
    PutSettingsBig(out, static_cast<uint32_t>(settings.frameRate), 4);
    PutSettingsBig(out, static_cast<uint32_t>(settings.keyFrameRate), 4);
    PutSettingsBig(out, static_cast<uint32_t>(settings.temporalQuality), 4);
    return out;
}

bool DecodeCompressionSettings(const uint8_t* bytes, size_t size, CompressionSettings* settings, std::string* why)
{
    auto refuse = [why](const char* text) {
        if (why)
            *why = text;
        return false;
    };
    if (!bytes || size != kCompressionSettingsBytes)
        return refuse("the settings are not 30 bytes long");
    for (size_t i = 0; i < sizeof kSettingsMagic; ++i) {
        if (bytes[i] != kSettingsMagic[i])
            return refuse("the settings do not start with OQTS");
    }
    const uint8_t* at = bytes + sizeof kSettingsMagic;
    if (TakeSettingsBig(at, 2) != kCompressionSettingsVersion)
        return refuse("the settings are of another version");
    if (TakeSettingsBig(at, 2) != kSettingsBodyBytes)
        return refuse("the settings' length is wrong");
    CompressionSettings read;
    read.codecType = TakeSettingsBig(at, 4);
    read.depth = static_cast<int16_t>(TakeSettingsBig(at, 2));
    read.spatialQuality = static_cast<int32_t>(TakeSettingsBig(at, 4));
    read.frameRate = static_cast<Fixed>(TakeSettingsBig(at, 4));
    read.keyFrameRate = static_cast<int32_t>(TakeSettingsBig(at, 4));
    read.temporalQuality = static_cast<int32_t>(TakeSettingsBig(at, 4));
    if (read.codecType == 0)
        return refuse("the settings name no codec");
    if (read.depth != 0 && read.depth != 24 && read.depth != 32)
        return refuse("the settings' depth is not 0, 24 or 32");
    if (read.spatialQuality < codecMinQuality || read.spatialQuality > codecLosslessQuality ||
        read.temporalQuality < codecMinQuality || read.temporalQuality > codecLosslessQuality)
        return refuse("a quality of the settings is out of range");
    if (read.frameRate < 0 || read.keyFrameRate < 0)
        return refuse("a rate of the settings is negative");
    *settings = read;
    return true;
}

} // namespace orvia::qt
