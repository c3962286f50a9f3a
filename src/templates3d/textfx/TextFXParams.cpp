// TextFXParams: reset defaults, the built-in presets, the stored bytes.

#include "templates3d/textfx/TextFXParams.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the stored record is the little-endian memory image");

namespace {

struct TextFxPreset
{
    const char* name;
    int32_t direction;
    bool travels;   // takes the default offset
    int32_t blurH;
    int32_t blurV;
    int32_t kernRate;
    int32_t kernAnchor;
    int32_t zoomFrom;
};

constexpr TextFxPreset kTextFxPresets[TextFXParams::kPresetCount] = {
    {"None", TextFXParams::kStatic, false, 0, 0, 0, 0, 0},
    {"Horizontal Blur", TextFXParams::kStatic, false, 50, 0, 0, 0, 0},
    {"Vertical Blur", TextFXParams::kStatic, false, 0, 50, 0, 0, 0},
    {"Drop Down", TextFXParams::kTopToBottom, true, 0, 0, 0, 0, 0},
    {"Push Up", TextFXParams::kBottomToTop, true, 0, 0, 0, 0, 0},
    {"Slide Left", TextFXParams::kRightToLeft, true, 0, 0, 0, 0, 0},
    {"Slide Right", TextFXParams::kLeftToRight, true, 0, 0, 0, 0, 0},
    {"Kern Left", TextFXParams::kRightToLeft, true, 0, 0, 10, TextFXParams::kAnchorLeft, 0},
    {"Kern Right", TextFXParams::kLeftToRight, true, 0, 0, 10, TextFXParams::kAnchorRight, 0},
    {"Zoom In", TextFXParams::kFarToNear, true, 0, 0, 0, 0, TextFXParams::kAnchorCentre},
    {"Zoom Out", TextFXParams::kNearToFar, true, 0, 0, 0, 0, TextFXParams::kAnchorCentre},
};

bool TextFxTerminate(char* text, std::size_t size)
{
    if (std::memchr(text, '\0', size))
        return false;
    text[size - 1] = '\0';
    return true;
}

} // namespace

TextFXParams& TextFXParams::Reset()
{
    std::memset(szName, 0, sizeof(szName));
    bDefined = 0;
    nDirection = kStatic;
    nOffset = 0;
    nBlurH = 0;
    nBlurV = 0;
    nFadeRate = 0;
    nKernRate = 0;
    nKernAnchor = kAnchorLeft;
    nRotate = 0;
    nRotateAxis = kAxisZ;
    nCharDelay = 0;
    nRowDelay = 0;
    nDuration = 0;
    nApplyTo = kApplyToAllElements;
    nInOut = kNotGiven;
    nScaling = 0;
    dScale = 1.0;
    std::memset(reserved128, 0, sizeof(reserved128));
    nPerRow = 0;
    std::memset(szTransform, 0, sizeof(szTransform));
    std::memset(reserved277, 0, sizeof(reserved277));
    bRandom = 0;
    nZoomFrom = kAnchorCentre;
    return *this;
}

TextFXParams TextFXParams::Defaults()
{
    TextFXParams record;
    std::memset(&record, 0, sizeof(record));
    record.Reset();
    return record;
}

bool TextFXParams::FillPreset(int32_t index)
{
    if (index < 0 || index >= kPresetCount)
        return false;
    const TextFxPreset& preset = kTextFxPresets[index];
    std::memset(this, 0, sizeof(*this));
    nCharDelay = nRowDelay = nDuration = nApplyTo = nInOut = kNotGiven;
    nPerRow = bRandom = kNotGiven;
    bDefined = 1;
    nDirection = preset.direction;
    nOffset = preset.travels ? kDefaultPresetOffset : 0;
    nBlurH = preset.blurH;
    nBlurV = preset.blurV;
    nKernRate = preset.kernRate;
    nKernAnchor = preset.kernAnchor;
    nZoomFrom = preset.zoomFrom;
    return true;
}

const char* TextFXParams::PresetName(int32_t index)
{
    return index >= 0 && index < kPresetCount ? kTextFxPresets[index].name : nullptr;
}

bool TextFXParams::TerminateTexts()
{
    const bool name = TextFxTerminate(szName, sizeof(szName));
    const bool transform = TextFxTerminate(szTransform, sizeof(szTransform));
    return name || transform;
}

bool TextFXParams::IsSameEffect(const TextFXParams& other) const
{
    return nDirection == other.nDirection && nOffset == other.nOffset && nBlurH == other.nBlurH
        && nBlurV == other.nBlurV && nFadeRate == other.nFadeRate && nKernRate == other.nKernRate
        && nKernAnchor == other.nKernAnchor && nRotate == other.nRotate && nRotateAxis == other.nRotateAxis
        && nScaling == other.nScaling && dScale == other.dScale && bDefined == other.bDefined;
}

std::array<uint8_t, TextFXParams::kRecordSize> TextFXParams::ToBytes() const
{
    std::array<uint8_t, kRecordSize> bytes{};
    std::memcpy(bytes.data(), this, kRecordSize);
    return bytes;
}

void TextFXParams::FromBytes(const uint8_t* bytes, std::size_t count)
{
    std::memcpy(this, bytes, count < kRecordSize ? count : kRecordSize);
}
