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
