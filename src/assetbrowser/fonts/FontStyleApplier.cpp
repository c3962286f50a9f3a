#include "assetbrowser/fonts/FontStyleApplier.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "automation/ports/ElementCanvas.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include <cstring>

namespace orvia::assetbrowser {

namespace {
// The record's apply mode while it is sent: a font change.
constexpr int32_t kApplierFontChange = 1;
constexpr uint32_t kApplierWhiteFace = 0xffffff;
} // namespace

std::shared_ptr<BitmapFontRecord> RegisterBitmapFont(CBrowserDoc& document, const assetdb::FontStyleRecord& style)
{
    if (style.bitmapFontId == 0)
        return nullptr;
    std::shared_ptr<BitmapFontRecord> loaded = document.Fonts().LoadBitmapFont(style.bitmapFontId);
    loaded->FontName(style.styleName);
    std::shared_ptr<BitmapFontRecord> first;
    for (const std::shared_ptr<BitmapFontRecord>& mapped : BitmapFontRecord::m_bitmapMap()) {
        if (!mapped->NameMatch(style.styleName) && !mapped->SameSource(*loaded))
            continue;
        *mapped = *loaded;
        if (!first)
            first = mapped;
    }
    if (first)
        return first;
    BitmapFontRecord::SetMapping(loaded);
    return loaded;
}

void FontOfStyle(CBrowserDoc& document, const assetdb::FontStyleRecord& style, LogFontA* font, EFFPAR* effects)
{
    *font = style.font;
    *effects = style.effects;
    if (style.bitmapFontId == 0)
        return;
    effects->Validate();
    if (effects->faceColor == 0)
        effects->faceColor = kApplierWhiteFace;
    effects->SetBitmapFontPointer(RegisterBitmapFont(document, style));
    const QByteArray name = style.styleName.toLatin1();
    std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
    std::memcpy(font->lfFaceName, name.constData(), std::min(static_cast<size_t>(name.size()), sizeof font->lfFaceName - 1));
}

std::shared_ptr<BitmapFontRecord> ApplyFontStyle(CBrowserDoc& document, const assetdb::FontStyleRecord& style,
                                                 bool toDocuments)
{
    LogFontA font{};
    EFFPAR effects;
    FontOfStyle(document, style, &font, &effects);
    if (toDocuments) {
        if (automation::IElementCanvas* canvas = Service<automation::IElementCanvas>()) {
            effects.applyMode = kApplierFontChange;
            canvas->ApplyFontToSelection(font, effects);
            canvas->ApplyCurrentFont(font, effects);
        }
    }
    return effects.BitmapFont();
}

} // namespace orvia::assetbrowser
