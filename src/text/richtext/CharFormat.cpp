#include "text/richtext/CharFormat.h"

#include "platform/codepages/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvia {

namespace {

size_t FaceLength(const char* face)
{
    const void* nul = std::memchr(face, 0, kFaceNameSize);
    return nul ? static_cast<size_t>(static_cast<const char*>(nul) - face) : kFaceNameSize;
}

} // namespace

std::string CharFormat2A::FaceName() const
{
    return std::string(szFaceName, FaceLength(szFaceName));
}

void CharFormat2A::SetFaceName(const std::string& face)
{
    // A leading '@' marks a vertical face; every one is dropped, so that a
    // name set again from what it gives stays the same.
    const size_t first = face.find_first_not_of('@');
    const size_t skip = first == std::string::npos ? face.size() : first;
    const size_t length = std::min(face.size() - skip, static_cast<size_t>(kFaceNameSize - 1));
    std::memset(szFaceName, 0, sizeof(szFaceName));
    std::memcpy(szFaceName, face.data() + skip, length);
}

bool CharFormat2A::IsBold() const
{
    return Weight() >= 600;
}

bool CharFormat2A::IsItalic() const
{
    return (dwEffects & kCfeItalic) != 0;
}

int32_t CharFormat2A::Weight() const
{
    int32_t weight = ((dwMask & kCfmWeight) && wWeight != 0) ? wWeight : 400;
    if (dwEffects & kCfeBold)
        weight = std::max(weight, 700);   // the bold effect is at least bold, whatever the weight says
    return weight;
}

FontRequest CharFormat2A::ToFontRequest() const
{
    FontRequest request;
    request.family = Cp1252ToUtf8(FaceName());
    request.weight = Weight();
    request.italic = IsItalic();
    return request;
}

bool CharFormat2A::operator==(const CharFormat2A& o) const
{
    return cbSize == o.cbSize && dwMask == o.dwMask && dwEffects == o.dwEffects && yHeight == o.yHeight
        && yOffset == o.yOffset && crTextColor == o.crTextColor && bCharSet == o.bCharSet
        && bPitchAndFamily == o.bPitchAndFamily && FaceName() == o.FaceName() && wWeight == o.wWeight
        && sSpacing == o.sSpacing && crBackColor == o.crBackColor && lcid == o.lcid
        && dwReserved == o.dwReserved && sStyle == o.sStyle && wKerning == o.wKerning
        && bUnderlineType == o.bUnderlineType && bAnimation == o.bAnimation && bRevAuthor == o.bRevAuthor
        && bReserved1 == o.bReserved1;
}

CharFormat2A DefaultCharFormat()
{
    CharFormat2A format;
    format.dwMask = kCfmBold | kCfmItalic | kCfmUnderline | kCfmStrikeOut | kCfmSize | kCfmColor | kCfmFace
        | kCfmCharSet | kCfmOffset | kCfmWeight;
    format.yHeight = 24 * 20;
    format.wWeight = 400;
    format.SetFaceName("Arial");
    return format;
}

LogFontA CharFormatToLogFont(const CharFormat2A& format)
{
    LogFontA font;
    font.lfHeight = -static_cast<int32_t>((static_cast<int64_t>(format.yHeight) + kTwipsPerPixel / 2) / kTwipsPerPixel);
    font.lfWeight = format.Weight();
    font.lfItalic = format.IsItalic() ? 1 : 0;
    font.lfUnderline = (format.dwEffects & kCfeUnderline) ? 1 : 0;
    font.lfStrikeOut = (format.dwEffects & kCfeStrikeOut) ? 1 : 0;
    font.lfCharSet = format.bCharSet;
    font.lfPitchAndFamily = format.bPitchAndFamily;
    std::memcpy(font.lfFaceName, format.szFaceName, kFaceNameSize);
    font.lfFaceName[kFaceNameSize - 1] = 0;
    return font;
}

} // namespace orvia

void LogFontToCharFormat(const orvia::LogFontA& logFont, orvia::CharFormat2A* format)
{
    using namespace orvia;
    if (!format)
        return;
    format->dwMask |= kCfmFace | kCfmSize | kCfmWeight | kCfmBold | kCfmItalic | kCfmUnderline | kCfmStrikeOut
        | kCfmCharSet;
    format->SetFaceName(std::string(logFont.lfFaceName, ::strnlen(logFont.lfFaceName, kFaceNameSize)));
    format->yHeight = static_cast<int32_t>(std::llabs(static_cast<int64_t>(logFont.lfHeight)) * kTwipsPerPixel);
    format->wWeight = static_cast<uint16_t>(logFont.lfWeight > 0 ? std::min<int32_t>(logFont.lfWeight, 1000) : 400);
    auto setEffect = [format](uint32_t bit, bool on) {
        format->dwEffects = on ? (format->dwEffects | bit) : (format->dwEffects & ~bit);
    };
    setEffect(kCfeBold, format->wWeight >= 600);
    setEffect(kCfeItalic, logFont.lfItalic != 0);
    setEffect(kCfeUnderline, logFont.lfUnderline != 0);
    setEffect(kCfeStrikeOut, logFont.lfStrikeOut != 0);
    format->bCharSet = logFont.lfCharSet;
    format->bPitchAndFamily = logFont.lfPitchAndFamily;
}
