#include "ui/fonts/CanvasFontHints.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphFontCache.h"

#include <cstdlib>

namespace orvia::ui {

namespace {

constexpr char32_t kCanvasFontSpace = U' ';
constexpr uint32_t kCanvasFontColourCode = 12;
constexpr uint32_t kCanvasFontSpaceWidthKind = 4;

} // namespace

int32_t CanvasFontSpaceWidth(const LOGFONTA& font)
{
    FontRequest request;
    request.family = engine2d::FaceNameOf(font).toStdString();
    request.weight = font.lfWeight;
    request.italic = font.lfItalic != 0;
    const std::shared_ptr<FontFace> face = orvia::ServiceOrDefault<CGlyphFontCache>().GetFont(request);
    if (!face || face->UnitsPerEm() <= 0)
        return 0;
    const int64_t advance = face->GlyphAdvance(face->GlyphForCodepoint(kCanvasFontSpace));
    const int64_t height = std::abs(static_cast<int64_t>(font.lfHeight));
    return static_cast<int32_t>((advance * height + face->UnitsPerEm() / 2) / face->UnitsPerEm());
}

bool AnnounceCanvasSpaceWidth(CTimelineDoc& document)
{
    const int32_t width = CanvasFontSpaceWidth(document.GetCurrentTextFont());
    if (width == document.GetStoredSpaceWidth())
        return false;
    document.StoreSpaceWidth(width);
    document.UpdateAllViews(nullptr, hint::Pack(kCanvasFontColourCode, kCanvasFontSpaceWidthKind),
                            reinterpret_cast<void*>(static_cast<intptr_t>(width)));
    return true;
}

void ClearCanvasBitmapFont(CTimelineDoc& document)
{
    EFFPAR effects = document.GetCurrentTextEffects();
    effects.SetBitmapFontPointer(nullptr);
    document.RestoreTextStyle(document.GetCurrentTextFont(), effects, document.GetCurrentTextStyleNumber());
}

} // namespace orvia::ui
