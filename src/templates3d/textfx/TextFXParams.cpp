// TextFXParams: reset defaults, the built-in presets, the texts, the frames
// an effect needs, the stored bytes.

#include "templates3d/textfx/TextFXParams.h"

#include <algorithm>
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

constexpr int32_t kTextFxOffsetNarrow = 35;
constexpr int32_t kTextFxOffsetOther = 45;
constexpr int32_t kTextFxNarrowCanvas = 720;

QString TextFxField(const char* field, std::size_t size)
{
    const void* end = std::memchr(field, '\0', size);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : size;
    return QString::fromLatin1(field, static_cast<qsizetype>(length));
}

void SetTextFxField(char* field, std::size_t size, const QString& text)
{
    std::memset(field, 0, size);
    const QByteArray latin = text.toLatin1();
    std::memcpy(field, latin.constData(), std::min(static_cast<std::size_t>(latin.size()), size - 1));
}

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
    std::memset(this, 0, sizeof(*this));
    nRotateAxis = kAxisZ;
    nApplyTo = kApplyToAllElements;
    nInOut = kNotGiven;
    dScale = 1.0;
    nZoomFrom = kAnchorCentre;
    return *this;
}

TextFXParams TextFXParams::Defaults()
{
    TextFXParams record;
    record.Reset();
    return record;
}

bool TextFXParams::FillPreset(int32_t index, int32_t offset)
{
    if (index < 0 || index >= kPresetCount)
        return false;
    const TextFxPreset& preset = kTextFxPresets[index];
    std::memset(this, 0, sizeof(*this));
    nCharDelay = nRowDelay = nDuration = nApplyTo = nInOut = kNotGiven;
    nPerRow = bRandom = kNotGiven;
    bDefined = 1;
    nDirection = preset.direction;
    nOffset = preset.travels ? offset : 0;
    nBlurH = preset.blurH;
    nBlurV = preset.blurV;
    nKernRate = preset.kernRate;
    nKernAnchor = preset.kernAnchor;
    nZoomFrom = preset.zoomFrom;
    return true;
}

bool TextFXParams::FillOutPreset(int32_t index, int32_t offset)
{
    if (!FillPreset(index, offset))
        return false;
    if (nKernRate != 0)
        nKernAnchor = nKernAnchor == kAnchorLeft ? kAnchorRight : kAnchorLeft;
    return true;
}

int32_t TextFXParams::DefaultOffset(int32_t canvasWidth)
{
    return canvasWidth == kTextFxNarrowCanvas ? kTextFxOffsetNarrow : kTextFxOffsetOther;
}

QString TextFXParams::Name() const
{
    return TextFxField(szName, sizeof(szName));
}

QString TextFXParams::Transformation() const
{
    return TextFxField(szTransform, sizeof(szTransform));
}

void TextFXParams::SetName(const QString& text)
{
    SetTextFxField(szName, sizeof(szName), text);
}

void TextFXParams::SetTransformation(const QString& text)
{
    SetTextFxField(szTransform, sizeof(szTransform), text);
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

bool TextFXParams::operator==(const TextFXParams& other) const
{
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

int32_t TextFXParams::GetRequiredFrames(TextFXParams* record, int32_t maxChars, int32_t rows)
{
    if (!record || !record->IsValid())
        return 0;
    const int64_t chars = static_cast<int64_t>(record->nCharDelay) * maxChars;
    if (record->nPerRow == 1) {
        const int64_t perRow = std::max<int64_t>(record->nDuration, chars);
        record->nDuration = static_cast<int32_t>(perRow);
        return static_cast<int32_t>(static_cast<int64_t>(rows - 1) * record->nRowDelay + perRow + 1);
    }
    const int64_t span = chars == 0 ? static_cast<int64_t>(record->nRowDelay) * rows
                                    : static_cast<int64_t>(rows - 1) * record->nRowDelay + chars;
    if (record->nDuration > span)
        return record->nDuration;
    record->nDuration = static_cast<int32_t>(span);
    return static_cast<int32_t>(span);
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
