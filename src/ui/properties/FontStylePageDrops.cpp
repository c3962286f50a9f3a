// CFontStylePage's drops: font styles dragged from the asset browser onto
// the sample become the current style.

#include "ui/properties/FontStylePage.h"

#include "assetdb/BrowserRecords.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "ui/effectdialogs/FontSample.h"
#include "ui/ports/DroppedFontStyles.h"
#include "ui/properties/StyleDoc.h"
#include "views/drops/BrowserDropTarget.h"

void CFontStylePage::RegisterStyleDrop()
{
    m_dropReceiver = std::make_unique<orvia::MessageReceiver>(
        [this](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<orvia::MessagePayload> payload) {
            return OnStyleDropMessage(message, std::move(payload));
        });
    m_styleDrop = std::make_unique<orvia::views::CBrowserDropTarget>();
    m_styleDrop->AddFormat(orvia::kDragFontKind);
    m_styleDrop->Register(m_sample);
    m_styleDrop->SetNotifyWindow(this, m_dropReceiver->Ref());
}

intptr_t CFontStylePage::OnStyleDropMessage(uint32_t message, std::unique_ptr<orvia::MessagePayload> payload)
{
    if (message != orvia::msg::UWM_ASSET_DROPPED)
        return 0;
    const auto* drop = orvia::PayloadValue<orvia::views::BrowserRecordDrop>(payload.get());
    const orvia::assetdb::CDragRecordTokens* tokens = orvia::Service<orvia::assetdb::CDragRecordTokens>();
    if (!drop || !tokens || drop->kind != orvia::kDragFontKind)
        return 0;
    // The record lives in its browser window's list while the drop runs.
    if (const auto* style = tokens->ResolveAs<orvia::assetdb::FontStyleRecord>(drop->record, drop->kind))
        TakeDroppedStyle(*style);
    return 0;
}

bool CFontStylePage::TakeDroppedStyle(const orvia::assetdb::FontStyleRecord& style)
{
    if (!m_style)
        return false;
    LOGFONTA font = style.font;
    EFFPAR effects = style.effects;
    orvia::ui::IDroppedFontStyles* browser = orvia::Service<orvia::ui::IDroppedFontStyles>();
    if (browser && !browser->FontOfDroppedStyle(style, &font, &effects)) {
        font = style.font;
        effects = style.effects;
    }
    m_style->ApplyFontStyleRecord(font, effects);
    Refresh(true);
    DrawSample(true);
    repaint();
    return true;
}
