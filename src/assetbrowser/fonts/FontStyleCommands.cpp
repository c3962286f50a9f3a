#include "assetbrowser/fonts/FontStyleCommands.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/fonts/AddModifyRgbCharDialog.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/FontStyleApplier.h"
#include "assetbrowser/fonts/FontStyleCells.h"
#include "assetdb/Thumbnails.h"
#include "automation/ports/ElementCanvas.h"
#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "ui/properties/StyleDoc.h"
#include "views/MfcglViewFwd.h"
#include "views/StyleFontReplacement.h"

#include <QDialog>

#include <cstring>

namespace orvia::assetbrowser {

namespace {

const assetdb::FontStyleRecord* FontStyleOfId(CBrowserDoc& document, int32_t id)
{
    CBrowserFontStyles& fonts = document.Fonts();
    return fonts.GetFontStyle(fonts.FontStyleIndexFromId(id));
}

int32_t FontCommandPrompt(const QString& text)
{
    PromptRequest request;
    request.text = text;
    request.buttons = PromptButtons::YesNo;
    return orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace

bool ApplyFontStyleById(CBrowserDoc& document, int32_t id)
{
    const assetdb::FontStyleRecord* style = FontStyleOfId(document, id);
    if (!style || style->availability == assetdb::FontAvailabilityState::Missing)
        return false;
    const assetdb::FontStyleRecord copy = *style;
    ApplyFontStyle(document, copy, true);
    return true;
}

void EditFontStyleById(CBrowserDoc& document, int32_t id, QWidget* parent)
{
    const assetdb::FontStyleRecord* style = FontStyleOfId(document, id);
    if (!style)
        return;
    assetdb::FontStyleRecord copy = *style;
    if (document.Fonts().EditFontRecord(&copy, false, parent))
        document.Fonts().UpdateFontRecord(copy);
}

void DeleteFontStylesById(CBrowserDoc& document, const std::vector<int32_t>& ids)
{
    if (ids.size() == 1) {
        if (const assetdb::FontStyleRecord* style = FontStyleOfId(document, ids.front())) {
            const assetdb::FontStyleRecord copy = *style;
            document.Fonts().DeleteFontRecord(copy, true, true);
        }
        return;
    }
    if (ids.empty() ||
        FontCommandPrompt(QStringLiteral("Delete the %1 selected font styles from browser?").arg(ids.size())) != IDYES)
        return;
    std::vector<assetdb::FontStyleRecord> doomed;
    for (int32_t id : ids) {
        if (const assetdb::FontStyleRecord* style = FontStyleOfId(document, id))
            doomed.push_back(*style);
    }
    for (size_t i = 0; i < doomed.size(); ++i)
        document.Fonts().DeleteFontRecord(doomed[i], i + 1 == doomed.size(), false);
    document.RefreshFonts(document.SortAscending());
}

bool UpdateFontStyleFromCanvas(CBrowserDoc& document, int32_t id, bool askForRgb)
{
    const assetdb::FontStyleRecord* found = FontStyleOfId(document, id);
    if (!found)
        return false;
    assetdb::FontStyleRecord style = *found;
    if (askForRgb && style.bitmapFontId != 0) {
        const QString text = style.styleName.isEmpty()
                                 ? QStringLiteral("Replace this RGB Font?")
                                 : QStringLiteral("Replace RGB Font \"%1\"?").arg(style.styleName);
        if (FontCommandPrompt(text) != IDYES)
            return false;
    }
    // The style the properties window's style document holds; without
    // one, the canvas's current text style.
    LogFontA font{};
    EFFPAR effects;
    if (const CStyleDoc* styleDocument = Service<CStyleDoc>()) {
        font = styleDocument->CurrentFont();
        effects = styleDocument->CurrentEffects();
    } else {
        automation::IElementCanvas* canvas = Service<automation::IElementCanvas>();
        if (!canvas || !canvas->CurrentTextStyle(&font, &effects))
            return false;
    }
    uint8_t guid[sizeof style.effects.guid];
    std::memcpy(guid, style.effects.guid, sizeof guid);
    const int32_t bitmapFont = style.bitmapFontId;
    style.font = font;
    style.effects = effects;
    std::memcpy(style.effects.guid, guid, sizeof guid);
    style.effects.bitmapFontId = bitmapFont;
    CBrowserFontStyles::PrepareFontRecord(&style);
    QByteArray sample;
    if (assetdb::ThumbnailBytesFromImage(assetdb::MakeFontSampleBitmap(style), &sample))
        style.thumbnail = sample;
    if (!document.Fonts().UpdateFontRecord(style))
        return false;
    // The canvas's texts of this style take its new font and effects.
    if (Service<CStyleDoc>()) {
        if (CMfcglView* canvas = GetActiveMfcglView())
            ReplaceStyleFontInCanvas(*canvas, style.effects, style.font);
    }
    return true;
}

void AddModifyRgbCharacter(CBrowserDoc& document, int32_t id, QWidget* parent)
{
    const assetdb::FontStyleRecord* style = FontStyleOfId(document, id);
    if (!style || style->bitmapFontId == 0)
        return;
    const int32_t fontId = style->bitmapFontId;
    CAddModifyRGBCharDialog editor(parent, false);
    if (editor.exec() == QDialog::Accepted)
        document.Fonts().SetRGBCharacter(editor.Key(), editor.Path(), fontId, true);
}

bool RunFontStyleCommand(CBrowserDoc& document, uint32_t command, const std::vector<int32_t>& ids, bool askForRgb,
                         QWidget* parent)
{
    const int32_t current = ids.empty() ? -1 : ids.front();
    switch (command) {
    case cmd::ID_BROWSER_LOAD_FROM_DATABASE:
        ApplyFontStyleById(document, current);
        return true;
    case cmd::ID_BROWSER_EDIT_RECORD:
        EditFontStyleById(document, current, parent);
        return true;
    case cmd::ID_BROWSER_OPEN_FONT_EDITOR:
        EditFontStyleById(document, current, parent);
        return true;
    case cmd::ID_BROWSER_DELETE_RECORD:
        DeleteFontStylesById(document, ids);
        return true;
    case cmd::ID_BROWSER_UPDATE_RECORD:
        UpdateFontStyleFromCanvas(document, current, askForRgb);
        return true;
    case cmd::ID_BROWSER_CREATE_RGB_FONT:
        document.Fonts().CreateRGBFont(parent);
        return true;
    case cmd::ID_BROWSER_IMPORT_RGB_FONT:
        document.Fonts().ImportRGBFontFolder(current, parent);
        return true;
    default:
        if (command == FontAddModifyCharCommand()) {
            AddModifyRgbCharacter(document, current, parent);
            return true;
        }
        return false;
    }
}

} // namespace orvia::assetbrowser
