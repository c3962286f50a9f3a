#include "text/engine2d/EngineTypes.h"

#include "platform/codepages/CodePage.h"

#include <cstring>
#include <string>

namespace orvia::engine2d {

QString FaceNameOf(const LOGFONTA& font)
{
    const size_t length = strnlen(font.lfFaceName, sizeof(font.lfFaceName));
    return Cp1252ToUtf16(std::string_view(font.lfFaceName, length));
}

void SetFaceName(LOGFONTA& font, const QString& name)
{
    std::string bytes = Utf16ToCp1252(name);
    if (bytes.size() >= sizeof(font.lfFaceName))
        bytes.resize(sizeof(font.lfFaceName) - 1);
    std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
    std::memcpy(font.lfFaceName, bytes.data(), bytes.size());
}

bool SameLogFont(const LOGFONTA& a, const LOGFONTA& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement
        && a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic
        && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet
        && a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision
        && a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily
        && strncmp(a.lfFaceName, b.lfFaceName, sizeof(a.lfFaceName)) == 0;
}

LOGFONTA DefaultLogFont()
{
    LOGFONTA font;
    font.lfHeight = 50;
    font.lfWeight = 400;
    font.lfCharSet = 1;
    SetFaceName(font, QStringLiteral("Arial"));
    return font;
}

} // namespace orvia::engine2d
