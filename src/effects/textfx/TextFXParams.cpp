#include "effects/textfx/TextFXParams.h"

#include <algorithm>
#include <cstring>

namespace orvia::effects {

namespace {

QString TextFXField(const char* field, size_t bytes)
{
    const void* end = std::memchr(field, 0, bytes);
    const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : bytes;
    return QString::fromLatin1(field, static_cast<qsizetype>(length));
}

void SetTextFXField(char* field, size_t bytes, const QString& text)
{
    std::memset(field, 0, bytes);
    const QByteArray latin = text.toLatin1();
    std::memcpy(field, latin.constData(), std::min(static_cast<size_t>(latin.size()), bytes - 1));
}

} // namespace

void TextFXParams::Reset()
{
    std::memset(this, 0, sizeof *this);
    rotationAxis = kAxisZ;
    applyTo = kAllElements;
    side = kSideNotSet;
    scale = 1.0;
    zoomAnchor = kAnchorCentre;
}

QString TextFXParams::Name() const
{
    return TextFXField(name, kNameBytes);
}

QString TextFXParams::Transformation() const
{
    return TextFXField(transformation, kTransformationBytes);
}

void TextFXParams::SetName(const QString& text)
{
    SetTextFXField(name, kNameBytes, text);
}

void TextFXParams::SetTransformation(const QString& text)
{
    SetTextFXField(transformation, kTransformationBytes, text);
}

bool TextFXParams::operator==(const TextFXParams& other) const
{
    return std::memcmp(this, &other, sizeof *this) == 0;
}

namespace {

struct TextFXPresetRow
{
    const char* name;
    int32_t direction;
    int32_t blurH;
    int32_t blurV;
    int32_t kernRate;
    int32_t kernAnchor;
    bool travels;
    bool zooms;
};

constexpr TextFXPresetRow kTextFXPresets[TextFXParams::kPresetCount] = {
    {"None", TextFXParams::kStatic, 0, 0, 0, 0, false, false},
    {"Horizontal Blur", TextFXParams::kStatic, 50, 0, 0, 0, false, false},
    {"Vertical Blur", TextFXParams::kStatic, 0, 50, 0, 0, false, false},
    {"Drop Down", TextFXParams::kTopToBottom, 0, 0, 0, 0, true, false},
    {"Push Up", TextFXParams::kBottomToTop, 0, 0, 0, 0, true, false},
    {"Slide Left", TextFXParams::kRightToLeft, 0, 0, 0, 0, true, false},
    {"Slide Right", TextFXParams::kLeftToRight, 0, 0, 0, 0, true, false},
    {"Kern Left", TextFXParams::kRightToLeft, 0, 0, 10, TextFXParams::kAnchorLeft, true, false},
    {"Kern Right", TextFXParams::kLeftToRight, 0, 0, 10, TextFXParams::kAnchorRight, true, false},
    {"Zoom In", TextFXParams::kFarToNear, 0, 0, 0, 0, true, true},
    {"Zoom Out", TextFXParams::kNearToFar, 0, 0, 0, 0, true, true},
};

constexpr int32_t kTextFXOffset720 = 35;
constexpr int32_t kTextFXOffsetOther = 45;
constexpr int32_t kTextFXNarrowCanvas = 720;

} // namespace

bool TextFXParams::SetPreset(int32_t preset, TextFXParams* record, int32_t defaultOffset)
{
    if (!record || preset < 0 || preset >= kPresetCount) {
        return false;
    }
    const TextFXPresetRow& row = kTextFXPresets[preset];
    std::memset(record, 0, sizeof *record);
    record->charDelay = record->rowDelay = record->duration = kKeepShown;
    record->applyTo = record->side = record->eachRow = record->random = kKeepShown;
    record->valid = 1;
    record->SetName(QString::fromLatin1(row.name));
    record->direction = row.direction;
    record->blurH = row.blurH;
    record->blurV = row.blurV;
    record->kernRate = row.kernRate;
    record->kernAnchor = row.kernAnchor;
    if (row.travels) {
        record->offset = defaultOffset;
    }
    if (row.zooms) {
        record->zoomAnchor = kAnchorCentre;
    }
    return true;
}

bool TextFXParams::SetOutPreset(int32_t preset, TextFXParams* record, int32_t defaultOffset)
{
    if (!SetPreset(preset, record, defaultOffset)) {
        return false;
    }
    if (record->kernRate != 0) {
        record->kernAnchor = record->kernAnchor == kAnchorLeft ? kAnchorRight : kAnchorLeft;
    }
    return true;
}

int32_t TextFXParams::DefaultOffset(int32_t canvasWidth)
{
    return canvasWidth == kTextFXNarrowCanvas ? kTextFXOffset720 : kTextFXOffsetOther;
}

int32_t TextFXParams::GetRequiredFrames(TextFXParams* r, int32_t maxChars, int32_t rows)
{
    if (!r || !r->IsValid()) {
        return 0;
    }
    const int64_t chars = static_cast<int64_t>(r->charDelay) * maxChars;
    if (r->eachRow == 1) {
        const int64_t perRow = std::max<int64_t>(r->duration, chars);
        r->duration = static_cast<int32_t>(perRow);
        return static_cast<int32_t>(static_cast<int64_t>(rows - 1) * r->rowDelay + perRow + 1);
    }
    const int64_t span = chars == 0 ? static_cast<int64_t>(r->rowDelay) * rows
                                    : static_cast<int64_t>(rows - 1) * r->rowDelay + chars;
    if (r->duration > span) {
        return r->duration;
    }
    r->duration = static_cast<int32_t>(span);
    return static_cast<int32_t>(span);
}

} // namespace orvia::effects
