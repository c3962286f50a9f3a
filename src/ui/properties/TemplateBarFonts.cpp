#include "ui/properties/TemplateBarFonts.h"

#include "assetdb/BrowserRecords.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "document/TimelineDoc.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/DroppedFontStyles.h"
#include "ui/properties/StyleDoc.h"
#include "views/MfcglView.h"
#include "views/drops/BrowserDropTarget.h"

#include <QWidget>

namespace orvia::ui {

bool TemplateBarSetFont(const CMfcglView* view, LOGFONTA& font, EFFPAR& effects)
{
    if (const CStyleDoc* style = Service<CStyleDoc>()) {
        font = style->CurrentFont();
        effects = style->CurrentEffects();
        return true;
    }
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return false;
    font = document->GetCurrentTextFont();
    effects = document->GetCurrentTextEffects();
    return true;
}

CTemplateBarFontDrop::CTemplateBarFontDrop(QWidget& sample, Taken taken) : m_taken(std::move(taken))
{
    m_receiver = std::make_unique<MessageReceiver>(
        [this](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<MessagePayload> payload) {
            return OnDropMessage(message, std::move(payload));
        });
    m_target = std::make_unique<views::CBrowserDropTarget>();
    m_target->AddFormat(kDragFontKind);
    m_target->Register(&sample);
    m_target->SetNotifyWindow(&sample, m_receiver->Ref());
}

CTemplateBarFontDrop::~CTemplateBarFontDrop() = default;

intptr_t CTemplateBarFontDrop::OnDropMessage(uint32_t message, std::unique_ptr<MessagePayload> payload)
{
    if (message != msg::UWM_ASSET_DROPPED)
        return 0;
    const auto* drop = PayloadValue<views::BrowserRecordDrop>(payload.get());
    const assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
    if (!drop || !tokens || drop->kind != kDragFontKind)
        return 0;
    // The record lives in its browser window's list while the drop runs.
    const auto* style = tokens->ResolveAs<assetdb::FontStyleRecord>(drop->record, drop->kind);
    if (!style)
        return 0;
    LOGFONTA font = style->font;
    EFFPAR effects = style->effects;
    // A style of a bitmap font is read from its browser's database.
    IDroppedFontStyles* browser = Service<IDroppedFontStyles>();
    if (browser && !browser->FontOfDroppedStyle(*style, &font, &effects)) {
        font = style->font;
        effects = style->effects;
    }
    if (m_taken)
        m_taken(font, effects);
    return 0;
}

} // namespace orvia::ui
